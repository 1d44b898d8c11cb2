/*
 * Builds a 256-entry byte lookup table from a tone curve given by control points. The constructor
 * fits a Catmull-Rom spline through the points, walks each segment in 1001 samples, and writes
 * each sample's rounded y at its rounded x. Too few or out-of-range points leave the identity
 * table. Preset picks one of the built-in curves, Read decodes a curve from bytes, and Table4096
 * widens the table to 4096 entries by linear interpolation.
 */
#include "effects/curves_data.h"

#include <algorithm>
#include <cmath>

namespace zol {
namespace {

struct TPresetCurve {
  const char* name;
  std::vector<TCurvePointByte> points;
};

const std::vector<TPresetCurve>& Presets() {
  static const std::vector<TPresetCurve> presets = {
      {"Linear", {{0, 0}, {255, 255}}},
      {"Cone", {{0, 0}, {128, 255}, {255, 0}}},
      {"Cone - Inverted", {{0, 255}, {128, 0}, {255, 255}}},
      {"Cove - Deep", {{1, 63}, {148, 110}, {192, 255}}},
      {"Cove - Shallow", {{0, 127}, {83, 174}, {128, 255}}},
      {"Gaussian", {{0, 0}, {63, 11}, {113, 63}, {146, 194}, {191, 241}, {255, 255}}},
      {"Half Round", {{0, 0}, {27, 84}, {81, 178}, {173, 236}, {255, 255}}},
      {"Ring", {{0, 0}, {86, 255}, {172, 0}, {255, 255}}},
      {"Ring - Double", {{0, 0}, {48, 255}, {105, 0}, {158, 253}, {214, 1}, {255, 255}}},
      {"Tooth", {{0, 0}, {64, 127}, {128, 1}, {193, 127}, {255, 0}}},
  };
  return presets;
}

int RoundByte(double v) {
  // Rounds to nearest and clamps, so spline overshoot stays within a byte.
  return std::clamp(int(std::nearbyint(v)), 0, 255);
}

}  // namespace

TCurvesData::TCurvesData() {
  // Every invalid input leaves this identity table in place.
  for (int i = 0; i < 256; ++i) table_[size_t(i)] = uint8_t(i);
}

TCurvesData::TCurvesData(std::span<const TCurvePointByte> points, std::string name) : TCurvesData() {
  name_ = std::move(name);
  // Fewer than 2 or more than 255 points, or any coordinate outside 0..255, keeps the identity
  // table with the name still set.
  if (points.size() < 2 || points.size() > 255) return;
  for (const TCurvePointByte& p : points)
    if (p.x < 0 || p.x > 255 || p.y < 0 || p.y > 255) return;
  // The points in order, without one whose x repeats the previous kept one
  // (the first and the last always stay).
  std::vector<TCurvePointByte> kept;
  for (size_t i = 0; i < points.size(); ++i) {
    const bool last = i + 1 == points.size();
    // Each point is compared only with the last kept one: x values 0, 10, 10, 20 keep 0, 10, 20,
    // with the first 10.
    if (!kept.empty() && !last && points[i].x == kept.back().x) continue;
    kept.push_back(points[i]);
  }
  const size_t n = kept.size();
  for (size_t j = 0; j + 1 < n; ++j) {
    // The end segments reuse their end point as the missing neighbour.
    const TCurvePointByte& p0 = kept[j == 0 ? 0 : j - 1];
    const TCurvePointByte& p1 = kept[j];
    const TCurvePointByte& p2 = kept[j + 1];
    const TCurvePointByte& p3 = kept[j + 2 < n ? j + 2 : n - 1];
    // Catmull-Rom as a cubic a t^3 + b t^2 + c t + d per coordinate, walked
    // by forward differences in 1000 steps.
    auto coefficients = [](double q0, double q1, double q2, double q3) {
      return std::array<double, 4>{0.5 * (-q0 + 3 * q1 - 3 * q2 + q3), 0.5 * (2 * q0 - 5 * q1 + 4 * q2 - q3),
                                   0.5 * (-q0 + q2), q1};
    };
    const auto cx = coefficients(p0.x, p1.x, p2.x, p3.x);
    const auto cy = coefficients(p0.y, p1.y, p2.y, p3.y);
    // Steps 0 to 1000 inclusive give 1001 samples, so t reaches 1 at the segment's end point.
    const double h = 0.001;
    auto start = [h](const std::array<double, 4>& c) {
      // value, first, second and third forward differences at t = 0
      return std::array<double, 4>{c[3], c[0] * h * h * h + c[1] * h * h + c[2] * h,
                                   6 * c[0] * h * h * h + 2 * c[1] * h * h, 6 * c[0] * h * h * h};
    };
    std::array<double, 4> fx = start(cx), fy = start(cy);
    for (int step = 0; step <= 1000; ++step) {
      // A later sample at the same rounded x overwrites an earlier one, including across segment
      // borders.
      table_[size_t(RoundByte(fx[0]))] = uint8_t(RoundByte(fy[0]));
      for (auto* f : {&fx, &fy}) {
        (*f)[0] += (*f)[1];
        (*f)[1] += (*f)[2];
        (*f)[2] += (*f)[3];
      }
    }
  }
  // Levels before the first point and after the last stay flat at that point's y: Cove - Deep
  // starts at (1, 63), so level 0 becomes 63.
  for (int x = 0; x < kept.front().x; ++x) table_[size_t(x)] = uint8_t(kept.front().y);
  for (int x = kept.back().x; x < 256; ++x) table_[size_t(x)] = uint8_t(kept.back().y);
  // The control points are written last so the table passes through them exactly despite sampling
  // error.
  for (const TCurvePointByte& p : kept) table_[size_t(p.x)] = uint8_t(p.y);
}

TCurvesData TCurvesData::Preset(int index) {
  // An index outside the list gives the unnamed identity curve.
  if (index < 0 || size_t(index) >= Presets().size()) return TCurvesData();
  const TPresetCurve& preset = Presets()[size_t(index)];
  return TCurvesData(preset.points, preset.name);
}

TCurvesData TCurvesData::Read(std::span<const uint8_t> bytes) {
  size_t pos = 0;
  auto need = [&](size_t n) { return pos + n <= bytes.size(); };
  if (!need(4)) return TCurvesData();
  // The layout is a 4-byte little-endian name length, the name, a 2-byte big-endian count, then a
  // big-endian 16-bit x and y for each point. Any shortfall returns the identity.
  const uint32_t nameLength = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                              uint32_t(bytes[3]) << 24;
  pos = 4;
  // The length is compared with the bytes left rather than with pos + length, so a huge length
  // cannot wrap around.
  if (nameLength > bytes.size() - pos) return TCurvesData();
  std::string name(reinterpret_cast<const char*>(bytes.data() + pos), nameLength);
  pos += nameLength;
  if (!need(2)) return TCurvesData();
  const int count = int(bytes[pos]) << 8 | int(bytes[pos + 1]);
  pos += 2;
  if (count < 2 || count > 255 || !need(size_t(count) * 4)) return TCurvesData();
  std::vector<TCurvePointByte> points;
  for (int i = 0; i < count; ++i, pos += 4)
    points.push_back({int(bytes[pos]) << 8 | int(bytes[pos + 1]), int(bytes[pos + 2]) << 8 | int(bytes[pos + 3])});
  return TCurvesData(points, std::move(name));
}

std::array<uint8_t, 4096> TCurvesData::Table4096() const {
  std::array<uint8_t, 4096> out{};
  for (int i = 0; i < 4096; ++i) {
    const int o = int(std::trunc(i * 255.0 / 4095));
    const int p = std::min(o + 1, 255);
    // At the very top both weights vanish; the last entry is the table's own.
    if (p == o) {
      out[size_t(i)] = table_[size_t(o)];
      continue;
    }
    const double v = (table_[size_t(p)] * (i - o * 4095.0 / 255) + table_[size_t(o)] * (p * 4095.0 / 255 - i)) *
                     255 / 4095;
    out[size_t(i)] = uint8_t(RoundByte(v));
  }
  return out;
}

}  // namespace zol

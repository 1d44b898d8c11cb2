// TReferenceRasterizer: the 16 x 16 sub-sample coverage worked out the slow,
// obvious way (every inside sub-sample of every sub-scanline counted one by
// one), kept by the tests as the yardstick the production rasteriser must
// match bit for bit. Test-only; one thread at a time.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "text/fill_rule.h"
#include "text/outline.h"

namespace zol::test {

// One pixel row as a span sink receives it.
struct TRowRecord {
  int row = 0;
  int first = 0;
  int last = 0;
  std::vector<uint16_t> coverage;  // pixels first .. last
  friend bool operator==(const TRowRecord&, const TRowRecord&) = default;
};

class TReferenceRasterizer {
 public:
  void Begin(int width, int height) {
    width_ = width;
    height_ = height;
    edges_.clear();
  }

  void AddOutline(const TOutline& outline) {
    const std::vector<TPointF>& points = outline.Points();
    if (points.size() < 2) return;
    for (size_t i = 1; i < points.size(); ++i)
      AddEdge(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    AddEdge(points.back().x, points.back().y, points.front().x, points.front().y);
  }

  void AddEdge(float x0, float y0, float x1, float y1) {
    int32_t xa = Sub(x0), ya = Sub(y0), xb = Sub(x1), yb = Sub(y1);
    if (ya == yb) return;
    int32_t dir = 1;
    if (ya > yb) {
      std::swap(xa, xb);
      std::swap(ya, yb);
      dir = -1;
    }
    // x per sub-scanline in 1/16 pixel, 16.16 fixed point, truncated.
    const int64_t step = (int64_t(xb) - xa) * 65536 / (int64_t(yb) - ya);
    edges_.push_back({ya, yb, xa, dir, step});
  }

  // Every row that has any inside sub-sample, top first, trimmed to the
  // pixels any inside span reached.
  std::vector<TRowRecord> Fill(TFillRule rule) const {
    std::vector<TRowRecord> rows;
    if (edges_.empty() || width_ <= 0 || height_ <= 0) return rows;
    const int32_t widthSub = width_ * 16;
    int32_t top = std::numeric_limits<int32_t>::max();
    for (const TEdge& e : edges_) top = std::min(top, e.top);
    std::vector<uint16_t> row(size_t(width_), 0);
    int first = width_, last = -1;
    struct TCrossing {
      int32_t x;
      int32_t dir;
    };
    std::vector<TCrossing> crossings;
    for (int32_t s = std::max(top, 0); s < height_ * 16; ++s) {
      crossings.clear();
      for (const TEdge& e : edges_) {
        if (s < e.top || s >= e.bottom) continue;
        // At the middle of the sub-scanline, to the nearest sixteenth.
        const int64_t x = int64_t(e.xTop) * 65536 + e.step / 2 + (int64_t(s) - e.top) * e.step;
        crossings.push_back({int32_t((x + 32768) >> 16), e.dir});
      }
      std::sort(crossings.begin(), crossings.end(),
                [](const TCrossing& a, const TCrossing& b) { return a.x < b.x; });
      int32_t winding = 0;
      for (size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].dir;
        const bool inside = rule == TFillRule::NonZero ? winding != 0 : (winding & 1) != 0;
        if (!inside) continue;
        const int32_t x0 = std::max(crossings[i].x, 0);
        const int32_t x1 = std::min(crossings[i + 1].x, widthSub);
        for (int32_t x = x0; x < x1; ++x) {
          ++row[size_t(x / 16)];
          first = std::min(first, int(x / 16));
          last = std::max(last, int(x / 16));
        }
      }
      if (s % 16 == 15 || s + 1 == height_ * 16) {
        if (first <= last) {
          rows.push_back(
              {s / 16, first, last, std::vector<uint16_t>(row.begin() + first, row.begin() + last + 1)});
          std::fill(row.begin(), row.end(), uint16_t(0));
        }
        first = width_;
        last = -1;
      }
    }
    return rows;
  }

 private:
  struct TEdge {
    int32_t top, bottom, xTop, dir;
    int64_t step;
  };

  static int32_t Sub(float v) {
    const double scaled = double(v) * 16;
    if (std::isnan(scaled)) return 0;
    return int32_t(std::clamp(std::floor(scaled + 0.5), double(std::numeric_limits<int32_t>::min()),
                              double(std::numeric_limits<int32_t>::max())));
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<TEdge> edges_;
};

}  // namespace zol::test

// TCurvesData: a shadow's contour: a curve of 2 to 255 points on 0..255
// turned into a 256-entry table (Catmull-Rom through the points) and into
// the 4096-entry table the resampler reads its output through. The ten
// presets are chosen by a shadow's "ShadowSpreadIndex". Plain value.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zol {

struct TCurvePointByte {
  int x = 0, y = 0;
};

class TCurvesData {
 public:
  // The identity table.
  TCurvesData();
  // The curve through POINTS; the identity when there are not 2..255 of
  // them or a coordinate lies outside 0..255.
  explicit TCurvesData(std::span<const TCurvePointByte> points, std::string name = {});
  // Preset INDEX (0..9); the identity for any other index.
  static TCurvesData Preset(int index);
  // The stored form: a 32-bit little-endian name length and the name, a
  // big-endian 16-bit point count, then x and y per point, big-endian 16-bit.
  static TCurvesData Read(std::span<const uint8_t> bytes);

  const std::array<uint8_t, 256>& Table() const { return table_; }
  const std::string& Name() const { return name_; }
  // The table the resampler's output goes through (index 0..4095).
  std::array<uint8_t, 4096> Table4096() const;

 private:
  std::string name_;
  std::array<uint8_t, 256> table_{};
};

}  // namespace zol

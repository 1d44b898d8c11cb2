// TShadowParams: the description of one drop shadow, and the generated
// picture name ("Shadow: " + its fields) it is fetched by. Plain value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zol {

// The source name of a rectangle silhouette.
inline constexpr std::string_view kNoShadowSource = "N\\A";

struct TShadowParams {
  std::string source{kNoShadowSource};
  float left = 0, top = 0, right = 0, bottom = 0;  // the part of the source, or the rectangle
  float marginX = 0, marginY = 0;                  // a ring around it that belongs to the silhouette
  uint8_t marginAlpha = 255;
  float blur = 0;       // scaled to the silhouette's pixels
  int32_t contour = 0;  // contour preset
  uint8_t alpha1 = 255, alpha2 = 255;
  uint8_t fillType = 8;  // how the alpha runs from alpha1 to alpha2 (8: alpha1 everywhere)
  int32_t level = 0;     // texture level of the source
  bool follows3D = false;
  bool animated = false;

  bool Rectangle() const { return source == kNoShadowSource; }
  // The silhouette's size: the part plus the ring on both sides.
  double Width() const { return double(right) - left + 2.0 * marginX; }
  double Height() const { return double(bottom) - top + 2.0 * marginY; }
  // Same shadow: every number equal (blur within 0.001), the 3D flag aside.
  bool SameShadow(const TShadowParams& other) const;
};

// The text after "Shadow: ".
std::string EncodeShadowName(const TShadowParams& params);
// Reads it back: fields that do not parse give 0, margin alpha 255 and fill type 8.
TShadowParams DecodeShadowName(std::string_view rest);
// Brings a rectangle silhouette (left and top 0) to about 40 000 pixels;
// false (nothing changed) when its left or top is not 0 or it is empty.
bool NormaliseRectangle(TShadowParams& params);

// Halvings that bring W x H within 700 000 pixels and 10 000 a side.
int ShadowSizeSteps(double& width, double& height);

// REAL with at most DECIMALS decimals, trailing zeros and point removed.
std::string ShortReal(double value, int decimals);

}  // namespace zol

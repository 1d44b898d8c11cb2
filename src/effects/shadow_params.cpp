/*
 * Compares, encodes and decodes shadow descriptions and counts the size-limit halvings used by
 * both the generator and the painter. An encoded name is thirteen fields, each ending in a colon,
 * followed by the source name. Decoding splits at no more than thirteen colons, so a source name
 * that contains colons stays whole.
 */
#include "effects/shadow_params.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "foundation/ini_value.h"

namespace zol {

std::string ShortReal(double value, int decimals) {
  // Non-finite values are written as 0, so the name always parses back.
  if (!std::isfinite(value)) value = 0;
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

bool TShadowParams::SameShadow(const TShadowParams& o) const {
  return source == o.source && left == o.left && top == o.top && right == o.right && bottom == o.bottom &&
         marginX == o.marginX && marginY == o.marginY && marginAlpha == o.marginAlpha &&
         std::fabs(blur - o.blur) <= 0.001f && contour == o.contour && alpha1 == o.alpha1 && alpha2 == o.alpha2 &&
         fillType == o.fillType && level == o.level && animated == o.animated;
}

std::string EncodeShadowName(const TShadowParams& p) {
  std::string name;
  for (double v : {double(p.left), double(p.top), double(p.right), double(p.bottom), double(p.marginX),
                   double(p.marginY)})
    name += ShortReal(v, 2) + ":";
  // Blur keeps up to 16 decimals and coordinates keep 2; follows3D and animated are not encoded.
  name += std::to_string(p.marginAlpha) + ":" + ShortReal(p.blur, 16) + ":" + std::to_string(p.contour) + ":" +
          std::to_string(p.fillType) + ":" + std::to_string(p.alpha1) + ":" + std::to_string(p.alpha2) + ":" +
          std::to_string(p.level) + ":" + p.source;
  return name;
}

TShadowParams DecodeShadowName(std::string_view rest) {
  std::vector<std::string_view> fields;
  size_t pos = 0;
  while (fields.size() < 13) {
    const size_t colon = rest.find(':', pos);
    if (colon == std::string_view::npos) break;
    fields.push_back(rest.substr(pos, colon - pos));
    pos = colon + 1;
  }
  // The rest after the last split colon, including any colons it holds, becomes the next field; it
  // is the source only when all 13 were found.
  fields.push_back(pos <= rest.size() ? rest.substr(pos) : std::string_view());
  auto real = [&](size_t i) {
    const double v = i < fields.size() ? TextToReal(fields[i]).value_or(0) : 0;
    return float(std::isfinite(v) ? v : 0);
  };
  auto integer = [&](size_t i, int32_t fallback) {
    return i < fields.size() ? TextToInt(fields[i]).value_or(fallback) : fallback;
  };
  auto byte = [&](size_t i, int32_t fallback) {
    const int32_t v = integer(i, fallback);
    // Clamped rather than wrapped, so "300" reads as 255.
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
  };
  TShadowParams p;
  p.left = real(0);
  p.top = real(1);
  p.right = real(2);
  p.bottom = real(3);
  p.marginX = real(4);
  p.marginY = real(5);
  p.marginAlpha = byte(6, 255);
  p.blur = real(7);
  p.contour = integer(8, 0);
  p.fillType = byte(9, 8);
  p.alpha1 = byte(10, 0);
  p.alpha2 = byte(11, 0);
  p.level = integer(12, 0);
  p.source = fields.size() > 13 ? std::string(fields[13]) : std::string();
  return p;
}

bool NormaliseRectangle(TShadowParams& p) {
  if (p.left != 0 || p.top != 0) return false;
  const double area = p.Width() * p.Height();
  if (!(area > 0) || !std::isfinite(area)) return false;
  // One factor for both sides: 400 x 400 with no margins (160 000 pixels) gives a = 0.5, which
  // makes it 200 x 200.
  const double a = std::sqrt(40000 / area);
  p.right = float(std::nearbyint(p.right * a));
  p.bottom = float(std::nearbyint(p.bottom * a));
  p.marginX = float(std::nearbyint(p.marginX * a));
  p.marginY = float(std::nearbyint(p.marginY * a));
  return true;
}

int ShadowSizeSteps(double& width, double& height) {
  int k = 0;
  // Halves both sides together, first down to 700 000 pixels, then until neither side exceeds 10
  // 000. For example, 2000 x 1000 takes one step, and 40000 x 10 takes two. The cap of 60 stops
  // the loop on infinite sizes.
  while (width * height > 700000 && k < 60) {
    width /= 2;
    height /= 2;
    ++k;
  }
  while ((width > 10000 || height > 10000) && k < 60) {
    width /= 2;
    height /= 2;
    ++k;
  }
  return k;
}

}  // namespace zol

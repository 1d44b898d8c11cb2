/*
 * Converts between RGB and an HSL scale of 0..255 in which one hue sextant is 42.5 units, so the
 * full circle spans 255. Also shifts HSL values, wrapping the hue and clamping saturation and
 * lightness.
 */
#include "effects/hsl_color.h"

#include <algorithm>
#include <cmath>

namespace zol {
namespace {

int Round(double v) {
  return int(std::nearbyint(v));
}

double Channel(double m1, double m2, double h) {
  // Hue is wrapped by one circle of 255 because the channel offsets of plus or minus 85 can push
  // it out of range.
  if (h < 0) h += 255;
  if (h > 255) h -= 255;
  if (h < 42.5) return m1 + (m2 - m1) * h / 42.5;
  if (h < 127.5) return m2;
  if (h < 170) return m1 + (m2 - m1) * (170 - h) / 42.5;
  return m1;
}

int Byte(double f) {
  return std::clamp(Round(f * 255), 0, 255);
}

}  // namespace

THsl RgbToHsl(int r, int g, int b) {
  const int mx = std::max({r, g, b});
  const int mn = std::min({r, g, b});
  const double l = (mx + mn) / 2.0;
  if (mx == mn) return {0, 0, Round(l)};
  const double d = mx - mn;
  // Pure red 255,0,0 gives l = 127.5, which is below 128, so s = 255*255/255 = 255 and the hue is
  // 0. The result rounds to 0, 255, 128.
  const double s = l >= 128 ? d * 255 / (511 - mx - mn) : d * 255 / (mx + mn);
  double h;
  if (r == mx)
    h = (g - b) / d;
  else if (g == mx)
    h = (b - r) / d + 2;
  else
    h = (r - g) / d + 4;
  h *= 42.5;
  if (h < 0) h += 255;
  if (h > 255) h -= 255;
  return {Round(h), Round(s), Round(l)};
}

uint32_t HslToRgb(const THsl& hsl) {
  const double h = hsl.h, s = hsl.s, l = hsl.l;
  // Saturation 0 is grey and uses l directly, without the m1/m2 formula.
  if (hsl.s == 0) {
    const uint32_t v = uint32_t(std::clamp(hsl.l, 0, 255));
    return (v << 16) | (v << 8) | v;
  }
  const double m2 = l >= 128 ? (s + l - s * l / 255) / 255 : l * (s + 255) / 65025;
  const double m1 = l * 2 / 255 - m2;
  const uint32_t r = uint32_t(Byte(Channel(m1, m2, h + 85)));
  const uint32_t g = uint32_t(Byte(Channel(m1, m2, h)));
  const uint32_t b = uint32_t(Byte(Channel(m1, m2, h - 85)));
  return (r << 16) | (g << 8) | b;
}

THsl ShiftHsl(THsl hsl, int dh, int ds, int dl) {
  hsl.h += dh;
  if (hsl.h < 0) hsl.h += 256;
  if (hsl.h > 255) hsl.h -= 256;
  // The wrap happens only once, so a shift beyond one turn is clamped: 10 - 300 = -290, which
  // wraps to -34 and clamps to 0.
  hsl.h = std::clamp(hsl.h, 0, 255);
  hsl.s = std::clamp(hsl.s + ds, 0, 255);
  hsl.l = std::clamp(hsl.l + dl, 0, 255);
  return hsl;
}

}  // namespace zol

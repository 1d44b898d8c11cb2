/*
 * Pixel routines for the navigation bars, working on non-premultiplied 32-bit ARGB with alpha in
 * the top byte. Blending, tiling, cutting out and hue rotation each clip to the target and write
 * pixel by pixel. The stretch routine builds a new picture instead of writing into one.
 */
#include "overlay/nav_pixels.h"

#include <algorithm>
#include <cmath>

namespace zol {

uint32_t BlendOver(uint32_t dst, uint32_t src) {
  const uint32_t sa = src >> 24;
  // Fully opaque sources replace the pixel and fully transparent ones leave it as it is.
  if (sa == 255) return src;
  if (sa == 0) return dst;
  const uint32_t da = dst >> 24;
  // The result's alpha is 1 - (1 - da)(1 - sa) in byte units. Opaque destinations always stay at
  // 255.
  const uint32_t ra = 255 - (255 - da) * (255 - sa) / 255;
  if (ra == 0) return 0;
  uint32_t out = ra << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    // Each channel is the two pixels' colours weighted by their share of the result alpha. Over an
    // opaque black pixel, white at alpha 128 gives (0 + 255 * 128) / 255 = 128.
    const uint32_t c = (d * da * (255 - sa) / 255 + s * sa) / ra;
    out |= std::min<uint32_t>(c, 255) << shift;
  }
  return out;
}

void BlendPicture(TPixelImage& target, const TPixelImage& source, int x, int y, const TRect& clip) {
  const TRect area = TRect{x, y, x + source.Width(), y + source.Height()}
                         .Intersect(clip)
                         .Intersect({0, 0, target.Width(), target.Height()});
  for (int py = area.top; py < area.bottom; ++py)
    for (int px = area.left; px < area.right; ++px)
      target.SetPixel(px, py, BlendOver(target.GetPixel(px, py), source.GetPixel(px - x, py - y)));
}

void TilePicture(TPixelImage& target, const TPixelImage& texture, const TRect& cell, const TRect& clip) {
  if (texture.Width() <= 0 || texture.Height() <= 0) return;
  const TRect area = cell.Intersect(clip).Intersect({0, 0, target.Width(), target.Height()});
  for (int py = area.top; py < area.bottom; ++py)
    for (int px = area.left; px < area.right; ++px)
      target.SetPixel(px, py,
                      BlendOver(target.GetPixel(px, py),
                                texture.GetPixel((px - cell.left) % texture.Width(), (py - cell.top) % texture.Height())));
}

TRef<TPixelImage> CutOut(const TPixelImage& source, const TRect& bounds, bool gray) {
  // The output keeps the bounds' size, clamped to 0 ... 16384. Source pixels outside the picture
  // are skipped.
  const int w = std::clamp(bounds.Width(), 0, 16384), h = std::clamp(bounds.Height(), 0, 16384);
  auto out = MakeRef<TPixelImage>(w, h, TPixelFormat::kARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int sx = bounds.left + x, sy = bounds.top + y;
      if (sx < 0 || sy < 0 || sx >= source.Width() || sy >= source.Height()) continue;
      uint32_t p = source.GetPixel(sx, sy);
      if (gray) {
        // Grey is the plain mean of red, green and blue, and alpha is kept.
        const uint32_t m = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
        p = (p & 0xFF000000u) | m << 16 | m << 8 | m;
      }
      out->SetPixel(x, y, p);
    }
  return out;
}

namespace {

// Hue, saturation and lightness on 0 ... 255 scales.
void ToHsl(uint32_t p, double& h, double& s, double& l) {
  const double r = ((p >> 16) & 0xFF) / 255.0, g = ((p >> 8) & 0xFF) / 255.0, b = (p & 0xFF) / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  l = (mx + mn) / 2;
  if (mx == mn) {
    h = s = 0;
    return;
  }
  const double d = mx - mn;
  // Saturation uses the usual HSL split at lightness one half. The hue is found in sixths of the
  // circle, then scaled to 0 ... 1.
  s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
  if (mx == r)
    h = (g - b) / d + (g < b ? 6 : 0);
  else if (mx == g)
    h = (b - r) / d + 2;
  else
    h = (r - g) / d + 4;
  h /= 6;
}

// Gives one colour channel for hue position t, wrapping t into 0 ... 1 first.
double HueChannel(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 0.5) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

uint32_t FromHsl(uint32_t alpha, double h, double s, double l) {
  double r = l, g = l, b = l;
  if (s > 0) {
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
    r = HueChannel(p, q, h + 1.0 / 3);
    g = HueChannel(p, q, h);
    b = HueChannel(p, q, h - 1.0 / 3);
  }
  const auto byte = [](double v) { return uint32_t(std::clamp(std::lround(v * 255), 0L, 255L)); };
  return alpha | byte(r) << 16 | byte(g) << 8 | byte(b);
}

}  // namespace

void RotateHue(TPixelImage& target, const TRect& area, int degrees) {
  // The turn on the 0 ... 255 hue scale.
  const int turn = int(int64_t(degrees) * 256 / 360);
  const TRect r = area.Intersect({0, 0, target.Width(), target.Height()});
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const uint32_t p = target.GetPixel(x, y);
      // Fully transparent pixels are left alone.
      if ((p >> 24) == 0) continue;
      double h = 0, s = 0, l = 0;
      ToHsl(p, h, s, l);
      // The double remainder keeps negative turns inside 0 ... 255.
      const int hue = ((int(std::lround(h * 255)) + turn) % 256 + 256) % 256;
      target.SetPixel(x, y, FromHsl(p & 0xFF000000u, hue / 255.0, s, l));
    }
}

TRef<TPixelImage> StretchThreePart(const TPixelImage& source, int width, int height, int left, int right) {
  width = std::clamp(width, 0, 16384);
  height = std::clamp(height, 0, 16384);
  auto out = MakeRef<TPixelImage>(width, height, TPixelFormat::kARGB32);
  const int sw = source.Width(), sh = source.Height();
  if (sw <= 0 || sh <= 0 || width == 0 || height == 0) return out;
  left = std::clamp(left, 0, sw);
  right = std::clamp(right, 0, sw - left);
  // Margins shrink with a target narrower than both of them.
  const int dl = std::min(left, width), dr = std::min(right, width - dl);
  const int middleSource = sw - left - right, middleTarget = width - dl - dr;
  for (int y = 0; y < height; ++y) {
    // Rows use nearest-neighbour sampling. The minimum keeps the last row inside the source.
    const int sy = std::min(int(int64_t(y) * sh / height), sh - 1);
    for (int x = 0; x < width; ++x) {
      int sx;
      if (x < dl)
        sx = x;
      else if (x >= width - dr)
        sx = sw - (width - x);
      else
        sx = middleSource > 0 ? left + int(int64_t(x - dl) * middleSource / std::max(middleTarget, 1))
                              : std::min(left, sw - 1);
      out->SetPixel(x, y, source.GetPixel(std::clamp(sx, 0, sw - 1), sy));
    }
  }
  return out;
}

}  // namespace zol

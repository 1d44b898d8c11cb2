/*
 * Builds the "Shadow: " pictures. The name is decoded into shadow parameters, and MakeSilhouette
 * turns them into a grey alpha image after the size-limit halvings. That image takes the source
 * picture's alpha at its texture level, or is a solid rectangle, or a rectangle with an alpha
 * ramp. TDropShadow blurs it, and the result is written as white ARGB pixels with the shadow as
 * alpha. Any exception while building is logged and gives no picture.
 */
#include "effects/shadow_generator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "effects/drop_shadow.h"
#include "foundation/log.h"
#include "image/memory_bitmap_store.h"
#include "image/picture.h"
#include "model/objects/slide_host.h"
#include "package/load_yield.h"

namespace zol {
namespace {

// Silhouettes are never larger than this before the size limit halves them.
constexpr double kMaxSilhouetteSide = 1e6;

int Round(double v) {
  return int(std::nearbyint(v));
}

// SOURCE (ARGB) reduced 2:1 STEPS times by averaging 2 x 2 alphas.
TGreyImage ReduceAlpha(const TPixelImage& source, const TRect& crop, int steps) {
  TGreyImage alpha(std::max(crop.right - crop.left, 0), std::max(crop.bottom - crop.top, 0));
  std::vector<uint32_t> row(size_t(alpha.width));
  for (int y = 0; y < alpha.height; ++y) {
    source.ReadRow(crop.top + y, crop.left, alpha.width, row.data());
    for (int x = 0; x < alpha.width; ++x) alpha.Row(y)[x] = uint8_t(row[size_t(x)] >> 24);
  }
  // Each step halves both sides rounding up and reads an odd last column or row twice through the
  // clamped x1 and y1; the +2 rounds the average, so width 5 becomes 3. The reduction stops early
  // once a side is 1.
  for (int k = 0; k < steps && alpha.width > 1 && alpha.height > 1; ++k) {
    TGreyImage half((alpha.width + 1) / 2, (alpha.height + 1) / 2);
    for (int y = 0; y < half.height; ++y)
      for (int x = 0; x < half.width; ++x) {
        const int x1 = std::min(2 * x + 1, alpha.width - 1), y1 = std::min(2 * y + 1, alpha.height - 1);
        half.Row(y)[x] = uint8_t((alpha.At(2 * x, 2 * y) + alpha.At(x1, 2 * y) + alpha.At(2 * x, y1) +
                                  alpha.At(x1, y1) + 2) / 4);
      }
    alpha = std::move(half);
  }
  return alpha;
}

// Draws SOURCE stretched over the rectangle [L, R) x [T, B) of TARGET.
void DrawInto(TGreyImage& target, const TGreyImage& source, int l, int t, int r, int b) {
  if (source.width <= 0 || source.height <= 0 || r <= l || b <= t) return;
  for (int y = std::max(t, 0); y < std::min(b, target.height); ++y) {
    // Nearest-neighbour stretch with a 64-bit product: a 4-row source over 10 target rows maps row
    // 7 to 7*4/10 = 2. Anything outside the target is clipped by the loop bounds.
    const int sy = std::min(int(int64_t(y - t) * source.height / (b - t)), source.height - 1);
    for (int x = std::max(l, 0); x < std::min(r, target.width); ++x) {
      const int sx = std::min(int(int64_t(x - l) * source.width / (r - l)), source.width - 1);
      target.Row(y)[x] = source.At(sx, sy);
    }
  }
}

uint8_t RampAlpha(const TShadowParams& p, int x, int y, int w, int h) {
  int64_t n = 0, d = 1;
  // Types 0 to 3 ramp diagonally and 4 to 7 vertically or horizontally. Type 0 on 100 x 50 runs
  // from alpha1 at the top-left to alpha1 + (alpha2 - alpha1) * 148 / 150 at the bottom-right. Any
  // other type gives a flat alpha1.
  switch (p.fillType) {
    case 0: n = x + y; d = w + h; break;
    case 1: n = w - 1 - x + y; d = w + h; break;
    case 2: n = w + h - 2 - x - y; d = w + h; break;
    case 3: n = x + h - 1 - y; d = w + h; break;
    case 4: n = h - 1 - y; d = h; break;
    case 5: n = y; d = h; break;
    case 6: n = x; d = w; break;
    case 7: n = w - 1 - x; d = w; break;
    default: return p.alpha1;
  }
  if (d <= 0) return p.alpha1;
  const int64_t a = p.alpha1 + (int64_t(p.alpha2) - p.alpha1) * n / d;
  return uint8_t(std::clamp<int64_t>(a, 0, 255));
}

}  // namespace

TGreyImage MakeSilhouette(TZolSlideHost* host, const TShadowParams& p, int& steps) {
  double w = p.Width(), h = p.Height();
  // Reset first, so a rejected size reports no halvings together with its empty image.
  steps = 0;
  if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1 || w > kMaxSilhouetteSide || h > kMaxSilhouetteSide)
    return {};
  // Every coordinate must be a pixel position, not only their differences.
  for (float v : {p.left, p.top, p.right, p.bottom, p.marginX, p.marginY})
    if (!(std::fabs(v) <= kMaxSilhouetteSide)) return {};
  // ShadowSizeSteps halves w and h in place, so from here on they are the reduced size and s is
  // 2^steps.
  steps = ShadowSizeSteps(w, h);
  const double s = std::ldexp(1.0, steps);
  TGreyImage b(std::max(Round(w), 1), std::max(Round(h), 1));
  // Pixels that the drawing below leaves alone keep the margin alpha and form the ring.
  std::fill(b.pixels.begin(), b.pixels.end(), p.marginAlpha);
  const int l = Round(p.marginX / s), t = Round(p.marginY / s);
  const int r = Round(w - p.marginX / s), bottom = Round(h - p.marginY / s);

  TRef<TPixelImage> picture;
  // A rectangle, no host, or a source that does not load or has no bitmap store falls through to
  // the rectangle branches below.
  if (!p.Rectangle() && host) {
    if (TRef<TPackedImage> source = host->LoadPicture(p.source))
      if (TBitmapStore* store = PictureStore(*source)) picture = store->GetBitmap(std::clamp(p.level, 0, 3));
  }
  if (picture) {
    const TRect crop{std::clamp(Round(p.left), 0, picture->Width()), std::clamp(Round(p.top), 0, picture->Height()),
                     std::clamp(Round(p.right), 0, picture->Width()),
                     std::clamp(Round(p.bottom), 0, picture->Height())};
    const TGreyImage reduced = ReduceAlpha(*picture, crop, steps);
    if (p.marginX == 0 && p.marginY == 0)
      DrawInto(b, reduced, 0, 0, b.width, b.height);
    else
      DrawInto(b, reduced, l, t, r, bottom);
  } else if (p.alpha1 == 255 && p.alpha2 == 255) {
    for (int y = std::max(t, 0); y < std::min(bottom, b.height); ++y)
      for (int x = std::max(l, 0); x < std::min(r, b.width); ++x) b.Row(y)[x] = 255;
  } else {
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) b.Row(y)[x] = RampAlpha(p, x, y, b.width, b.height);
  }
  return b;
}

TRef<TImageStore> GenerateShadowPicture(TZolSlideHost& host, std::string_view rest) {
  const TShadowParams params = DecodeShadowName(rest);
  try {
    int steps = 0;
    const TGreyImage silhouette = MakeSilhouette(&host, params, steps);
    if (silhouette.width < 1 || silhouette.height < 1) return nullptr;
    // The blur is divided by the same 2^steps as the silhouette, so it keeps its proportion to the
    // reduced size.
    const TDropShadow drop(params.blur / std::ldexp(1.0, steps), params.contour);
    // The resampler needs two pixels a side; a thinner silhouette is padded
    // by the blur anyway.
    // Between rows the resampler gives way to playback, and stops when
    // loads are told to; a picture cut short is used as it is.
    const TGreyImage shadow = drop.Make(silhouette, [] { return !LoadYield(); });
    auto picture = MakeRef<TPixelImage>(shadow.width, shadow.height, TPixelFormat::kARGB32);
    std::vector<uint32_t> row(size_t(shadow.width));
    for (int y = 0; y < shadow.height; ++y) {
      // White with the shadow as alpha; the colour comes from the tint applied when the picture is
      // drawn.
      for (int x = 0; x < shadow.width; ++x) row[size_t(x)] = uint32_t(shadow.At(x, y)) << 24 | 0xFFFFFFu;
      picture->WriteRow(y, 0, shadow.width, row.data());
    }
    return MakeRef<TMemoryBitmapStore>("Shadow: " + std::string(rest), std::move(picture));
  } catch (const std::exception& e) {
    LogText("Shadow: not made (" + std::string(e.what()) + ")");
    return nullptr;
  }
}

}  // namespace zol

/*
 * Generates mask pictures. A loaded picture becomes a mask whose alpha is its brightness. A
 * soft-edged rounded rectangle or ellipse is drawn from colon-separated fields. Decode defaults
 * and clamps the fields, Draw fills the grey picture row by row while yielding to playback, and
 * each Generate wraps its result in a memory store named after the request.
 */
#include "effects/mask_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/ini_value.h"
#include "image/memory_bitmap_store.h"
#include "image/picture.h"
#include "image/picture_limits.h"
#include "model/objects/slide_host.h"
#include "package/file_accessor.h"
#include "package/load_yield.h"

namespace zol {
namespace {

constexpr int kMaxMaskSide = 16384;
constexpr std::string_view kMaskPrefix = "Mask: ";

// Quadratic ease in and out: 0 maps to 0, 0.5 to 0.5 and 1 to 1, and the curve is flat at both
// ends.
double Ease(double x) {
  return x < 0.5 ? 2 * x * x : 1 - 2 * (1 - x) * (1 - x);
}

// Grey for a point at R from the reference, with the edge at EDGE and a ramp F wide.
uint8_t Ramp(double r, double edge, double f) {
  if (r < edge - f) return 255;
  if (r > edge) return 0;
  // A zero or NaN ramp width gives a hard edge, and r equal to the edge counts as inside.
  if (!(f > 0)) return 255;
  // Edge 100, ramp 10 and r 95 give Ease(0.5) = 0.5, so v = 255 - 128 = 127.
  const double v = 255 - std::nearbyint(Ease((f + r - edge) / f) * 255);
  return uint8_t(std::clamp(v, 0.0, 255.0));
}

}  // namespace

void ConvertToMask(TPixelImage& picture) {
  std::vector<uint32_t> row(size_t(std::max(picture.Width(), 0)));
  bool transparent = false;
  if (picture.Format() == TPixelFormat::kARGB32) {
    for (int y = 0; y < picture.Height() && !transparent; ++y) {
      // Only 32-bit ARGB pictures are scanned, and the scan stops at the first row holding an
      // alpha other than 255.
      picture.ReadRow(y, 0, picture.Width(), row.data());
      transparent = std::any_of(row.begin(), row.end(), [](uint32_t p) { return (p >> 24) != 255; });
    }
  }
  // A picture with real transparency is a mask as it is.
  if (transparent) return;
  for (int y = 0; y < picture.Height(); ++y) {
    picture.ReadRow(y, 0, picture.Width(), row.data());
    for (uint32_t& pixel : row) {
      const int r = int(pixel >> 16) & 0xFF, g = int(pixel >> 8) & 0xFF, b = int(pixel) & 0xFF;
      const uint32_t alpha = uint32_t(std::max({r, g, b}));
      // Alpha is the brightest channel. m is 255^3 = 16581375 for a pure grey and falls to 0 as
      // the channels differ, so greys turn white while saturated colours keep their colour. For
      // example, 100,100,100 becomes white at alpha 100, and 255,0,0 stays red at alpha 255.
      const int64_t m = int64_t(255 - std::abs(r - b)) * (255 - std::abs(b - g)) * (255 - std::abs(g - r));
      auto whiter = [m](int c) { return uint32_t(c + m * (255 - c) / 16581375); };
      pixel = alpha << 24 | whiter(r) << 16 | whiter(g) << 8 | whiter(b);
    }
    picture.WriteRow(y, 0, picture.Width(), row.data());
  }
}

std::optional<TPresetMask> DecodePresetMask(std::string_view rest) {
  std::vector<std::string_view> fields;
  size_t pos = 0;
  for (;;) {
    const size_t colon = rest.find(':', pos);
    std::string_view field = rest.substr(pos, colon == std::string_view::npos ? std::string_view::npos : colon - pos);
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
    fields.push_back(field);
    if (colon == std::string_view::npos) break;
    pos = colon + 1;
  }
  auto field = [&](size_t i) { return i < fields.size() ? fields[i] : std::string_view(); };
  TPresetMask mask;
  // Missing or unreadable fields fall back to 512 by 512, rectangle, no feather and no radius. For
  // example, 800:600:1:20 is an 800x600 ellipse with 20% feather.
  mask.width = TextToInt(field(0)).value_or(512);
  mask.height = TextToInt(field(1)).value_or(512);
  mask.shape = TextToInt(field(2)).value_or(0);
  if (mask.shape != 0 && mask.shape != 1) mask.shape = 0;
  mask.feather = TextToReal(field(3)).value_or(0);
  mask.radius = TextToReal(field(4)).value_or(0);
  if (!std::isfinite(mask.feather)) mask.feather = 0;
  if (!std::isfinite(mask.radius)) mask.radius = 0;
  // Percentages beyond their range only make the ramp or corner larger than the picture.
  mask.feather = std::clamp(mask.feather, 0.0, 100.0);
  mask.radius = std::clamp(mask.radius, 0.0, 100.0);
  if (mask.width < 1 || mask.height < 1 || mask.width > kMaxMaskSide || mask.height > kMaxMaskSide ||
      !PictureSizeAllowed(mask.width, mask.height))
    return std::nullopt;
  return mask;
}

TRef<TPixelImage> DrawPresetMask(const TPresetMask& mask) {
  const int w = mask.width, h = mask.height;
  auto picture = MakeRef<TPixelImage>(w, h, TPixelFormat::kRGB32);
  const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
  std::vector<uint32_t> row(static_cast<size_t>(w));
  // Uses integer halves: for 800x600 with radius 50, rho = trunc(300*50/100) = 150. Radius 0 makes
  // rho 0, so no pixel falls in a band or corner and the whole picture is white.
  const int rho = int(std::trunc(std::min(w / 2, h / 2) * mask.radius / 100));
  // The rectangle's ramp is at least one pixel wide and scales with the corner radius, so feather
  // 20 with rho 150 gives 31.
  const double fRect = rho * mask.feather / 100 + 1;
  const double fEllipse = std::min(w / 2, h / 2) * mask.feather / 100;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t v;
      if (mask.shape == 1) {
        // Scaling dy by w/h maps the ellipse onto a circle of radius cx, whose edge touches the
        // picture's left and right sides.
        const double dy = (y - cy) * w / h;
        v = Ramp(std::sqrt((x - cx) * (x - cx) + dy * dy), cx, fEllipse);
      } else {
        const bool left = x < rho, right = x >= w - rho, top = y < rho, bottom = y >= h - rho;
        // Corner squares measure distance from the corner circle's centre, rho pixels in from both
        // sides. Edge bands measure distance from the picture's centre line.
        if ((left || right) && (top || bottom)) {
          const double ox = left ? rho : w - rho - 1, oy = top ? rho : h - rho - 1;
          v = Ramp(std::hypot(x - ox, y - oy), rho, fRect);
        } else if (top || bottom) {
          v = Ramp(std::fabs(y - cy), cy, fRect);
        } else if (left || right) {
          v = Ramp(std::fabs(x - cx), cx, fRect);
        } else {
          v = 255;
        }
      }
      row[size_t(x)] = 0xFF000000u | uint32_t(v) << 16 | uint32_t(v) << 8 | v;
    }
    picture->WriteRow(y, 0, w, row.data());
    // Gives way to playback; when loads must stop the rest stays black.
    if (!LoadYield()) break;
  }
  return picture;
}

TRef<TImageStore> GenerateMaskPicture(TZolSlideHost& host, std::string_view rest) {
  // "Mask: Mask: x" is the mask of x; the name never leads back here.
  for (int i = 0; i < 4 && rest.starts_with(kMaskPrefix); ++i) rest.remove_prefix(kMaskPrefix.size());
  // An empty name is refused, and so is a name that parses as another generated picture.
  if (rest.empty() || ParseGeneratedName(rest)) return nullptr;
  // A picture that is not there leaves nothing to mask with.
  TFileAccessor* accessor = host.Accessor();
  if (!accessor || !accessor->OpenStream(rest)) return nullptr;
  TRef<TPackedImage> source = host.LoadPicture(rest);
  TBitmapStore* store = source ? PictureStore(*source) : nullptr;
  TRef<TPixelImage> bitmap = store ? store->GetBitmap(0) : nullptr;
  if (!bitmap) return nullptr;
  // Frame 0 is copied into a new ARGB32 picture, so ConvertToMask works on its own picture in the
  // format it scans.
  auto picture = MakeRef<TPixelImage>(bitmap->Width(), bitmap->Height(), TPixelFormat::kARGB32);
  picture->CopyFrom(*bitmap);
  ConvertToMask(*picture);
  // The store is named with a single prefix even when several were stripped.
  return MakeRef<TMemoryBitmapStore>(std::string(kMaskPrefix) + std::string(rest), std::move(picture));
}

TRef<TImageStore> GeneratePresetMask(TZolSlideHost&, std::string_view rest) {
  const std::optional<TPresetMask> mask = DecodePresetMask(rest);
  if (!mask) return nullptr;
  // The name carries the request text as given, not the decoded values.
  return MakeRef<TMemoryBitmapStore>("PresetedMask:" + std::string(rest), DrawPresetMask(*mask));
}

}  // namespace zol

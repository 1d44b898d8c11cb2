/*
 * Builds themed button faces out of nine part pictures. Generate decodes the request text, asks
 * the host for the theme and wraps the picture from Face in a memory bitmap store. Face loads
 * every part named for the clamped state through Part, which keeps decoded pictures in a
 * newest-first list keyed by accessor address and path, guarded by lock_. It then paints a new
 * ARGB face of the requested width and the design height: the centre and the top and bottom edges
 * repeat one source column, the side edges and corners are copied, and the corners go last. A
 * nonzero hue, saturation or lightness shift is then applied row by row, keeping alpha.
 */
#include "effects/button_face_generator.h"

#include <algorithm>
#include <vector>

#include "effects/hsl_color.h"
#include "image/memory_bitmap_store.h"
#include "image/picture.h"
#include "model/kinds/button_theme.h"
#include "model/objects/slide_host.h"
#include "package/file_accessor.h"
#include "package/load_yield.h"
#include "text/placeholder_text.h"

namespace zol {
namespace {

// Face rejects any width or height above this, so the face allocation stays bounded.
constexpr int kMaxFaceSide = 16384;

// Copies the columns [SX0, SX1) x rows [SY0, SY1) of SOURCE to (DX, DY) of FACE.
void Copy(TPixelImage& face, const TPixelImage& source, int sx0, int sy0, int sx1, int sy1, int dx, int dy) {
  // The rectangle is clipped to SOURCE first and destinations are measured from the clipped
  // corner; pixels that fall outside FACE are skipped one at a time.
  sx0 = std::max(sx0, 0), sy0 = std::max(sy0, 0);
  sx1 = std::min(sx1, source.Width()), sy1 = std::min(sy1, source.Height());
  for (int y = sy0; y < sy1; ++y) {
    const int ty = dy + y - sy0;
    if (ty < 0 || ty >= face.Height()) continue;
    for (int x = sx0; x < sx1; ++x) {
      const int tx = dx + x - sx0;
      if (tx >= 0 && tx < face.Width()) face.SetPixel(tx, ty, source.GetPixel(x, y));
    }
  }
}

// Fills the columns [X0, X1) of rows [Y0, Y1) of FACE with column SX of
// SOURCE's rows starting at SY0.
void Stretch(TPixelImage& face, const TPixelImage& source, int sx, int sy0, int x0, int x1, int y0, int y1) {
  // A column outside SOURCE draws nothing at all.
  if (sx < 0 || sx >= source.Width()) return;
  x0 = std::max(x0, 0), x1 = std::min(x1, face.Width());
  if (x1 <= x0) return;
  // One buffer holds the repeated pixel: face row y gets pixel (SX, SY0 + y - Y0) across every
  // column, so SY0 = 4 and Y0 = 10 make row 12 repeat source row 6.
  std::vector<uint32_t> row(size_t(x1 - x0));
  for (int y = y0; y < y1; ++y) {
    const int syy = sy0 + (y - y0);
    // Rows that fall off either picture are left as they were, so a band taller than the source
    // stops early.
    if (y < 0 || y >= face.Height() || syy < 0 || syy >= source.Height()) continue;
    std::fill(row.begin(), row.end(), source.GetPixel(sx, syy));
    face.WriteRow(y, x0, x1 - x0, row.data());
  }
}

// This text face stands in for the whole button when a part cannot be used.
TRef<TPixelImage> IncorrectImage(const std::string& file) {
  return RenderPlaceholderText({"Incorrect Image: " + file}, 0xFFE6E6E6, 0xFF646464, 1);
}

}  // namespace

TRef<TPixelImage> TButtonFaceGenerator::Part(TZolSlideHost& host, const std::string& path) {
  // The accessor's address keeps the same relative path in two shows apart.
  const std::string key = std::to_string(reinterpret_cast<uintptr_t>(host.Accessor())) + "|" + path;
  {
    std::lock_guard guard(lock_);
    for (auto it = parts_.begin(); it != parts_.end(); ++it)
      if (it->first == key) {
        // A hit moves to the front, so the back of the list is always the least recently used
        // entry.
        parts_.splice(parts_.begin(), parts_, it);
        return parts_.front().second;
      }
  }
  // Loading runs with the lock released, so other lookups are not held up by a slow picture.
  TRef<TPixelImage> bitmap;
  TFileAccessor* accessor = host.Accessor();
  // A missing part is no picture (the accessor would paint a placeholder).
  if (accessor && accessor->OpenStream(path))
    if (TRef<TPackedImage> picture = host.LoadPicture(path))
      if (TBitmapStore* store = PictureStore(*picture)) bitmap = store->GetBitmap(0);
  std::lock_guard guard(lock_);
  // A failed load is kept as an empty entry too, so a missing part is not opened again until it
  // ages out past kKeptParts.
  parts_.emplace_front(key, bitmap);
  if (parts_.size() > kKeptParts) parts_.pop_back();
  return bitmap;
}

TRef<TPixelImage> TButtonFaceGenerator::Face(TZolSlideHost& host, const TButtonTheme& theme,
                                            const TButtonFaceRequest& request) {
  // An out-of-range state takes the nearest of 0, 1 and 2; the height is always the theme's design
  // height.
  const int state = std::clamp(request.state, 0, 2);
  const int width = request.width, height = theme.FaceHeight();
  const int designWidth = theme.FaceWidth();
  if (width < 1 || height < 1 || width > kMaxFaceSide || height > kMaxFaceSide) return nullptr;

  std::string folder = host.ButtonFolder();
  // A folder gets a backslash unless it already ends in either separator; an empty folder stays
  // empty, which leaves the path relative.
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  std::array<TRef<TPixelImage>, 9> parts;
  for (int i = 0; i < 9; ++i) {
    const TButtonPartEntry& entry = theme.Part(state, TButtonPart(i));
    // A part with no file leaves its region of the face unpainted.
    if (entry.file.empty()) continue;
    TRef<TPixelImage> part = Part(host, folder + theme.Name() + "\\" + entry.file);
    // A single missing or wrongly sized part replaces the whole face.
    if (!part || part->Width() != designWidth || part->Height() != height) return IncorrectImage(entry.file);
    parts[size_t(i)] = std::move(part);
  }
  auto entry = [&](TButtonPart part) -> const TButtonPartEntry& { return theme.Part(state, part); };
  auto picture = [&](TButtonPart part) { return parts[size_t(part)].get(); };

  auto face = MakeRef<TPixelImage>(width, height, TPixelFormat::kARGB32);
  // LX and TY are where the left and top regions end, and RS and BS are where the right and bottom
  // regions begin in the wider face. For example, width 200 with a right part spanning x 90..100
  // gives RS = 190, so the right edge lands on columns 190..199.
  const int lx = entry(TButtonPart::Left).x2, ty = entry(TButtonPart::Top).y2;
  const int rs = width + entry(TButtonPart::Right).x1 - entry(TButtonPart::Right).x2;
  const int bs = height + entry(TButtonPart::Bottom).y1 - entry(TButtonPart::Bottom).y2;
  // The centre and then the top and bottom edges are drawn first; the later copies overwrite them
  // wherever regions overlap.
  if (const TPixelImage* p = picture(TButtonPart::Center))
    Stretch(*face, *p, entry(TButtonPart::Center).x1, ty, lx, rs, ty, bs);
  if (const TPixelImage* p = picture(TButtonPart::Top)) {
    const TButtonPartEntry& e = entry(TButtonPart::Top);
    Stretch(*face, *p, e.x1, e.y1, lx, rs, e.y1, e.y2);
  }
  if (const TPixelImage* p = picture(TButtonPart::Bottom)) {
    const TButtonPartEntry& e = entry(TButtonPart::Bottom);
    Stretch(*face, *p, e.x1, e.y1, lx, rs, bs, bs + (e.y2 - e.y1));
  }
  if (const TPixelImage* p = picture(TButtonPart::Left)) {
    const TButtonPartEntry& e = entry(TButtonPart::Left);
    // Left-side pieces keep their design position because the left edge never moves; right-side
    // pieces move to RS and bottom pieces to BS.
    Copy(*face, *p, e.x1, ty, e.x2, bs, e.x1, ty);
  }
  if (const TPixelImage* p = picture(TButtonPart::Right)) {
    const TButtonPartEntry& e = entry(TButtonPart::Right);
    Copy(*face, *p, e.x1, ty, e.x2, bs, rs, ty);
  }
  if (const TPixelImage* p = picture(TButtonPart::LeftTop)) {
    const TButtonPartEntry& e = entry(TButtonPart::LeftTop);
    Copy(*face, *p, e.x1, e.y1, e.x2, e.y2, e.x1, e.y1);
  }
  if (const TPixelImage* p = picture(TButtonPart::RightTop)) {
    const TButtonPartEntry& e = entry(TButtonPart::RightTop);
    Copy(*face, *p, e.x1, e.y1, e.x2, e.y2, rs, e.y1);
  }
  if (const TPixelImage* p = picture(TButtonPart::RightBottom)) {
    const TButtonPartEntry& e = entry(TButtonPart::RightBottom);
    Copy(*face, *p, e.x1, e.y1, e.x2, e.y2, rs, bs);
  }
  if (const TPixelImage* p = picture(TButtonPart::LeftBottom)) {
    const TButtonPartEntry& e = entry(TButtonPart::LeftBottom);
    Copy(*face, *p, e.x1, e.y1, e.x2, e.y2, e.x1, bs);
  }

  if (request.hue != 0 || request.saturation != 0 || request.lightness != 0) {
    // Degrees become 256ths of a turn and percentages become 256ths, truncated: hue 90 gives 64
    // and saturation 50 gives 128. The 64-bit product keeps large inputs from overflowing.
    const int dh = int(int64_t(request.hue) * 256 / 360);
    const int ds = int(int64_t(request.saturation) * 256 / 100);
    const int dl = int(int64_t(request.lightness) * 256 / 100);
    std::vector<uint32_t> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
      face->ReadRow(y, 0, width, row.data());
      for (uint32_t& pixel : row) {
        // Bits 16-23 hold red, 8-15 green and 0-7 blue; the alpha byte is put back unchanged.
        const THsl hsl = ShiftHsl(RgbToHsl(int(pixel >> 16) & 0xFF, int(pixel >> 8) & 0xFF, int(pixel) & 0xFF),
                                  dh, ds, dl);
        pixel = (pixel & 0xFF000000u) | HslToRgb(hsl);
      }
      face->WriteRow(y, 0, width, row.data());
      if (!LoadYield()) break;  // gives way to playback; a face cut short is used as it is
    }
  }
  return face;
}

TRef<TImageStore> TButtonFaceGenerator::Generate(TZolSlideHost& host, std::string_view rest) {
  const std::optional<TButtonFaceRequest> request = DecodeButtonFace(rest);
  // Request text that cannot be decoded gives no store.
  if (!request) return nullptr;
  TRef<TButtonTheme> theme = host.ButtonTheme(request->theme);
  // A theme that is not there has no face.
  if (!theme) return nullptr;
  TRef<TPixelImage> face = Face(host, *theme, *request);
  if (!face) return nullptr;
  // The store's name repeats the request text, so equal requests give equal names.
  return MakeRef<TMemoryBitmapStore>("Button: " + std::string(rest), std::move(face));
}

}  // namespace zol

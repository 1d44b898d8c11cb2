/*
 * Turns an animated GIF into a sprite sheet store. Open checks the signature, reads the bytes
 * within the picture limit and parses the frame records, then refuses a sheet too large to decode
 * whole. Decode composes each frame in display order with a TGifAnimator, copies it into its grid
 * cell, and shrinks the finished sheet for levels above 0.
 */
#include "image/gif_atlas_store.h"

#include <cmath>
#include <cstring>

#include "image/bitmap_scaling.h"
#include "image/gif_animator.h"
#include "image/picture_limits.h"

namespace zol {

int TGifAtlasStore::Columns(int frames) {
  // Example: 10 frames give ceil(sqrt 10) = 4 columns, and Rows gives (10 + 3) / 4 = 3. Zero
  // frames count as one, which gives a 1 × 1 grid.
  return std::max(1, int(std::ceil(std::sqrt(double(std::max(frames, 1))))));
}

int TGifAtlasStore::Rows(int frames) {
  const int columns = Columns(frames);
  return std::max(1, (std::max(frames, 1) + columns - 1) / columns);
}

TGifAtlasStore::TGifAtlasStore(std::string name, TPictureBytes bytes, TGifAnimation animation)
    : TBitmapStore(std::move(name), animation.width * Columns(int(animation.frames.size())),
                   animation.height * Rows(int(animation.frames.size())), TPixelFormat::kARGB32),
      bytes_(std::move(bytes)),
      animation_(std::move(animation)) {}

TRef<TBitmapStore> TGifAtlasStore::Open(TStream& stream, std::string_view name) {
  static constexpr uint8_t kMagic[] = {'G', 'I', 'F', '8'};
  if (!StreamStartsWith(stream, kMagic)) return nullptr;
  auto bytes = ReadStreamBytes(stream, kMaxPictureFileBytes);
  if (!bytes) return nullptr;
  std::optional<TGifAnimation> animation = ReadGifAnimation(*bytes);
  if (!animation) return nullptr;
  const int frames = int(animation->frames.size());
  // The products are formed in 64 bits so they cannot overflow before the size check.
  const int64_t width = int64_t(animation->width) * Columns(frames);
  const int64_t height = int64_t(animation->height) * Rows(frames);
  if (width > INT32_MAX || height > INT32_MAX || !WholeDecodeAllowed(width, height)) return nullptr;
  return MakeRef<TGifAtlasStore>(std::string(name),
                                 std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)),
                                 std::move(*animation));
}

TRef<TPixelImage> TGifAtlasStore::Decode(int level) {
  const int frames = int(animation_.frames.size());
  const int columns = Columns(frames);
  auto sheet = MakeRef<TPixelImage>(Width(), Height(), TPixelFormat::kARGB32);
  sheet->Fill(0);
  // Each Decode gets its own animator and sheet, so concurrent GetBitmap calls share only the
  // unchanging bytes.
  TGifAnimator animator(bytes_, animation_);
  const int w = animation_.width, h = animation_.height;
  for (int i = 0; i < frames; ++i) {
    const TPixelImage& canvas = animator.Compose(i);
    // Frame i goes to column i % columns and row i / columns; with 4 columns, frame 5 lands at
    // cell (1, 1).
    const int x = (i % columns) * w, y = (i / columns) * h;
    for (int row = 0; row < h; ++row)
      std::memcpy(sheet->ScanLine(y + row) + size_t(x) * 4, canvas.ScanLine(row), size_t(w) * 4);
    // When a shrink follows, composing reports only up to 0.9 of the progress. A false answer
    // abandons the decode and returns none.
    if (!ReportProgress(double(i + 1) / frames * (level ? 0.9 : 1.0))) return nullptr;
  }
  if (level == 0) return sheet;
  TRef<TPixelImage> reduced = ShrinkBitmap(*sheet, level);
  // The shrink's share is reported in one step, and the answer is ignored here.
  ReportProgress(1.0);
  return reduced;
}

}  // namespace zol

/*
 * Serves an animated GIF as a frame source: Open reads the whole stream within the picture file
 * limit and parses the frame table, and the constructor takes size, rate, length and frame count
 * from the GIF timing. Each GetFrame maps the source's frame index through the timing to a GIF
 * frame, composes it with the animator and converts the canvas into the image's layout. The canvas
 * is read as four bytes a pixel in blue, green, red order, and every copy is limited to the
 * overlap of canvas and target.
 */
#include "video/gif_video_source.h"

#include <algorithm>
#include <cstring>

#include "foundation/log.h"
#include "image/picture_limits.h"
#include "video/grey_table.h"

namespace zol {
namespace {

// Keeps results of the fixed-point colour formulas within a byte.
uint8_t Clamp8(int v) {
  return uint8_t(std::clamp(v, 0, 255));
}

}  // namespace

TGifVideoSource::TGifVideoSource(TPictureBytes bytes, TGifAnimation animation)
    : animator_(std::make_unique<TGifAnimator>(std::move(bytes), std::move(animation))),
      timing_(TGifTiming::Of(animator_->Animation())) {
  width_ = animator_->Animation().width;
  height_ = animator_->Animation().height;
  fps_ = timing_.fps;
  totalLength_ = timing_.total;
  frameCount_ = timing_.frameCount;
  // Marks the source's output as RGBA.
  rgbaOutput_ = true;
  codecName_ = "OTHER";
}

TRef<TGifVideoSource> TGifVideoSource::Open(TStream& stream, const std::string& name) {
  // Fails, logging the name, when the stream cannot be read within the limit.
  auto bytes = ReadStreamBytes(stream, kMaxPictureFileBytes);
  if (!bytes) {
    LogText("GIF " + name + " not read");
    return nullptr;
  }
  std::string error;
  // The reader's error text is what gets logged.
  std::optional<TGifAnimation> animation = ReadGifAnimation(*bytes, &error);
  if (!animation) {
    LogText(error);
    return nullptr;
  }
  return MakeRef<TGifVideoSource>(std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)),
                                   std::move(*animation));
}

bool TGifVideoSource::GetFrame(int32_t index, TVideoImage& image) {
  const TPixelImage& canvas = animator_->Compose(timing_.GifFrameAt(index));
  // Outside the overlap a larger image keeps the pixels it already held.
  const int w = std::min(canvas.Width(), image.Width()), h = std::min(canvas.Height(), image.Height());
  switch (image.Path()) {
    case TVideoPath::RGBA: {
      TPixelImage* plane = image.LockPlane(0);
      if (!plane) return false;
      for (int y = 0; y < h; ++y) std::memcpy(plane->ScanLine(y), canvas.ScanLine(y), size_t(w) * 4);
      image.UnlockPlane(0);
      return true;
    }
    case TVideoPath::Greyscale: {
      TPixelImage* plane = image.LockPlane(0);
      if (!plane) return false;
      const auto& grey = GreyTable();
      for (int y = 0; y < h; ++y) {
        const uint8_t* from = canvas.ScanLine(y);
        auto* to = reinterpret_cast<uint16_t*>(plane->ScanLine(y));
        for (int x = 0; x < w; ++x) {
          const uint8_t* p = from + size_t(x) * 4;
          // The weights add up to 256, so the shift yields 0 to 255: white (255, 255, 255) gives
          // index 255, which the grey table turns into its video-range 5-6-5 grey.
          to[x] = grey[size_t((p[2] * 77 + p[1] * 150 + p[0] * 29) >> 8)];
        }
      }
      image.UnlockPlane(0);
      return true;
    }
    case TVideoPath::Planes: {
      // Video-range BT.601, chroma from the top-left pixel of each 2 x 2.
      TPixelImage* planes[3] = {image.LockPlane(0), image.LockPlane(1), image.LockPlane(2)};
      const bool ok = planes[0] && planes[1] && planes[2];
      if (ok)
        for (int y = 0; y < h; ++y) {
          const uint8_t* from = canvas.ScanLine(y);
          uint8_t* luma = planes[0]->ScanLine(y);
          for (int x = 0; x < w; ++x) {
            const uint8_t* p = from + size_t(x) * 4;
            const int r = p[2], g = p[1], b = p[0];
            // Fixed-point video-range luma: white gives ((220 * 255 + 128) >> 8) + 16 = 219 + 16 =
            // 235, black gives 16.
            luma[x] = Clamp8(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
            // Chroma is written only at even x and y, and only inside the chroma planes' own size.
            if ((x & 1) || (y & 1) || x / 2 >= planes[1]->Width() || y / 2 >= planes[1]->Height()) continue;
            planes[1]->ScanLine(y / 2)[x / 2] = Clamp8(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
            planes[2]->ScanLine(y / 2)[x / 2] = Clamp8(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
          }
        }
      // Each plane that was locked is unlocked, even when another failed; the call then reports
      // false.
      for (int i = 0; i < 3; ++i)
        if (planes[i]) image.UnlockPlane(i);
      return ok;
    }
  }
  // A path not handled above gives false.
  return false;
}

bool TGifVideoSource::GetFrame24(int32_t index, TPixelImage& bitmap) {
  // Only bitmaps of four bytes a pixel are written.
  if (BytesPerPixel(bitmap.Format()) != 4) return false;
  const TPixelImage& canvas = animator_->Compose(timing_.GifFrameAt(index));
  const int w = std::min(canvas.Width(), bitmap.Width()), h = std::min(canvas.Height(), bitmap.Height());
  for (int y = 0; y < h; ++y) std::memcpy(bitmap.ScanLine(y), canvas.ScanLine(y), size_t(w) * 4);
  return true;
}

}  // namespace zol

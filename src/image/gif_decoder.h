// The first frame of a GIF file through giflib, on a canvas of the file's
// screen size. Every call has its own decoder, so calls may run on any
// threads at once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/ref.h"
#include "render/pixel_image.h"

namespace zol {

struct TGifInfo {
  int width = 0;  // the logical screen
  int height = 0;
  bool alpha = false;  // the first frame has a transparent colour or leaves part of the screen bare
};

// DATA's screen and first frame description; none when giflib refuses it
// or it has no frame.
std::optional<TGifInfo> ReadGifInfo(std::span<const uint8_t> data);

// The first frame drawn on a transparent canvas, kARGB32 when INFO.alpha
// else kRGB32. PROGRESS (may be empty) gets the fraction after each row;
// false stops. Rows of a file cut short stay transparent; none when not one
// row decodes.
TRef<TPixelImage> DecodeGifFirstFrame(std::span<const uint8_t> data, const TGifInfo& info,
                                      const std::function<bool(double)>& progress);

// One frame of an animated GIF as its file describes it.
struct TGifFrameRecord {
  int left = 0, top = 0, width = 0, height = 0;  // on the logical screen
  int delay = 0;         // hundredths of a second, as stored
  int disposal = 0;      // 0/1 keep, 2 restore the background, 3 restore the previous picture
  int transparent = -1;  // colour index, -1 for none
  size_t position = 0;   // where the frame's first record starts in the file
};

// The frame table of a GIF file.
struct TGifAnimation {
  int width = 0, height = 0;  // the logical screen
  // The "NETSCAPE2.0" loop count: -1 when the file has none, 0 endless.
  int loopCount = -1;
  std::vector<TGifFrameRecord> frames;
};

// Frames of a GIF file beyond this are not read (the table stays usable).
constexpr size_t kMaxGifFrames = 100000;

// DATA's screen and frame table; none, with ERROR, when giflib refuses the
// file or it has no frame. A file cut short keeps the frames read whole.
std::optional<TGifAnimation> ReadGifAnimation(std::span<const uint8_t> data, std::string* error = nullptr);

// Draws frame RECORD of DATA onto CANVAS (kARGB32, the screen's size):
// its pixels other than the transparent one, clipped to the canvas. Rows a
// damaged frame lacks stay as they were; false when not one row decodes.
bool DrawGifFrame(std::span<const uint8_t> data, const TGifFrameRecord& record, TPixelImage& canvas);

}  // namespace zol

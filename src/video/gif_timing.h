// The clock of an animated GIF as a frame source: delays in hundredths (0
// shows for 50 ms), the frame rate of its shortest stated delay, the
// passes its loop count asks for, and which GIF frame frame n of that rate
// shows. Plain values; any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "image/gif_decoder.h"

namespace zol {

struct TGifTiming {
  static constexpr int32_t kEndlessFrames = 1000000;

  std::vector<double> delays;  // ms per GIF frame
  double fps = 20;
  double total = 0;  // ms of one pass
  int passes = 1;    // 0: endless
  int32_t frameCount = 1;

  static TGifTiming Of(const TGifAnimation& animation);
  // The GIF frame frame INDEX of the source shows.
  int GifFrameAt(int64_t index) const;
};

}  // namespace zol

#include "video/gif_timing.h"

#include <algorithm>
#include <cmath>

namespace zol {

TGifTiming TGifTiming::Of(const TGifAnimation& animation) {
  TGifTiming t;
  double shortest = 0;
  for (const TGifFrameRecord& frame : animation.frames) {
    const double ms = frame.delay > 0 ? frame.delay * 10.0 : 50.0;
    t.delays.push_back(ms);
    t.total += ms;
    // A delay of 0 ("as fast as you can") does not set the rate.
    if (frame.delay > 0 && (shortest == 0 || ms < shortest)) shortest = ms;
  }
  if (shortest <= 0) shortest = 50;
  t.fps = 1000.0 / shortest;
  if (animation.loopCount == 0) {
    t.passes = 0;
    t.frameCount = kEndlessFrames;
  } else {
    // The frame count covers every pass the loop count asks for, so that
    // the later passes are reached at all.
    t.passes = std::max(animation.loopCount, 1);
    const double frames = std::round(t.total * t.passes / shortest);
    t.frameCount = int32_t(std::clamp(frames, 1.0, double(kEndlessFrames)));
  }
  return t;
}

int TGifTiming::GifFrameAt(int64_t index) const {
  if (delays.empty()) return 0;
  const int last = int(delays.size()) - 1;
  const double time = std::max<double>(double(index), 0) * 1000.0 / fps;
  if (passes > 0 && time >= total * passes) return last;
  const double within = std::fmod(time, total);
  double end = 0;
  for (int i = 0; i <= last; ++i) {
    end += delays[size_t(i)];
    if (within < end - 1e-6) return i;
  }
  return last;
}

}  // namespace zol

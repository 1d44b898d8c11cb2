// TGifAnimator: the pictures of an animated GIF as they are shown: frame n
// is drawn over what frame n-1 left after its disposal (2 clears its
// rectangle, 3 restores what was there before it). Every tenth frame is a
// key frame whose starting canvas is kept (within a memory budget), so a
// frame is composed from the key frame before it rather than from the
// first frame. One user thread at a time.
#pragma once

#include <map>

#include "image/gif_decoder.h"
#include "image/picture_bytes.h"

namespace zol {

class TGifAnimator {
 public:
  static constexpr int kKeyFrameStep = 10;
  // Memory the kept key-frame canvases may take.
  static constexpr size_t kKeyFrameBudget = size_t(64) << 20;

  TGifAnimator(TPictureBytes bytes, TGifAnimation animation);

  const TGifAnimation& Animation() const { return animation_; }
  int FrameCount() const { return int(animation_.frames.size()); }
  // The screen after frame INDEX (clamped to the frames there are), kARGB32
  // with transparent where nothing was drawn. Frames that fail to decode
  // leave the canvas as it was.
  const TPixelImage& Compose(int index);
  // Frames drawn since the animator was made (tests).
  int FramesDrawn() const { return drawn_; }

 private:
  void Reset();
  // Takes the canvas showing frame CURRENT_ to frame CURRENT_ + 1.
  void Advance();

  const TPictureBytes bytes_;
  const TGifAnimation animation_;
  TRef<TPixelImage> canvas_;
  TRef<TPixelImage> saved_;  // the canvas before the current frame (disposal 3)
  int current_ = -1;         // the frame the canvas shows; -1 blank
  // Key frame -> the canvas it is drawn onto.
  std::map<int, TRef<TPixelImage>> keys_;
  size_t keyBytes_ = 0;
  int drawn_ = 0;
};

}  // namespace zol

// TGifVideoSource: the frames of an animated GIF as a video clip: the
// frame table read by the GIF reader, the clock of its delays and loop
// count, and each frame composed with its predecessors' disposals. The
// frames arrive as RGBA. Owned by one extractor; its worker makes every call.
#pragma once

#include <memory>
#include <string>

#include "foundation/stream.h"
#include "image/gif_animator.h"
#include "video/frame_source.h"
#include "video/gif_timing.h"

namespace zol {

class TGifVideoSource : public TFrameSource {
 public:
  // None (logged) when STREAM holds no GIF the reader takes.
  static TRef<TGifVideoSource> Open(TStream& stream, const std::string& name);

  bool GetFrame(int32_t index, TVideoImage& image) override;
  bool GetFrame24(int32_t index, TPixelImage& bitmap) override;

  const TGifTiming& Timing() const { return timing_; }
  const TGifAnimator& Animator() const { return *animator_; }

 private:
  TGifVideoSource(TPictureBytes bytes, TGifAnimation animation);
  template <class T, class... Args>
  friend TRef<T> MakeRef(Args&&... args);

  std::unique_ptr<TGifAnimator> animator_;
  TGifTiming timing_;
};

}  // namespace zol

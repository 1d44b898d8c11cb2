// TYUVImage: a video image in memory (the frame of a GetFrame24, the
// extractor's tests and benchmarks): planes in system memory, with a lock
// around writing them. Any thread.
#pragma once

#include <array>
#include <mutex>

#include "video/video_image.h"

namespace zol {

class TYUVImage : public TVideoImage {
 public:
  TYUVImage(int width, int height, TVideoPath path);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  TVideoPath Path() const override { return path_; }
  TPixelImage* LockPlane(int plane) override;
  void UnlockPlane(int plane) override;
  // Reading after the writer unlocked (tests, benchmarks).
  const TPixelImage* Plane(int plane) const;
  int Writes() const { return writes_; }

 private:
  const int width_, height_;
  const TVideoPath path_;
  std::recursive_mutex lock_;  // held from LockPlane to UnlockPlane (planes may be locked together)
  std::array<TRef<TPixelImage>, 3> planes_;
  int writes_ = 0;
};

}  // namespace zol

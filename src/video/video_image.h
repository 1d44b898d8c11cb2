// TVideoImage: what a frame source writes a decoded frame into: Y, U and V
// planes (4:2:0), or one 32-bit RGBA plane, or one 5-6-5 grey plane. The
// drawer's frames (TDrawerVideoImage) and memory images (TYUVImage) both
// are. Written by the extractor's worker between LockPlane and UnlockPlane;
// the image guards its own planes.
#pragma once

#include "foundation/ref.h"
#include "render/drawer/t3d_yuv.h"
#include "render/pixel_image.h"

namespace zol {

class TVideoImage : public TRefObject {
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual TVideoPath Path() const = 0;
  // The plane to write (its PlaneSize part); none for a plane the image
  // does not have.
  virtual TPixelImage* LockPlane(int plane) = 0;
  virtual void UnlockPlane(int plane) = 0;

  int PlaneCount() const { return Path() == TVideoPath::Planes ? 3 : 1; }
  // Y (and RGBA, grey): the frame; U and V: half of it, rounded down.
  TSize PlaneSize(int plane) const;
};

// A drawer's video frame as an image to write into.
class TDrawerVideoImage : public TVideoImage {
 public:
  explicit TDrawerVideoImage(TRef<T3DYUV> frame) : frame_(std::move(frame)) {}
  int Width() const override { return frame_->Width(); }
  int Height() const override { return frame_->Height(); }
  TVideoPath Path() const override { return frame_->Path(); }
  TPixelImage* LockPlane(int plane) override { return frame_->LockPlane(plane); }
  void UnlockPlane(int plane) override { frame_->UnlockPlane(plane); }
  T3DYUV& Frame() const { return *frame_; }

 private:
  TRef<T3DYUV> frame_;
};

}  // namespace zol

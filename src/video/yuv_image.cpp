/*
 * Allocates every plane when the image is built and hands them out under one recursive lock, which
 * LockPlane takes and UnlockPlane releases after counting a write.
 */
#include "video/yuv_image.h"

#include <algorithm>

namespace zol {

TYUVImage::TYUVImage(int width, int height, TVideoPath path)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), path_(path) {
  // The Planes path gets 8-bit gray planes, RGBA gets ARGB32 and any other path RGB565; a width or
  // height below 1 has already been raised to 1.
  const TPixelFormat format = path_ == TVideoPath::Planes ? TPixelFormat::kGray8
                              : path_ == TVideoPath::RGBA ? TPixelFormat::kARGB32
                                                          : TPixelFormat::kRGB565;
  for (int i = 0; i < PlaneCount(); ++i) {
    const TSize size = PlaneSize(i);
    planes_[size_t(i)] = MakeRef<TPixelImage>(size.width, size.height, format);
  }
}

TPixelImage* TYUVImage::LockPlane(int plane) {
  if (plane < 0 || plane >= PlaneCount()) return nullptr;
  lock_.lock();
  return planes_[size_t(plane)].get();
}

void TYUVImage::UnlockPlane(int plane) {
  if (plane < 0 || plane >= PlaneCount()) return;
  ++writes_;
  lock_.unlock();
}

const TPixelImage* TYUVImage::Plane(int plane) const {
  return plane >= 0 && plane < PlaneCount() ? planes_[size_t(plane)].get() : nullptr;
}

}  // namespace zol

/*
 * Sizes a plane: plane 0 the full frame, chroma half each side, at least one.
 */
#include "video/video_image.h"

#include <algorithm>

namespace zol {

TSize TVideoImage::PlaneSize(int plane) const {
  if (plane < 0 || plane >= PlaneCount()) return {};
  if (plane == 0) return {Width(), Height()};
  return {std::max(1, Width() / 2), std::max(1, Height() / 2)};
}

}  // namespace zol

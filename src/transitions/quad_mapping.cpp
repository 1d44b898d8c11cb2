/*
 * Maps capture points by blending along the quad's top and bottom edges and then between them, and
 * works out the quad's unit normal once in the constructor.
 */
#include "transitions/quad_mapping.h"

#include <cmath>

namespace zol {

TQuadMapping::TQuadMapping(const TRectF& source, const std::array<TPoint3F, 4>& corners, uint32_t colour)
    : source_(source), corners_(corners), colour_(colour) {
  // The side that faces the viewer (negative z).
  const TPoint3F u = corners[1] - corners[0], v = corners[3] - corners[0];
  TPoint3F n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  // A quad with no area, such as one turned fully edge-on, gets the normal (0, 0, -1); any other
  // normal is turned to the negative-z side.
  n = length > 0 ? n * (1 / length) : TPoint3F{0, 0, -1};
  normal_ = n.z > 0 ? n * -1 : n;
}

TMappedPoint TQuadMapping::Map(float x, float y) const {
  const float w = source_.Width(), h = source_.Height();
  // A source with zero width or height maps to its left or top edge instead of dividing by zero; s
  // and t of 0.5 give the blend of all four corners.
  const float s = w != 0 ? (x - source_.left) / w : 0;
  const float t = h != 0 ? (y - source_.top) / h : 0;
  const TPoint3F top = corners_[0] + (corners_[1] - corners_[0]) * s;
  const TPoint3F bottom = corners_[3] + (corners_[2] - corners_[3]) * s;
  return {top + (bottom - top) * t, colour_, normal_};
}

}  // namespace zol

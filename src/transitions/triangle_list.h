// Appending shapes to a list of emitted triangles: a triangle, and a
// quadrilateral given corner by corner around its outline (split along the
// chosen diagonal). Free functions; any thread.
#pragma once

#include <vector>

#include "transitions/eff_vertex.h"

namespace zol {

inline void AppendTriangle(std::vector<TEffVertex>& out, const TEffVertex& a, const TEffVertex& b,
                           const TEffVertex& c) {
  out.push_back(a);
  out.push_back(b);
  out.push_back(c);
}

// A, B, C, D around the outline; split along A-C, or along B-D when FLIP.
inline void AppendQuad(std::vector<TEffVertex>& out, const TEffVertex& a, const TEffVertex& b,
                       const TEffVertex& c, const TEffVertex& d, bool flip = false) {
  if (flip) {
    AppendTriangle(out, a, b, d);
    AppendTriangle(out, b, c, d);
  } else {
    AppendTriangle(out, a, b, c);
    AppendTriangle(out, a, c, d);
  }
}

// The axis-aligned rectangle (LEFT, TOP) - (RIGHT, BOTTOM), one alpha.
inline void AppendRect(std::vector<TEffVertex>& out, float left, float top, float right, float bottom,
                       float alpha) {
  AppendQuad(out, {left, top, alpha}, {right, top, alpha}, {right, bottom, alpha}, {left, bottom, alpha});
}

}  // namespace zol

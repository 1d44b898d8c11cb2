// How a tile draws the triangles of one Begin ... End: the captured picture
// modulated by the mapped colour, or the mapped colour alone; lit or not.
// Plain values.
#pragma once

#include <cstdint>

namespace zol {

enum class TTileMode : uint8_t {
  Picture = 0,  // the capture, times the vertex colour and alpha
  Solid = 1,    // the vertex colour and alpha alone (the back of a curled page)
};

}  // namespace zol

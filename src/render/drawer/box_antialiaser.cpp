#include "render/drawer/box_antialiaser.h"

#include "render/screen_3d.h"

namespace zol {

void TBoxAntialiaser::Draw(T3DScreen& screen, const TPoint3F& origin, const TPoint3F& xAxis,
                           const TPoint3F& yAxis, const uint32_t colours[4], int edgeFlags) {
  // The screen's feathered grid without textures: the outer ring takes each
  // corner's colour at alpha 0.
  screen.DrawFeatheredGrid(nullptr, 0, edgeFlags & 15, colours, nullptr, xAxis, yAxis, {0, 0}, origin);
  ++drawn_;
}

}  // namespace zol

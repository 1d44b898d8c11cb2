// TBoxShadowPainter: the drop shadows of boxes: a rectangle silhouette with
// the box's fill and alphas, blurred. The module that generates shadow
// pictures installs one at start-up; boxes call it when they are prepared
// for a drawer, released from it, and before drawing themselves. Without one
// boxes cast no shadow. Called on the threads that prepare and draw boxes,
// one at a time per box.
#pragma once

#include <memory>

#include "model/kinds/image_shadow_painter.h"
#include "render/device_drawer.h"

namespace zol {

class TZolBox;

class TBoxShadowPainter {
 public:
  virtual ~TBoxShadowPainter() = default;
  virtual void Prepare(TZolBox& /*box*/, TDeviceDrawer& /*drawer*/) {}
  virtual void Release(TZolBox& /*box*/, TDeviceDrawer& /*drawer*/) {}
  // DRAW's view offset is (0, 0): the placement's origin is the box's top-left corner.
  virtual void Draw(TZolBox& box, TDeviceDrawer& drawer, const TShadowDraw& draw) = 0;
};

// Installs PAINTER (none: no box shadows) and returns the one it replaces.
std::shared_ptr<TBoxShadowPainter> SetBoxShadowPainter(std::shared_ptr<TBoxShadowPainter> painter);
std::shared_ptr<TBoxShadowPainter> BoxShadowPainter();

}  // namespace zol

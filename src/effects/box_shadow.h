// TBoxShadow: the drop shadows of boxes. A box's silhouette is a rectangle
// with the box's fill and alphas, normalised to about 40 000 pixels, so
// boxes of one shape share one "Shadow: " picture whatever their size; it
// is stretched over the box when drawn. The shadow is described anew when
// the box is prepared and at every draw, and fetched again only when the
// description changes. Installed through SetBoxShadowPainter; called on the
// threads that prepare and draw a box, one at a time per box.
#pragma once

#include "effects/shadow_params.h"
#include "model/kinds/box_shadow_painter.h"

namespace zol {

class TShadow;

// The normalised rectangle shadow of BOX as it stands now.
TShadowParams DescribeBoxShadow(TZolBox& box);

class TBoxShadow : public TBoxShadowPainter {
 public:
  void Prepare(TZolBox& box, TDeviceDrawer& drawer) override;
  void Release(TZolBox& box, TDeviceDrawer& drawer) override;
  void Draw(TZolBox& box, TDeviceDrawer& drawer, const TShadowDraw& draw) override;

 private:
  // BOX's shadow, made or kept; none when it cannot be had.
  TShadow* Update(TZolBox& box);
};

}  // namespace zol

// TZolMaskStencil: the mask of a viewport ("MaskStencil"): what it and its
// children draw decides, by brightness, how much of the viewport's content
// shows. It takes its viewport's content size and lets clicks through.
// Drawn only through its viewport's masked drawing. Owned and threaded like
// any TZolObject.
#pragma once

#include "model/objects/zol_object.h"

namespace zol {

class TZolMaskStencil : public TZolObject {
 public:
  using TZolObject::TZolObject;

  void SetDefaults() override { commonDefaults_.transpForClick = true; }
  void ReadParams(TZolObjectProps& node) override;
  // Takes the parent's content size first.
  bool UpdateGeometry(bool recurse) override;
};

}  // namespace zol

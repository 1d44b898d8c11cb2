// TZolMaskContent: what a viewport shows through its mask ("MaskContent"):
// its children, or the host's shared content picture when it has none. It
// takes its viewport's content size and lets clicks through. Drawn only
// through its viewport's masked drawing. Owned and threaded like any
// TZolObject.
#pragma once

#include "model/objects/zol_object.h"

namespace zol {

class TZolMaskContent : public TZolObject {
 public:
  using TZolObject::TZolObject;

  void SetDefaults() override { commonDefaults_.transpForClick = true; }
  void ReadParams(TZolObjectProps& node) override;
  // Takes the parent's content size first.
  bool UpdateGeometry(bool recurse) override;
};

}  // namespace zol

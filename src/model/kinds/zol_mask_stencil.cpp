/*
 * Matches its content size to the parent's before the common parameters are read and again before
 * each geometry update.
 */
#include "model/kinds/zol_mask_stencil.h"

namespace zol {

void TZolMaskStencil::ReadParams(TZolObjectProps& node) {
  SetContentSize(GetParentSize());
  TZolObject::ReadParams(node);
}

bool TZolMaskStencil::UpdateGeometry(bool recurse) {
  SetContentSize(GetParentSize());
  return TZolObject::UpdateGeometry(recurse);
}

}  // namespace zol

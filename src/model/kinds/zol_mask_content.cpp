/*
 * Keeps the content size equal to the parent's, set both before the common parameters are read and
 * before every geometry update.
 */
#include "model/kinds/zol_mask_content.h"

namespace zol {

void TZolMaskContent::ReadParams(TZolObjectProps& node) {
  SetContentSize(GetParentSize());
  TZolObject::ReadParams(node);
}

bool TZolMaskContent::UpdateGeometry(bool recurse) {
  SetContentSize(GetParentSize());
  return TZolObject::UpdateGeometry(recurse);
}

}  // namespace zol

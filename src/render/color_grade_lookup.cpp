/*
 * Makes the lookup texture on first use, and again for another screen, then returns its device
 * texture.
 */
#include "render/color_grade_lookup.h"

#include "render/base_texture.h"

namespace zol {

TRef<TBaseTexture> TColorGradeLookup::DeviceTexture(T3DScreen& screen) {
  if (!texture_ || texture_->Screen() != &screen)
    texture_ = MakeRef<TCustomColorGradeTexture>(screen, mode_, source_, filters_);
  return texture_->GetTexture();
}

}  // namespace zol

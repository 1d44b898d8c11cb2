/*
 * A custom texture for drawing into, with its kind and premultiplied alpha chosen by the alpha
 * setting. It keeps touched_, the bounding box of the areas drawn.
 */
#include "render/render_target_texture.h"

#include <algorithm>

namespace zol {

TRenderTargetTexture::TRenderTargetTexture(T3DScreen& screen, TSize size, bool alpha)
    : TCustomTexture(screen), alpha_(alpha) {
  SetKind(alpha ? TTextureKind::TargetARGB : TTextureKind::TargetRGB);
  SetPremultiplied(alpha);
  SetSize(size);
}

void TRenderTargetTexture::Touch(const TRect& rect) {
  if (rect.IsEmpty()) return;
  // The union is a bounding box: {0, 0, 10, 10} and {20, 5, 30, 15} give {0, 0, 30, 15}.
  touched_ = touched_.IsEmpty()
                 ? rect
                 : TRect{std::min(touched_.left, rect.left), std::min(touched_.top, rect.top),
                         std::max(touched_.right, rect.right), std::max(touched_.bottom, rect.bottom)};
}

TRef<T3DTexture> TRenderTargetTexture::GetTexture() {
  const bool fresh = DeviceTexture() == nullptr;
  TRef<T3DTexture> texture = TCustomTexture::GetTexture();
  // A device texture made by this call counts as touched over its whole allocated size.
  if (fresh && texture) touched_ = {0, 0, AllocatedSize().width, AllocatedSize().height};
  return texture;
}

}  // namespace zol

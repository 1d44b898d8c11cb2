#include "render/render_target_texture.h"

namespace zol {

TRenderTargetTexture::TRenderTargetTexture(T3DScreen& screen, TSize size, bool alpha)
    : TCustomTexture(screen), alpha_(alpha) {
  SetKind(alpha ? TTextureKind::TargetARGB : TTextureKind::TargetRGB);
  SetPremultiplied(alpha);
  SetSize(size);
}

}  // namespace zol

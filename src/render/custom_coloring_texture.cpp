/*
 * Holds one device lookup texture until a new one replaces it or its device is lost.
 */
#include "render/custom_coloring_texture.h"

namespace zol {

void TCustomColoringTexture::Adopt(TRef<TBaseTexture> texture) {
  // The old texture's notice is cleared first, so it cannot call back into this object.
  ReleaseDeviceObject();
  texture_ = std::move(texture);
  if (texture_)
    texture_->SetOwnerNotice(TOwnerNotice::To<&TCustomColoringTexture::ReleaseDeviceObject>(this));
}

void TCustomColoringTexture::ReleaseDeviceObject() {
  if (texture_) texture_->SetOwnerNotice({});
  texture_ = nullptr;
}

void TCustomColoringTexture::Dispose() {
  ReleaseDeviceObject();
  TScreenResource::Dispose();
}

}  // namespace zol

/*
 * Presents one mip level of a GL texture as a surface by forwarding each call to the texture's
 * level operation and storing the resulting error as the surface's last error. Calls that touch GL
 * first take a TGLCall on the texture's store, and they fail with Other when the call does not
 * bind or the texture has left its device.
 */
#include "render/gl/gl_surface.h"

#include "render/gl/gl_call.h"

namespace zol {

bool T3DSurfaceGL::ReadInto(TPixelImage& image) {
  TGLCall call(texture_->Store());
  if (!call.Bound() || !texture_->Alive()) return Fail(TDeviceError::Other);
  TDeviceError error = TDeviceError::Ok;
  bool ok = texture_->ReadLevel(level_, image, error);
  SetLastError(error);
  return ok;
}

TSize T3DSurfaceGL::GetSize() {
  return {texture_->LevelWidth(level_), texture_->LevelHeight(level_)};
}

TPixelFormat T3DSurfaceGL::GetPixelFormat() {
  return texture_->Format();
}

TRef<TPixelImage> T3DSurfaceGL::Lock(const TRect* rect, bool readOnly) {
  TGLCall call(texture_->Store());
  if (!call.Bound() || !texture_->Alive()) {
    SetLastError(TDeviceError::Other);
    return nullptr;
  }
  TDeviceError error = TDeviceError::Ok;
  TRef<TPixelImage> image = texture_->LockLevel(level_, rect, readOnly, error);
  SetLastError(error);
  return image;
}

bool T3DSurfaceGL::Unlock(TPixelImage* image) {
  TGLCall call(texture_->Store());
  if (!call.Bound() || !texture_->Alive()) return Fail(TDeviceError::Other);
  TDeviceError error = TDeviceError::Ok;
  bool ok = texture_->UnlockLevel(level_, image, error);
  SetLastError(error);
  return ok;
}

void T3DSurfaceGL::Dispose() {
  // The texture is told before the reference is dropped, so its cached surface pointer never
  // outlives this surface.
  texture_->SurfaceGone(level_);
  texture_ = nullptr;
  T3DSurface::Dispose();
}

}  // namespace zol

/*
 * Keeps a device shader that can be rebuilt from its stored code. The owner notice set on the
 * device shader points back at ReleaseDeviceObject, which drops it, and a later RecreateIfNeeded
 * builds a new one through the screen's usable renderer.
 */
#include "render/screen_shader.h"

#include "render/renderer_3d.h"
#include "render/screen_3d.h"

namespace zol {

TShader::TShader(T3DScreen& screen, std::string code, bool isVertex)
    : TScreenResource(screen), code_(std::move(code)), isVertex_(isVertex) {
  RecreateIfNeeded();
}

void TShader::RecreateIfNeeded() {
  if (shader_ && shader_->LastError() == TDeviceError::Ok) return;
  ReleaseDeviceObject();
  TRef<T3DRenderer> renderer(Screen() ? Screen()->UsableRenderer() : nullptr);
  if (!renderer) return;
  shader_ = renderer->CreateShader(code_, isVertex_);
  if (shader_) shader_->SetOwnerNotice(TOwnerNotice::To<&TShader::ReleaseDeviceObject>(this));
}

void TShader::ReleaseDeviceObject() {
  // Clearing the notice first keeps the dropped device object from calling back into this one.
  if (shader_) shader_->SetOwnerNotice({});
  shader_ = nullptr;
}

void TShader::Dispose() {
  ReleaseDeviceObject();
  TScreenResource::Dispose();
}

}  // namespace zol

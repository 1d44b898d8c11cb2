/*
 * Compiles a caller's GLSL stage, wrapped in the back end's prelude, into a GL shader name, and
 * gives that name back when the device detaches or the shader is disposed. Programs linked with
 * the shader are discarded along with it.
 */
#include "render/gl/gl_shader.h"

#include <epoxy/gl.h>

#include "foundation/log.h"
#include "render/gl/gl_call.h"
#include "render/gl/gl_dev_store.h"
#include "render/gl/gl_pipeline.h"
#include "render/gl/gl_shader_sources.h"

namespace zol {

TRef<T3DShaderGL> T3DShaderGL::Create(TGLDevStore& store, std::string_view body, bool isVertex,
                                      TDeviceError& error) {
  auto shader = MakeRef<T3DShaderGL>(store, isVertex);
  std::string source = isVertex ? CallerVertexShaderSource(body) : CallerFragmentShaderSource(body);
  std::string log;
  if (!CompileGLShader(isVertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, source, shader->shader_, log)) {
    LogText("Shader compile failed: " + log);
    error = TDeviceError::InvalidCall;
    return nullptr;
  }
  error = TDeviceError::Ok;
  return shader;
}

T3DShaderGL::T3DShaderGL(TGLDevStore& store, bool isVertex) : T3DShader(isVertex), store_(&store) {
  store.Register(this);
}

void T3DShaderGL::ReleaseNames() {
  if (!shader_) return;
  // The programs linked with this shader go with it.
  for (TGLName& program : store_->Pipeline().ForgetShader(shader_.Get())) store_->Discard(program);
  store_->Discard(shader_);
}

void T3DShaderGL::DetachFromDevice(bool) {
  ReleaseNames();
  // With the store cleared, Alive reports false and a later Dispose skips both releasing and
  // Unregister.
  store_ = nullptr;
}

void T3DShaderGL::Dispose() {
  {
    // The lock is held only in this inner scope, so it is released before the base Dispose runs.
    TDeviceLockGuard lock(DeviceLock());
    if (store_) {
      ReleaseNames();
      store_->Unregister(this);
      store_ = nullptr;
    }
  }
  T3DShader::Dispose();
}

}  // namespace zol

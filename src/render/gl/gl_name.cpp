/*
 * Deletes a TGLName's object with the GL call that matches its kind, and wraps the GL generators
 * so that each new name carries its kind.
 */
#include "render/gl/gl_name.h"

#include <epoxy/gl.h>

namespace zol {

void TGLName::Reset() {
  // The name is zeroed before the delete, so a second Reset, or a Reset on an empty name, does
  // nothing.
  GLuint n = std::exchange(name_, 0);
  if (!n) return;
  switch (kind_) {
    case TGLObjectKind::Texture:
      glDeleteTextures(1, &n);
      return;
    case TGLObjectKind::Buffer:
      glDeleteBuffers(1, &n);
      return;
    case TGLObjectKind::VertexArray:
      glDeleteVertexArrays(1, &n);
      return;
    case TGLObjectKind::Framebuffer:
      glDeleteFramebuffers(1, &n);
      return;
    case TGLObjectKind::Sampler:
      glDeleteSamplers(1, &n);
      return;
    // Shaders and programs have their own single-name delete calls instead of the counted
    // glDelete* form.
    case TGLObjectKind::Shader:
      glDeleteShader(n);
      return;
    case TGLObjectKind::Program:
      glDeleteProgram(n);
      return;
  }
}

TGLName GenTexture() {
  GLuint n = 0;
  glGenTextures(1, &n);
  return {n, TGLObjectKind::Texture};
}

TGLName GenBuffer() {
  GLuint n = 0;
  glGenBuffers(1, &n);
  return {n, TGLObjectKind::Buffer};
}

TGLName GenVertexArray() {
  GLuint n = 0;
  glGenVertexArrays(1, &n);
  return {n, TGLObjectKind::VertexArray};
}

TGLName GenFramebuffer() {
  GLuint n = 0;
  glGenFramebuffers(1, &n);
  return {n, TGLObjectKind::Framebuffer};
}

TGLName GenSampler() {
  GLuint n = 0;
  glGenSamplers(1, &n);
  return {n, TGLObjectKind::Sampler};
}

// Unlike the Gen* makers, shader and program names come straight from the create call's return
// value; a zero return gives an empty TGLName.
TGLName CreateGLShader(unsigned int stage) {
  return {glCreateShader(stage), TGLObjectKind::Shader};
}

TGLName CreateGLProgram() {
  return {glCreateProgram(), TGLObjectKind::Program};
}

}  // namespace zol

/*
 * Mirrors the GL state the back end last set, so that each setter becomes a no-op when the
 * requested value equals the remembered one. Each setter compares first and counts the outcome
 * through Same as skipped or issued; only on a difference does it call GL and then record the new
 * value. Texture binds switch the active unit through ActiveUnit only when they must. Sampler
 * parameters are compared one by one against what the stage last had. Forget clears remembered
 * names of deleted objects, so an object that later reuses a name is bound again.
 */
#include "render/gl/gl_state_cache.h"

#include <epoxy/gl.h>

#include "render/color.h"

namespace zol {

namespace {
// Vertex attributes: 0 position, 1 diffuse, 2 specular, 3 normal, 4.. 11
// texture coordinates (see the built-in shaders).
constexpr int kAttributes = 12;
}  // namespace

// The member initialisers describe a fresh context: nothing bound, depth range 0 to 1, and
// viewport and scissor set to -1 rectangles so the first real rectangle reaches GL.
TGLStateCache::TGLStateCache() = default;

void TGLStateCache::UseProgram(unsigned int program) {
  // After Forget a deleted program is remembered as ~0u, which no real name matches, so the next
  // UseProgram always reaches GL even with the same name.
  if (Same(program == program_)) return;
  glUseProgram(program);
  program_ = program;
}

void TGLStateCache::BindVertexArray(unsigned int vertexArray) {
  if (Same(vertexArray == vertexArray_)) return;
  glBindVertexArray(vertexArray);
  vertexArray_ = vertexArray;
}

void TGLStateCache::BindArrayBuffer(unsigned int buffer) {
  if (Same(buffer == arrayBuffer_)) return;
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  arrayBuffer_ = buffer;
}

void TGLStateCache::BindDrawFramebuffer(unsigned int framebuffer) {
  if (Same(framebuffer == drawFramebuffer_)) return;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  drawFramebuffer_ = framebuffer;
}

void TGLStateCache::BindReadFramebuffer(unsigned int framebuffer) {
  if (Same(framebuffer == readFramebuffer_)) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  readFramebuffer_ = framebuffer;
}

void TGLStateCache::Viewport(const TRect& rect) {
  if (Same(rect == viewport_)) return;
  glViewport(rect.left, rect.top, rect.Width(), rect.Height());
  viewport_ = rect;
}

void TGLStateCache::DepthRange(float nearZ, float farZ) {
  // Both bounds are compared together because one glDepthRange call sets both.
  if (Same(nearZ == nearZ_ && farZ == farZ_)) return;
  glDepthRange(nearZ, farZ);
  nearZ_ = nearZ, farZ_ = farZ;
}

void TGLStateCache::ActiveUnit(int unit) {
  // Not counted through Same: it only runs as part of a bind that was already counted as issued.
  if (unit == activeUnit_) return;
  glActiveTexture(GL_TEXTURE0 + GLenum(unit));
  activeUnit_ = unit;
}

void TGLStateCache::BindTexture(int unit, unsigned int target, unsigned int texture) {
  // GL_TEXTURE_3D uses its own array and any other target shares texture2D_; UNIT must lie in 0 to
  // kUploadTextureUnit, the arrays' 21 slots. The unit is switched because glBindTexture acts on
  // the active unit.
  unsigned int& bound = (target == GL_TEXTURE_3D ? texture3D_ : texture2D_)[unit];
  if (Same(bound == texture)) return;
  ActiveUnit(unit);
  glBindTexture(target, texture);
  bound = texture;
}

void TGLStateCache::SamplerState(int stage, unsigned int sampler, const TGLSamplerState& s) {
  TGLSamplerState& known = samplers_[stage];
  // A stage never set before sends every parameter, since the sampler object's values are not yet
  // known.
  const bool all = !samplerKnown_[stage];
  if (Same(!all && s == known)) return;
  // Each parameter on its own: a draw usually changes one or two.
  if (all || s.wrapS != known.wrapS) glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, s.wrapS);
  if (all || s.wrapT != known.wrapT) glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, s.wrapT);
  if (all || s.wrapR != known.wrapR) glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, s.wrapR);
  if (all || s.minFilter != known.minFilter) glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, s.minFilter);
  if (all || s.magFilter != known.magFilter) glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, s.magFilter);
  if (all || s.lodBias != known.lodBias) glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, s.lodBias);
  // On a fresh stage anisotropy is sent only when it is not 1, the initial value of a new sampler
  // object. For example, a first call with 1 issues nothing for it, and a later change from 1 to 4
  // sends 4.
  if ((all && s.maxAnisotropy != 1) || (!all && s.maxAnisotropy != known.maxAnisotropy))
    glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, s.maxAnisotropy);
  // The record is kept per stage, not per sampler name, so it only holds while each stage passes
  // the same sampler object.
  known = s;
  samplerKnown_[stage] = true;
}

void TGLStateCache::Blend(const TGLBlendState& state) {
  // Blending is enabled once on first use and never disabled here; the enable is counted as issued
  // directly, without Same.
  if (!blendOn_) {
    glEnable(GL_BLEND);
    blendOn_ = true;
    ++counts_.issued;
  }
  if (Same(state == blend_)) return;
  // Factors and equation are sent separately, so a change to the equation alone issues one call.
  if (state.srcColor != blend_.srcColor || state.dstColor != blend_.dstColor ||
      state.srcAlpha != blend_.srcAlpha || state.dstAlpha != blend_.dstAlpha)
    glBlendFuncSeparate(state.srcColor, state.dstColor, state.srcAlpha, state.dstAlpha);
  if (state.equation != blend_.equation) glBlendEquation(state.equation);
  blend_ = state;
}

void TGLStateCache::Cull(bool on) {
  if (Same(on == cullOn_)) return;
  if (on)
    glEnable(GL_CULL_FACE);
  else
    glDisable(GL_CULL_FACE);
  cullOn_ = on;
}

void TGLStateCache::ScissorTest(bool on) {
  if (Same(on == scissorOn_)) return;
  if (on)
    glEnable(GL_SCISSOR_TEST);
  else
    glDisable(GL_SCISSOR_TEST);
  scissorOn_ = on;
}

void TGLStateCache::ScissorBox(const TRect& rect) {
  if (Same(rect == scissor_)) return;
  glScissor(rect.left, rect.top, rect.Width(), rect.Height());
  scissor_ = rect;
}

void TGLStateCache::ClearColor(uint32_t argb) {
  // Without clearColorKnown_, a first colour of 0 would match the zero-initialised clearColor_ and
  // never reach GL.
  if (Same(clearColorKnown_ && argb == clearColor_)) return;
  glClearColor(ColorRf(argb), ColorGf(argb), ColorBf(argb), ColorAf(argb));
  clearColor_ = argb;
  clearColorKnown_ = true;
}

void TGLStateCache::UnpackRowLength(int pixels) {
  // The cached value starts at 0, GL's default, so a first call with 0 is skipped.
  if (Same(pixels == unpackRowLength_)) return;
  glPixelStorei(GL_UNPACK_ROW_LENGTH, pixels);
  unpackRowLength_ = pixels;
}

void TGLStateCache::PrepareAttributes(uint32_t arrays) {
  // Starts at 1: the vertex lists always give attribute 0, position, an array.
  for (int i = 1; i < kAttributes; ++i) {
    const uint32_t bit = 1u << i;
    // An attribute fed by an array needs no value, and one still holding its documented value
    // needs none again. For example, with ARRAYS 0b11 and nothing set, attributes 2 to 11 get zero
    // (10 calls); repeating the call issues none.
    if ((arrays & bit) || (attributesSet_ & bit)) continue;
    if (i == 1)
      glVertexAttrib4f(1, 1, 1, 1, 1);  // diffuse: opaque white
    else
      glVertexAttrib4f(GLuint(i), 0, 0, 0, 0);
    attributesSet_ |= bit;
    ++counts_.issued;
  }
  // Drawing from an array may leave the attribute's current value undefined.
  attributesSet_ &= ~arrays;
}

void TGLStateCache::Forget(TGLObjectKind kind, unsigned int name) {
  // Name 0 means nothing bound; ignoring it leaves every "unbound" entry as it is.
  if (!name) return;
  switch (kind) {
    case TGLObjectKind::Texture:
      // The texture may be bound on any unit, so every slot of both arrays that holds it is
      // cleared, matching what GL has unbound.
      for (auto& t : texture2D_)
        if (t == name) t = 0;
      for (auto& t : texture3D_)
        if (t == name) t = 0;
      return;
    case TGLObjectKind::Buffer:
      if (arrayBuffer_ == name) arrayBuffer_ = 0;
      return;
    case TGLObjectKind::VertexArray:
      if (vertexArray_ == name) vertexArray_ = 0;
      return;
    case TGLObjectKind::Framebuffer:
      if (drawFramebuffer_ == name) drawFramebuffer_ = 0;
      if (readFramebuffer_ == name) readFramebuffer_ = 0;
      return;
    case TGLObjectKind::Program:
      // A deleted program stays in use until another is: a new program
      // reusing the name must still be bound.
      if (program_ == name) program_ = ~0u;
      return;
    // None of the tracked bindings hold these kinds of name.
    case TGLObjectKind::Sampler:
    case TGLObjectKind::Shader:
      return;
  }
}

}  // namespace zol

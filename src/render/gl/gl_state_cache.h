// TGLStateCache: the state of one GL context as the back end last set it,
// so that a call that would change nothing is skipped: the program, vertex
// array and array buffer, the framebuffers, viewport and depth range, the
// texture bound to each unit, each stage's sampler parameters, blending,
// culling, scissoring, the clear colour, the unpack row length and the
// values of vertex attributes a vertex array lacks. Every back-end change of
// that state goes through here, and deleted objects are forgotten as GL
// unbinds them. Owned by the device holder; used under the device lock with
// its context current.
#pragma once

#include <cstdint>

#include "render/geometry.h"
#include "render/gl/gl_name.h"

namespace zol {

// Texture units: the drawing stages, then the one uploads use.
constexpr int kDrawingUnits = 16;
constexpr int kUploadTextureUnit = 20;

// A sampler object's parameters (GL enums as numbers).
struct TGLSamplerState {
  int wrapS = 0, wrapT = 0, wrapR = 0;
  int minFilter = 0, magFilter = 0;
  float maxAnisotropy = 1;
  float lodBias = 0;
  bool operator==(const TGLSamplerState&) const = default;
};

// Blending: enabled with the colour and alpha factors and one equation.
struct TGLBlendState {
  unsigned int srcColor = 0, dstColor = 0, srcAlpha = 0, dstAlpha = 0;
  unsigned int equation = 0;
  bool operator==(const TGLBlendState&) const = default;
};

// How many state changes reached GL and how many were found redundant.
struct TGLStateCounts {
  int64_t issued = 0;
  int64_t skipped = 0;
};

class TGLStateCache {
 public:
  // The state of a context right after TGLDevStore set it up.
  TGLStateCache();

  void UseProgram(unsigned int program);
  void BindVertexArray(unsigned int vertexArray);
  void BindArrayBuffer(unsigned int buffer);
  void BindDrawFramebuffer(unsigned int framebuffer);
  void BindReadFramebuffer(unsigned int framebuffer);
  void Viewport(const TRect& rect);
  void DepthRange(float nearZ, float farZ);
  // TARGET: GL_TEXTURE_2D or GL_TEXTURE_3D.
  void BindTexture(int unit, unsigned int target, unsigned int texture);
  void SamplerState(int stage, unsigned int sampler, const TGLSamplerState& state);
  void Blend(const TGLBlendState& state);
  void Cull(bool on);
  void ScissorTest(bool on);
  void ScissorBox(const TRect& rect);
  void ClearColor(uint32_t argb);
  void UnpackRowLength(int pixels);
  // Before drawing with a vertex array whose attribute arrays are ARRAYS
  // (bit i: attribute i): gives the attributes it lacks their documented
  // values (diffuse opaque white, everything else zero) where they may have
  // changed, and notes that drawing leaves the array attributes' values
  // undefined.
  void PrepareAttributes(uint32_t arrays);

  // An object was deleted: GL unbinds it from this context, so do we.
  void Forget(TGLObjectKind kind, unsigned int name);

  const TGLStateCounts& Counts() const { return counts_; }

 private:
  bool Same(bool same) {
    ++(same ? counts_.skipped : counts_.issued);
    return same;
  }
  void ActiveUnit(int unit);

  unsigned int program_ = 0;
  unsigned int vertexArray_ = 0;
  unsigned int arrayBuffer_ = 0;
  unsigned int drawFramebuffer_ = 0;
  unsigned int readFramebuffer_ = 0;
  TRect viewport_{-1, -1, -1, -1};  // unknown until first set
  float nearZ_ = 0, farZ_ = 1;
  int activeUnit_ = 0;
  unsigned int texture2D_[kUploadTextureUnit + 1] = {};
  unsigned int texture3D_[kUploadTextureUnit + 1] = {};
  TGLSamplerState samplers_[kDrawingUnits];
  bool samplerKnown_[kDrawingUnits] = {};
  bool blendOn_ = false;
  TGLBlendState blend_;
  bool cullOn_ = false;
  bool scissorOn_ = false;
  TRect scissor_{-1, -1, -1, -1};
  uint32_t clearColor_ = 0;
  bool clearColorKnown_ = false;
  int unpackRowLength_ = 0;
  uint32_t attributesSet_ = 0;  // attributes holding their documented values
  TGLStateCounts counts_;
};

}  // namespace zol

// TGLPipeline: the per-context helpers of the back end: the built-in shaders,
// linked programs for every vertex/fragment pair in use (with the uniform
// values each last received), and one sampler object per stage. Owned by the
// device holder; used under the device lock with its context current.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/gl/gl_name.h"
#include "render/gl/gl_shader_sources.h"
#include "render/gl/gl_state_cache.h"

namespace zol {

// A linked program, the locations of the uniforms the renderer feeds, the
// stamps of the values they hold, and the texture units it samples.
struct TGLProgram {
  TGLName program;
  int transform = -1;
  int pixelShift = -1;
  int pixelConstants = -1;
  int vertexConstants = -1;
  uint64_t transformStamp = 0;
  uint64_t pixelShiftStamp = 0;
  uint64_t pixelConstantsStamp = 0;
  uint64_t vertexConstantsStamp = 0;
  uint32_t units2D = 0;  // bit i: a two-dimensional sampler on unit i
  uint32_t units3D = 0;  // bit i: a three-dimensional sampler on unit i
};

// Which built-in texture-stage combine a draw needs (see
// BuiltinFragmentShaderSource).
struct TStageCombine {
  int stages = 0;
  bool modulateColor = false;
  TStageAlpha alphaModes[8] = {};
  uint32_t Key() const;
};

class TGLPipeline {
 public:
  // Compiles the built-in shaders and makes the samplers; false with ERROR.
  bool Init(std::string& error);
  // The program for a vertex and a fragment shader name (0: the built-in
  // vertex stage, or the built-in combine COMBINE); none when compiling or
  // linking failed (the log says why). A program linked now is made current
  // through CACHE to set its samplers. Pointers stay valid until Generation
  // changes.
  TGLProgram* ProgramFor(unsigned int vertexShader, unsigned int fragmentShader, const TStageCombine& combine,
                         TGLStateCache& cache);
  // Drops the programs that use SHADER (before it is deleted), giving their
  // names to the caller to delete.
  std::vector<TGLName> ForgetShader(unsigned int shader);
  // Counts every change that may invalidate a program pointer.
  uint64_t Generation() const { return generation_; }
  unsigned int Sampler(int stage) const { return samplers_[stage].Get(); }
  // The built-in vertex stage with lighting (gl_lighting.h), compiled on
  // first use; 0 when it does not compile.
  unsigned int BuiltinLitVertex();
  // Gives up every name, for the caller to delete or forget.
  std::vector<TGLName> Release();

 private:
  unsigned int BuiltinFragment(const TStageCombine& combine);

  TGLName builtinVertex_;
  TGLName builtinLitVertex_;
  std::map<uint32_t, TGLName> builtinFragments_;
  std::map<std::pair<unsigned int, unsigned int>, std::unique_ptr<TGLProgram>> programs_;
  TGLName samplers_[kMaxSamplerStages];
  uint64_t generation_ = 0;
};

// Compiles SOURCE for STAGE (a GL shader stage); false with LOG filled.
bool CompileGLShader(unsigned int stage, const std::string& source, TGLName& shader, std::string& log);

}  // namespace zol

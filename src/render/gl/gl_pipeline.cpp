/*
 * Keeps per-context caches of compiled shaders and linked programs. CompileGLShader turns source
 * text into a shader name. Init compiles the built-in vertex stage and the zero-stage fragment
 * combine, and binds one sampler object to each stage unit. ProgramFor maps a vertex/fragment pair
 * to a linked program, compiling any built-in combine a draw needs on demand, and records uniform
 * locations and sampled units. ForgetShader and Release hand names back to the caller and bump the
 * generation, so holders of program pointers fetch them again.
 */
#include "render/gl/gl_pipeline.h"

#include <epoxy/gl.h>

#include "foundation/log.h"
#include "render/gl/gl_lighting.h"

namespace zol {

bool CompileGLShader(unsigned int stage, const std::string& source, TGLName& shader, std::string& log) {
  shader = CreateGLShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader.Get(), 1, &text, nullptr);
  glCompileShader(shader.Get());
  GLint ok = 0;
  glGetShaderiv(shader.Get(), GL_COMPILE_STATUS, &ok);
  if (ok) return true;
  GLint length = 0;
  glGetShaderiv(shader.Get(), GL_INFO_LOG_LENGTH, &length);
  // At least one byte is reserved so that log.data() is writable even when the driver reports an
  // empty log; the reported length counts the terminating null, which ends up inside the string.
  log.assign(size_t(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader.Get(), length, nullptr, log.data());
  // A shader that fails to compile is deleted at once, leaving SHADER empty.
  shader.Reset();
  return false;
}

uint32_t TStageCombine::Key() const {
  // Bits 0-3 hold the stage count, bit 4 the colour modulation, and two bits per stage from bit 5
  // the alpha mode. For example, 2 stages with modulation and modes 1 and 2 give 2 + 16 + (1<<5) +
  // (2<<7) = 306.
  uint32_t key = uint32_t(stages) | (modulateColor ? 16u : 0u);
  for (int i = 0; i < stages; ++i) key |= (uint32_t(alphaModes[i]) & 3u) << (5 + 2 * i);
  return key;
}

bool TGLPipeline::Init(std::string& error) {
  std::string log;
  if (!CompileGLShader(GL_VERTEX_SHADER, BuiltinVertexShaderSource(), builtinVertex_, log) ||
      !BuiltinFragment(TStageCombine{})) {
    error = "built-in shader: " + log;
    return false;
  }
  for (int i = 0; i < kMaxSamplerStages; ++i) {
    samplers_[i] = GenSampler();
    // Each stage's sampler object is bound to the texture unit with the same index, once for the
    // life of the context.
    glBindSampler(GLuint(i), samplers_[i].Get());
  }
  return true;
}

unsigned int TGLPipeline::BuiltinFragment(const TStageCombine& combine) {
  uint32_t key = combine.Key();
  if (auto it = builtinFragments_.find(key); it != builtinFragments_.end()) return it->second.Get();
  TGLName shader;
  std::string log;
  std::string source = BuiltinFragmentShaderSource(combine.stages, combine.modulateColor, combine.alphaModes);
  if (!CompileGLShader(GL_FRAGMENT_SHADER, source, shader, log)) {
    LogText("Built-in shader compile failed: " + log);
    // A failed combine is not cached, so the next draw that needs it compiles it again.
    return 0;
  }
  unsigned int name = shader.Get();
  builtinFragments_.emplace(key, std::move(shader));
  return name;
}

unsigned int TGLPipeline::BuiltinLitVertex() {
  // The lit stage is compiled lazily; after a failed compile the name stays empty, so each later
  // call tries again.
  if (builtinLitVertex_) return builtinLitVertex_.Get();
  std::string log;
  if (!CompileGLShader(GL_VERTEX_SHADER, LitVertexShaderSource(), builtinLitVertex_, log)) {
    LogText("Lit vertex shader compile failed: " + log);
    return 0;
  }
  return builtinLitVertex_.Get();
}

namespace {

// The texture units PROGRAM samples, by sampler dimension, from the
// sampler uniforms bound to stage i ("zol_texI" built in, "sI" a caller's).
void FindSamplerUnits(GLuint program, TGLProgram& p) {
  // Any sampler type other than GL_SAMPLER_3D counts as two-dimensional, and both naming
  // conventions are checked for every stage.
  for (int i = 0; i < kMaxSamplerStages; ++i) {
    std::string n = std::to_string(i);
    for (const std::string& name : {"zol_tex" + n, "s" + n}) {
      const char* text = name.c_str();
      GLuint index = GL_INVALID_INDEX;
      glGetUniformIndices(program, 1, &text, &index);
      if (index == GL_INVALID_INDEX) continue;
      GLint type = 0;
      glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_TYPE, &type);
      if (type == GL_SAMPLER_3D)
        p.units3D |= 1u << i;
      else
        p.units2D |= 1u << i;
      // glUniform1i acts on the current program, which is why ProgramFor makes PROGRAM current
      // before calling this.
      glUniform1i(glGetUniformLocation(program, text), i);
    }
  }
}

}  // namespace

TGLProgram* TGLPipeline::ProgramFor(unsigned int vertexShader, unsigned int fragmentShader,
                                    const TStageCombine& combine, TGLStateCache& cache) {
  // A zero fragment name is first resolved to the built-in combine's shader, so the key never
  // holds 0 as its fragment half; a zero vertex name stays 0 in the key and stands for the
  // built-in vertex stage.
  if (!fragmentShader && !(fragmentShader = BuiltinFragment(combine))) return nullptr;
  auto key = std::make_pair(vertexShader, fragmentShader);
  if (auto it = programs_.find(key); it != programs_.end()) return it->second.get();

  auto p = std::make_unique<TGLProgram>();
  p->program = CreateGLProgram();
  GLuint program = p->program.Get();
  glAttachShader(program, vertexShader ? vertexShader : builtinVertex_.Get());
  glAttachShader(program, fragmentShader);
  glLinkProgram(program);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    // The link log is cut to 1023 characters plus the null.
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    LogText(std::string("Shader link failed: ") + log);
    // A failed link is not cached: its program object is deleted, and a later call with the same
    // pair links again.
    p->program.Reset();
    return nullptr;
  }
  // A location of -1 marks a uniform the program lacks; UseProgram skips those.
  p->transform = glGetUniformLocation(program, "zol_transform");
  p->pixelShift = glGetUniformLocation(program, "zol_pixelShift");
  p->pixelConstants = glGetUniformLocation(program, "c");
  p->vertexConstants = glGetUniformLocation(program, "vc");

  // Samplers are bound to their stages once, with the program current.
  cache.UseProgram(program);
  FindSamplerUnits(program, *p);
  TGLProgram* result = p.get();
  programs_.emplace(key, std::move(p));
  return result;
}

std::vector<TGLName> TGLPipeline::ForgetShader(unsigned int shader) {
  std::vector<TGLName> names;
  for (auto it = programs_.begin(); it != programs_.end();) {
    // Either half of the key may match, since a caller's shader can sit in the vertex or the
    // fragment slot.
    if (it->first.first == shader || it->first.second == shader) {
      names.push_back(std::move(it->second->program));
      it = programs_.erase(it);
      // The generation rises once per dropped program; any rise tells renderers that their cached
      // program pointer may dangle.
      ++generation_;
    } else {
      ++it;
    }
  }
  return names;
}

std::vector<TGLName> TGLPipeline::Release() {
  std::vector<TGLName> names;
  for (auto& [key, program] : programs_) names.push_back(std::move(program->program));
  programs_.clear();
  // Empty names, such as a lit stage never compiled, are pushed too; TGLName::Reset does nothing
  // for them.
  names.push_back(std::move(builtinVertex_));
  names.push_back(std::move(builtinLitVertex_));
  for (auto& [key, shader] : builtinFragments_) names.push_back(std::move(shader));
  builtinFragments_.clear();
  for (auto& s : samplers_) names.push_back(std::move(s));
  ++generation_;
  return names;
}

}  // namespace zol

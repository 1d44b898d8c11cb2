/*
 * Builds the lit vertex stage by splicing a light-factor block into the built-in vertex source,
 * and computes the same factor on the CPU so that both sides agree.
 */
#include "render/gl/gl_lighting.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "foundation/assertion.h"
#include "render/gl/gl_shader_sources.h"

namespace zol {
namespace {

// Where the unlit stage passes the vertex colour on.
constexpr std::string_view kUnlit = "v_diffuse = a_diffuse;";

std::string LitDiffuse() {
  // std::to_string prints the shares with six decimals, so the shader gets literals like 0.300000
  // and 0.700000.
  return "{\n"
         "    float len = length(a_normal);\n"
         "    float lit = len > 1e-6 ? " +
         std::to_string(kAmbientLight) + " + " + std::to_string(1 - kAmbientLight) +
         " * max(-a_normal.z / len, 0.0) : 1.0;\n"
         "    v_diffuse = vec4(a_diffuse.rgb * lit, a_diffuse.a);\n"
         "  }";
}

}  // namespace

float LightFactor(float nx, float ny, float nz) {
  const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
  // The negated test also sends a NaN length to the unlit factor 1. For example, normal (0,0,-2)
  // has length 2 and -nz/length = 1, so the factor is 0.3 + 0.7 = 1; normal (0,0,1) clamps to 0
  // and gets 0.3.
  if (!(length > 1e-6f)) return 1;
  return kAmbientLight + (1 - kAmbientLight) * std::max(-nz / length, 0.0f);
}

std::string LitVertexShaderSource() {
  std::string source = BuiltinVertexShaderSource();
  const size_t at = source.find(kUnlit);
  // The splice needs kUnlit verbatim in the built-in source, and only its first occurrence is
  // replaced.
  ZOL_CHECK(at != std::string::npos, "Built-in vertex stage without its colour output");
  source.replace(at, kUnlit.size(), LitDiffuse());
  return source;
}

}  // namespace zol

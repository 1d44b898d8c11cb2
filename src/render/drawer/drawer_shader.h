// TDrawerShader: the scene drawer's fourteen pixel shaders by name, and the
// code a TShader is made from (a 4-byte length header, then the GLSL body
// embedded at build time). Pure functions; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zol {

enum class TDrawerShader : uint8_t {
  Unsharp,
  VideoMask,
  ColorGrading,
  ColorGradeLinear,
  ColorGradeVideo,
  ColorGradeDeinter,
  ColorGradeChromaKey,
  ColorGradeChromaDeinter,
  Premul,
  Premul2,
  Premul3,
  GaussBlurH7,
  GaussBlurV7,
  GaussMix,
};
constexpr int kDrawerShaderCount = 14;

// "unsharp", "videomask", "color_grading", ...
std::string_view DrawerShaderName(TDrawerShader shader);
// The header and body a TShader takes; empty when the body is missing from
// the build (an internal-check failure in the drawer).
std::string DrawerShaderCode(TDrawerShader shader);

}  // namespace zol

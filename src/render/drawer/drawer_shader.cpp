/*
 * Maps each drawer shader to the name of its embedded source, and builds the bytes a TShader is
 * made from: a four-byte length header followed by that source. DrawerShaderCode looks its source
 * up through DrawerShaderName, so both functions must agree on the enum's order.
 */
#include "render/drawer/drawer_shader.h"

#include "render/shaders/embedded_shaders.h"

namespace zol {

std::string_view DrawerShaderName(TDrawerShader shader) {
  static constexpr std::string_view kNames[kDrawerShaderCount] = {"unsharp",
                                                                  "videomask",
                                                                  "color_grading",
                                                                  "color_grade_linear",
                                                                  "color_grade_video",
                                                                  "color_grade_deinter",
                                                                  "color_grade_chromakey",
                                                                  "color_grade_chroma_deinter",
                                                                  "premul",
                                                                  "premul2",
                                                                  "premul3",
                                                                  "gauss_blur_h7",
                                                                  "gauss_blur_v7",
                                                                  "gauss_mix"};
  const int i = int(shader);
  // Values outside 0..13 give an empty view instead of indexing past the table.
  return i >= 0 && i < kDrawerShaderCount ? kNames[i] : std::string_view();
}

std::string DrawerShaderCode(TDrawerShader shader) {
  const std::string_view body = EmbeddedShaderSource(DrawerShaderName(shader));
  // A missing body gives empty code, which the check in T3DDrawer::CreateShaders rejects.
  if (body.empty()) return {};
  // The header holds the body's length, little-endian.
  const uint32_t n = uint32_t(body.size());
  // For a 300-byte body n is 0x12C, so the header bytes are 0x2C, 0x01, 0x00, 0x00, lowest first.
  std::string code{char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char(n >> 24)};
  code += body;
  return code;
}

}  // namespace zol

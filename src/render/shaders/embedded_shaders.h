// The scene drawer's pixel shaders as the build embedded them: GLSL bodies
// by name ("unsharp", "gauss_blur_h7", ...), read from the .glsl files in
// this folder when the program was built. Constant data; any thread.
#pragma once

#include <span>
#include <string_view>

namespace zol {

struct TEmbeddedShader {
  const char* name;
  const char* source;
};

// Every embedded shader, in the order the build lists them.
std::span<const TEmbeddedShader> EmbeddedShaders();
// The body of the shader called NAME; empty when there is none.
std::string_view EmbeddedShaderSource(std::string_view name);

}  // namespace zol

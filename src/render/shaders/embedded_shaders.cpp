/*
 * Finds an embedded shader body by a linear scan; the first exact name match wins.
 */
#include "render/shaders/embedded_shaders.h"

namespace zol {

std::string_view EmbeddedShaderSource(std::string_view name) {
  for (const TEmbeddedShader& shader : EmbeddedShaders())
    if (name == shader.name) return shader.source;
  return {};
}

}  // namespace zol

// Lighting of the GL back end: draws with the lighting flag have their
// vertex colours lit by one white directional light shining from the viewer
// into the screen (along +z), over an ambient share, from the vertex
// normals. Only a normal's share along z counts, so callers may give normals
// in any space whose z is the viewing direction. A surface facing the viewer
// keeps its colour; one turned away darkens toward the ambient share.
// Vertices without a normal stay unlit. Pure functions; any thread.
#pragma once

#include <string>

namespace zol {

// The share of light every surface gets, facing the light or not.
constexpr float kAmbientLight = 0.3f;

// The factor a vertex colour is multiplied by for a normal (x, y, z); the
// same rule the lit vertex stage applies.
float LightFactor(float nx, float ny, float nz);

// The built-in vertex stage with lighting: the unlit stage whose diffuse
// colour is multiplied by the light factor of the vertex normal.
std::string LitVertexShaderSource();

}  // namespace zol

// Vertex formats and primitive types of vertex lists. A format is composed
// from flags; in device memory its fields follow in the order position,
// diffuse, specular, normal, texture-coordinate pairs, and the stride is their
// sum. Pure functions; any thread.
#pragma once

#include <cstdint>

#include "render/enum_flags.h"

namespace zol {

// The fields a format has besides the position (always there) and the
// texture-coordinate pairs (counted separately).
enum class TVertexFormat : uint32_t {
  Position = 0,
  Diffuse = 1,   // 4-byte ARGB colour
  Normal = 2,    // three floats
  Specular = 4,  // 4-byte ARGB colour
};
constexpr bool IsFlagEnum(TVertexFormat) {
  return true;
}

enum class TPrimitiveType : uint8_t {
  PointList = 0,
  LineList = 1,
  LineStrip = 2,
  TriangleList = 3,
  TriangleStrip = 4,
  TriangleFan = 5,
};

constexpr int kMaxTexCoordSets = 8;

// Byte offsets of each field in a vertex of the format; -1 when absent.
struct TVertexLayout {
  int stride = 0;
  int diffuse = -1;
  int specular = -1;
  int normal = -1;
  int texCoords[kMaxTexCoordSets] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

// Asserts 0 <= TEXSETS <= 8.
TVertexLayout ComposeVertexLayout(TVertexFormat format, int texSets);

// Vertices needed to draw COUNT primitives of TYPE; an unknown type is an
// internal-check failure.
int PrimitiveVertexCount(TPrimitiveType type, int count);

}  // namespace zol

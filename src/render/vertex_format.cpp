/*
 * Computes vertex layouts, placing each present field right after the one before it, and the
 * number of vertices a count of primitives needs.
 */
#include "render/vertex_format.h"

#include "foundation/assertion.h"

namespace zol {

TVertexLayout ComposeVertexLayout(TVertexFormat format, int texSets) {
  ZOL_CHECK(texSets >= 0 && texSets <= kMaxTexCoordSets, "Wrong texture coordinate set count");
  TVertexLayout l;
  int offset = 12;  // position, always
  if (HasFlag(format, TVertexFormat::Diffuse)) l.diffuse = offset, offset += 4;
  if (HasFlag(format, TVertexFormat::Specular)) l.specular = offset, offset += 4;
  if (HasFlag(format, TVertexFormat::Normal)) l.normal = offset, offset += 12;
  // Each texture-coordinate pair takes 8 bytes; for example, Diffuse with two sets gives diffuse
  // 12, pairs at 16 and 24, and stride 32.
  for (int i = 0; i < texSets; ++i) l.texCoords[i] = offset, offset += 8;
  l.stride = offset;
  return l;
}

int PrimitiveVertexCount(TPrimitiveType type, int count) {
  // A zero or negative count needs no vertices, even for strips and fans, which would otherwise
  // add one or two.
  if (count <= 0) return 0;
  switch (type) {
    case TPrimitiveType::PointList:
      return count;
    case TPrimitiveType::LineList:
      return 2 * count;
    case TPrimitiveType::LineStrip:
      return count + 1;
    case TPrimitiveType::TriangleList:
      return 3 * count;
    case TPrimitiveType::TriangleStrip:
    case TPrimitiveType::TriangleFan:
      return count + 2;
  }
  ZOL_CHECK_FAILED("Wrong primitive type");
}

}  // namespace zol

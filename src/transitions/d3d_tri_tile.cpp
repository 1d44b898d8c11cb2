/*
 * Builds a tile that gathers a batch's triangles as vertex records and has its controller draw
 * them when the batch ends. Each vertex record carries the mapped position, a texel offset from
 * the controller's capture origin, the alpha packed above the RGB colour, and the normal. Begin
 * flushes any batch still pending before it switches mode, and the add methods take whole
 * triangles only.
 */
#include "transitions/d3d_tri_tile.h"

#include <algorithm>
#include <cmath>

#include "transitions/d3d_tri_controller.h"

namespace zol {

TD3DTriTile::TD3DTriTile(TD3DTriController& controller, const TRectF& cell)
    : TEffTile(cell), controller_(controller) {}

void TD3DTriTile::Begin(TTileMode mode, bool lit) {
  // Without this, a Begin with no End before it would draw the earlier records with the new mode
  // and lighting.
  if (!records_.empty()) End();
  mode_ = mode;
  lit_ = lit;
}

void TD3DTriTile::Add(const TEffVertex& vertex, const TMappedPoint& mapped) {
  TVertexRecord r;
  r.x = mapped.position.x;
  r.y = mapped.position.y;
  r.z = mapped.position.z;
  const TPointF origin = controller_.CaptureOrigin();
  // The texel coordinate is the capture point relative to the capture origin: vertex (110, 50)
  // with origin (100, 40) gives (10, 10).
  r.uv[0][0] = vertex.x - origin.x;
  r.uv[0][1] = vertex.y - origin.y;
  // A NaN or infinite alpha becomes 0; other values are clamped to 0 .. 255 and rounded, so 127.6
  // becomes 128 and diffuse becomes 0x80RRGGBB.
  const float alpha = std::isfinite(vertex.alpha) ? std::clamp(vertex.alpha, 0.0f, 255.0f) : 0.0f;
  r.diffuse = (uint32_t(std::lround(alpha)) << 24) | (mapped.colour & 0xFFFFFFu);
  r.nx = mapped.normal.x;
  r.ny = mapped.normal.y;
  r.nz = mapped.normal.z;
  records_.push_back(r);
}

void TD3DTriTile::AddTriangles(std::span<const TEffVertex> vertices) {
  // Only whole triangles are kept: 7 vertices give n = 6, and the last vertex is dropped.
  const size_t n = vertices.size() / 3 * 3;
  // Each point is drawn where it lies, at depth 0, with TMappedPoint's default colour and normal.
  for (size_t i = 0; i < n; ++i) Add(vertices[i], {{vertices[i].x, vertices[i].y, 0}});
}

void TD3DTriTile::AddMapped(std::span<const TEffVertex> vertices, const TEffMapping& mapping) {
  const size_t n = vertices.size() / 3 * 3;
  for (size_t i = 0; i < n; ++i) Add(vertices[i], mapping.Map(vertices[i].x, vertices[i].y));
}

void TD3DTriTile::End() {
  // An empty batch makes no draw call.
  if (!records_.empty()) controller_.DrawTriangles(records_, mode_, lit_);
  records_.clear();
}

}  // namespace zol

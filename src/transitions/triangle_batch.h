// TTriangleBatch: draws the triangles of the transition tiles: canvas
// positions with depth, a colour, texel coordinates of the captured picture
// and a normal for lit effects. Unlike the screen's batcher it keeps normals
// and lets the vertex colour modulate the picture, which shaded and lit
// effects need. Its device list is rebuilt after device loss like any
// screen resource. Owned by the tile controller; drawing thread.
#pragma once

#include <span>

#include "foundation/ref.h"
#include "render/custom_texture.h"
#include "render/screen_resource.h"
#include "render/vertex_list_3d.h"
#include "render/vertex_record.h"

namespace zol {

class TTriangleBatch : public TScreenResource {
 public:
  explicit TTriangleBatch(T3DScreen& screen);

  // Draws RECORDS (three per triangle: x, y, z in canvas pixels, uv[0] in
  // texels of TEXTURE, diffuse ARGB, normal in canvas space) over the
  // current target, blending by alpha. Without TEXTURE the vertex colours
  // are drawn alone; LIT lights them from the viewer. The records are
  // converted in place. False when nothing could be drawn.
  bool Draw(std::span<TVertexRecord> records, TCustomTexture* texture, bool lit);

  int Capacity() const { return capacity_; }
  void ReleaseDeviceObject() override;

 protected:
  void Dispose() override;

 private:
  bool EnsureList(int vertices);

  TRef<T3DVertexList> list_;
  int capacity_ = 0;  // vertices
};

}  // namespace zol

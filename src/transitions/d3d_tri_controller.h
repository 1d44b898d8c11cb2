// TD3DTriController: the tile controller of the effect renderer: a grid of
// TD3DTriTiles over the captured picture, the capture texture they sample
// and where its top-left texel lies on the canvas, and the triangle batch
// that draws them. Owned by the effect renderer (TCustomD3DEffecter) and
// handed to a filter's DrawWith; drawing thread.
#pragma once

#include <span>

#include "render/custom_texture.h"
#include "render/screen_3d.h"
#include "render/vertex_record.h"
#include "transitions/eff_controller.h"
#include "transitions/tile_mode.h"
#include "transitions/triangle_batch.h"

namespace zol {

class TD3DTriController : public TEffController {
 public:
  explicit TD3DTriController(T3DScreen& screen);

  // The picture the tiles draw: TEXTURE (none: nothing textured is drawn)
  // whose top-left texel stands at canvas position ORIGIN.
  void SetCapture(TCustomTexture* texture, TPointF origin);
  TCustomTexture* Capture() const { return capture_.get(); }
  TPointF CaptureOrigin() const { return origin_; }

  // Draws a tile's triangles (records in canvas space, uv in capture texels).
  void DrawTriangles(std::span<TVertexRecord> records, TTileMode mode, bool lit);
  // Triangles drawn since the counter was last read (for tests and the
  // benchmark's report).
  int TakeDrawnTriangles() { return std::exchange(drawn_, 0); }

  T3DScreen& Screen() const { return *screen_; }

 protected:
  TRef<TEffTile> MakeTile(const TRectF& cell) override;
  void Dispose() override;

 private:
  TRef<T3DScreen> screen_;
  TRef<TTriangleBatch> batch_;
  TRef<TCustomTexture> capture_;
  TPointF origin_;
  int drawn_ = 0;
};

}  // namespace zol

// TCustomD3DEffecter: the effect renderer transitions draw with. It captures
// slides into render targets (its own pool without alpha, sized to the draw
// rectangle, for the filters; the drawer's full-size pool with alpha for
// custom transitions), widens the captured picture's edges, and draws a
// capture through a filter with its tile controller. Made by the transition
// driver for a drawer on its first frame and owned by that drawer; drawing
// thread, inside the drawer's frame.
#pragma once

#include <optional>

#include "render/drawer/effect_renderer.h"
#include "render/drawer/t3d_drawer.h"
#include "render/render_target_manager.h"
#include "render/screen_view_state.h"
#include "transitions/d3d_tri_controller.h"
#include "transitions/edge_extender.h"

namespace zol {

class TDrawFilter;
class TDrawItem;

class TCustomD3DEffecter : public T3DEffectRenderer {
 public:
  explicit TCustomD3DEffecter(T3DDrawer& drawer);

  // Resizes the own pool to RECT and makes the controller's grid one cell
  // spanning it.
  void SetDrawRect(const TRect& rect) override;
  const TRect& DrawRect() const { return drawRect_; }

  // Draws ITEM into TARGET, whose top-left pixel stands for canvas pixel
  // AREA's top-left: cleared to CLEAR first, drawn exactly as the current
  // target would show it, then widened at its edges (none, one pixel, or in
  // doubling steps for slides). False when the target could not be used.
  bool Capture(TDrawItem& item, TCustomTexture& target, const TRect& area, uint32_t clear,
               std::optional<TEdgeExtender::TWidth> extend);
  // Draws CAPTURE (AREA's pixels, as Capture left them) over the current
  // target through FILTER.
  void DrawCaptured(TDrawFilter& filter, TCustomTexture& capture, const TRect& area);

  T3DDrawer& Drawer() const { return *drawer_; }
  TRenderTargetManager& OwnPool() const { return *ownPool_; }
  TD3DTriController& Controller() const { return *controller_; }
  TEdgeExtender& Extender() const { return *extender_; }

  // The slide captures of the custom transition being drawn (none outside
  // one): the outgoing and the incoming slide.
  TCustomTexture* OutgoingCapture() const { return outgoing_.get(); }
  TCustomTexture* IncomingCapture() const { return incoming_.get(); }
  void SetSlideCaptures(TCustomTexture* outgoing, TCustomTexture* incoming);

  // The camera of VIEW (the current target's) for a target of TARGETSIZE
  // pixels whose top-left pixel is pixel AREA.left, AREA.top of VIEW's
  // viewport: the same canvas lands on the same pixels. Applied to SCREEN.
  static void MirrorCamera(T3DScreen& screen, const TScreenViewState& view, const TRect& area,
                           TSize targetSize);
  // One canvas unit per output pixel, the output's full size.
  static void PixelCamera(T3DScreen& screen);
  // Canvas units per output pixel under VIEW's camera (x, y).
  static TPointF CanvasPerPixel(const T3DScreen& screen, const TScreenViewState& view);

 protected:
  void Dispose() override;

 private:
  T3DDrawer* drawer_;  // the owner
  TRef<TRenderTargetManager> ownPool_;
  TRef<TD3DTriController> controller_;
  TRef<TEdgeExtender> extender_;
  TRef<TCustomTexture> outgoing_;
  TRef<TCustomTexture> incoming_;
  TRect drawRect_;
};

}  // namespace zol

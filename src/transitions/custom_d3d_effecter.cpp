/*
 * Renders transitions by capturing slides into textures and drawing those textures through
 * filters. Capture redirects drawing into a target under a camera that maps the same canvas onto
 * the same pixels, then widens the picture's edges. DrawCaptured switches to a pixel camera and
 * hands the capture to the tile controller for the filter to draw. TTargetScope undoes target
 * pushes and view changes on every exit, exceptions included.
 */
#include "transitions/custom_d3d_effecter.h"

#include <optional>

#include "model/catalog/draw_filter.h"
#include "render/draw_item.h"

namespace zol {
namespace {

// Pops the target pushed for a capture and puts the view back on every way
// out, an item that raised included.
class TTargetScope {
 public:
  // The stack depth is recorded at construction, so the destructor pops back only the targets
  // pushed after it.
  TTargetScope(T3DScreen& screen, const TScreenViewState& view) : screen_(screen), view_(view) {
    depth_ = screen.TargetDepth();
  }
  ~TTargetScope() {
    // Stops once the depth is back or a pop fails, so a failing pop cannot loop forever.
    while (screen_.TargetDepth() > depth_ && screen_.PopTarget()) {
    }
    screen_.RestoreView(view_);
  }
  TTargetScope(const TTargetScope&) = delete;
  TTargetScope& operator=(const TTargetScope&) = delete;

 private:
  T3DScreen& screen_;
  const TScreenViewState& view_;
  size_t depth_;
};

}  // namespace

// The own pool is made without alpha; SetDrawRect sizes it before use.
TCustomD3DEffecter::TCustomD3DEffecter(T3DDrawer& drawer)
    : drawer_(&drawer),
      ownPool_(MakeRef<TRenderTargetManager>(false)),
      controller_(MakeRef<TD3DTriController>(drawer.Screen())),
      extender_(MakeRef<TEdgeExtender>(drawer.Screen())) {}

void TCustomD3DEffecter::SetDrawRect(const TRect& rect) {
  drawRect_ = rect;
  ownPool_->Resize(rect.Size());
  // The controller's grid becomes a single cell covering the whole draw rectangle.
  controller_->SetSingleCell({float(rect.left), float(rect.top), float(rect.right), float(rect.bottom)});
}

void TCustomD3DEffecter::SetSlideCaptures(TCustomTexture* outgoing, TCustomTexture* incoming) {
  // A null pointer clears the slot; otherwise the effecter keeps a reference to each capture.
  outgoing_ = TRef<TCustomTexture>(outgoing);
  incoming_ = TRef<TCustomTexture>(incoming);
}

TPointF TCustomD3DEffecter::CanvasPerPixel(const T3DScreen& screen, const TScreenViewState& view) {
  const TScreenCamera& c = view.camera;
  const float w = float(view.viewport.Width()), h = float(view.viewport.Height());
  // A camera or viewport with no size falls back to one canvas unit per pixel.
  if (!(c.canvasWidth > 0 && c.canvasHeight > 0 && w > 0 && h > 0) || screen.Width() <= 0) return {1, 1};
  // For example, a canvas 1920 wide at scale 1 shown in a 960-pixel viewport gives 2 canvas units
  // per pixel.
  return {c.scaleX * c.canvasWidth / w, c.scaleY * c.canvasHeight / h};
}

void TCustomD3DEffecter::MirrorCamera(T3DScreen& screen, const TScreenViewState& view, const TRect& area,
                                      TSize targetSize) {
  const TScreenCamera& c = view.camera;
  const TRect& vp = view.viewport;
  float W = c.canvasWidth, H = c.canvasHeight;
  float vw = c.scaleX * W, vh = c.scaleY * H, ox = c.offsetX, oy = c.offsetY;
  if (!(W > 0 && H > 0 && vw > 0 && vh > 0) || vp.IsEmpty()) {
    // No camera yet: canvas units are output pixels.
    W = vw = float(screen.Width()), H = vh = float(screen.Height()), ox = oy = 0;
  }
  const float vpW = vp.IsEmpty() ? W : float(vp.Width()), vpH = vp.IsEmpty() ? H : float(vp.Height());
  const float vpLeft = vp.IsEmpty() ? 0 : float(vp.left), vpTop = vp.IsEmpty() ? 0 : float(vp.top);
  // The target shows targetSize pixels' worth of canvas at the viewport's units per pixel, shifted
  // by the area's offset inside the viewport. With vw = 2000 over a 1000-pixel viewport, area.left
  // = 100 and vpLeft = 0, the x offset grows by 200 units.
  screen.SetCamera(H, W, vh * float(targetSize.height) / vpH, vw * float(targetSize.width) / vpW,
                   oy + (float(area.top) - vpTop) * vh / vpH, ox + (float(area.left) - vpLeft) * vw / vpW);
}

void TCustomD3DEffecter::PixelCamera(T3DScreen& screen) {
  const TRect out{0, 0, screen.Width(), screen.Height()};
  if (out.IsEmpty()) return;
  screen.SetViewport(out, 0, 1);
  screen.SetCamera(float(out.Height()), float(out.Width()), float(out.Height()), float(out.Width()), 0, 0);
}

bool TCustomD3DEffecter::Capture(TDrawItem& item, TCustomTexture& target, const TRect& area, uint32_t clear,
                                 std::optional<TEdgeExtender::TWidth> extend) {
  T3DScreen& screen = drawer_->Screen();
  // An empty area fails before any view state is saved or any target is pushed.
  if (area.IsEmpty()) return false;
  TScreenViewState view;
  screen.SaveView(view);
  {
    TTargetScope scope(screen, view);
    // On failure the scope still restores the saved view.
    if (!screen.PushTarget(target, area.left, area.top)) return false;
    screen.ClearAll(clear, false);
    MirrorCamera(screen, view, area, target.AllocatedSize());
    // The drawer's capture item is swapped for ITEM only during the draw and put back on both
    // normal and exceptional exit.
    TDrawItem* before = drawer_->CaptureItem();
    drawer_->SetCaptureItem(&item);
    try {
      drawer_->DrawItem(item);
    } catch (...) {
      drawer_->SetCaptureItem(before);
      throw;
    }
    drawer_->SetCaptureItem(before);
  }
  // Extension runs after the scope has popped the target. Its size is clamped to the texture's
  // allocated size, since the area may be larger.
  if (extend) {
    const TSize size = target.AllocatedSize();
    extender_->Extend(target, {std::min(area.Width(), size.width), std::min(area.Height(), size.height)},
                      *extend);
  }
  return true;
}

void TCustomD3DEffecter::DrawCaptured(TDrawFilter& filter, TCustomTexture& capture, const TRect& area) {
  T3DScreen& screen = drawer_->Screen();
  TScreenViewState view;
  screen.SaveView(view);
  // The scope declared here restores the slides' view once the filter has drawn.
  TTargetScope scope(screen, view);
  // The filters work in output pixels, whatever view the slides use.
  PixelCamera(screen);
  controller_->SetSingleCell({float(area.left), float(area.top), float(area.right), float(area.bottom)});
  controller_->SetCapture(&capture, {float(area.left), float(area.top)});
  filter.DrawWith(*controller_);
  // Drops the controller's reference to the capture once the filter has drawn.
  controller_->SetCapture(nullptr, {});
}

void TCustomD3DEffecter::Dispose() {
  // Releases the held objects, and then the base class disposes itself.
  outgoing_ = incoming_ = nullptr;
  extender_ = nullptr;
  controller_ = nullptr;
  ownPool_ = nullptr;
  drawer_ = nullptr;
  T3DEffectRenderer::Dispose();
}

}  // namespace zol

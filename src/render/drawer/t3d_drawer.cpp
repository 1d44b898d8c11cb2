/*
 * Draws scene items onto a T3DScreen bound to a draw device, adding blur and sharpen effects,
 * coloured boxes and frames, and transitions. Open binds the screen, reads the shader level,
 * builds the shaders and sizes the render target pools. Each frame then runs BeginDraw, the item
 * draws and EndDraw, with retired textures freed at both ends of the frame. Open, Close and
 * Dispose serialize on one lock shared by every drawer; Dispose drops every resource before the
 * screen and then closes the retirement bin.
 */
#include "render/drawer/t3d_drawer.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "foundation/assertion.h"
#include "foundation/log.h"
#include "render/box_params.h"
#include "render/color.h"
#include "render/draw_item.h"
#include "render/drawer/blur_plan.h"
#include "render/drawer/transition_driver.h"
#include "render/engine_3d.h"
#include "render/filter_params.h"
#include "render/renderer_3d.h"

namespace zol {
namespace {

// An item drawn inside a frame of its own only to reach the drawer's
// effects: a top-level item with blur needs a frame around its passes.
class TEffectFrame : public TDrawItem {
 public:
  TEffectFrame(T3DDrawer& drawer, TDrawItem& item) : drawer_(drawer), item_(item) {}
  // Draws the wrapped item through T3DDrawer::DrawItem, so its blur or sharpen is handled from
  // inside this frame.
  void Draw(TDeviceDrawer&) override { drawer_.DrawItem(item_); }
  // Passes AfterDraw on so the wrapped item's own post-draw step still runs.
  void AfterDraw(TDeviceDrawer& drawer) override { item_.AfterDraw(drawer); }

 private:
  T3DDrawer& drawer_;
  TDrawItem& item_;
};

// Colour C with its alpha scaled by OPACITY percent (unchanged from 100 on).
uint32_t WithOpacity(uint32_t c, float opacity) {
  // Opacity is in percent: at 100 or above the colour passes through untouched.
  if (opacity >= 100) return c;
  // Opacity 50 on alpha 200 gives trunc(50 * 200 * 0.01) = 100; a negative opacity gives alpha 0.
  const uint32_t alpha = uint32_t(std::max(0.0, std::trunc(double(opacity) * ColorA(c) * 0.01)));
  return (std::min<uint32_t>(alpha, 255) << 24) | (c & 0x00FFFFFFu);
}

// The per-channel average (each sum shifted right by one).
uint32_t Average(uint32_t a, uint32_t b) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) >> 1) << shift;
  return out;
}

}  // namespace

TCriticalSection& T3DDrawer::DrawerLock() {
  // A function-local static, created on first use and shared by every drawer.
  static TCriticalSection* lock = MakeRef<TCriticalSection>().Detach();
  return *lock;
}

T3DDrawer::T3DDrawer() {
  screen_ = MakeRef<T3DScreen>();
  // One pool at full device size and one at half size, both resized in UpdateDeviceRect.
  fullPool_ = MakeRef<TRenderTargetManager>(true);
  halfPool_ = MakeRef<TRenderTargetManager>(true);
  frames_ = MakeRef<TVideoFrameList>();
  retired_ = MakeRef<TRetiredTextures>();
}

int T3DDrawer::ShaderLevel() const {
  // The device's level capped by shaderLimit_: a device level of 3 with a limit of 2 gives 2.
  return std::min(shaderLevel_, shaderLimit_);
}

void T3DDrawer::SetUploadBudget(int64_t bytesPerFrame) {
  uploadBudget_ = bytesPerFrame;
  // Passed on at once when tiles exist; otherwise the value is only stored.
  if (tiles_) tiles_->SetFrameBudget(bytesPerFrame);
}

void T3DDrawer::CreateShaders() {
  for (int i = 0; i < kDrawerShaderCount; ++i) {
    // Shaders already built are kept, so a repeated Open only fills the gaps.
    if (shaders_[size_t(i)]) continue;
    std::string code = DrawerShaderCode(TDrawerShader(i));
    ZOL_CHECK(!code.empty(),
              "Shader missing from the build: " + std::string(DrawerShaderName(TDrawerShader(i))));
    shaders_[size_t(i)] = MakeRef<TShader>(*screen_, std::move(code), false);
  }
}

void T3DDrawer::UpdateDeviceRect() {
  const TRect out = screen_->OutputRect();
  // Only the output's size matters here; the device rectangle always starts at 0, 0.
  const TRect device{0, 0, out.Width(), out.Height()};
  // The camera is recomputed on every call, centred on the output and set back by its height:
  // 1920x1080 gives (960, 540, -1080).
  camera_ = {float(device.Width()) / 2, float(device.Height()) / 2, -float(device.Height())};
  // The pools and the effect renderer are resized only when the size has really changed.
  if (device == deviceRect_) return;
  deviceRect_ = device;
  fullPool_->Resize({device.Width(), device.Height()});
  // The half-size pool uses integer halves, so a width of 1921 gives 960.
  halfPool_->Resize({device.Width() / 2, device.Height() / 2});
  if (effecter_) effecter_->SetDrawRect(device);
}

void T3DDrawer::RefreshShaderLevel() {
  const T3DRenderer* renderer = screen_->Renderer();
  // The level is re-read only when the screen's renderer changes; levelOf_ holds the renderer it
  // was last read for.
  if (renderer == levelOf_) return;
  levelOf_ = renderer;
  const TRef<T3DEngine> engine = renderer ? Get3DEngine() : nullptr;
  // Without a renderer or an engine the level is 0.
  shaderLevel_ = engine ? engine->ShaderLevel(screen_->AdapterIndex()) : 0;
}

void T3DDrawer::Open(TDrawDevice* device) {
  std::lock_guard lock(DrawerLock());
  // Bind comes first, because the level, the shaders and the rectangle all read from the bound
  // screen.
  screen_->Bind(device);
  RefreshShaderLevel();
  CreateShaders();
  UpdateDeviceRect();
}

void T3DDrawer::Close() {
  std::lock_guard lock(DrawerLock());
  LogText("T3DDrawer.Close");
  shaderStack_.Clear();
  screen_->DropRenderer();
}

bool T3DDrawer::IsReady() {
  return screen_->UsableRenderer() != nullptr;
}

bool T3DDrawer::TestDevice() {
  return screen_->Validate();
}

void T3DDrawer::BeginDraw() {
  // Textures retired on other threads are freed here, on the drawing thread, before the scene
  // begins.
  retired_->Drain();
  screen_->BeginScene();
  RefreshShaderLevel();
  UpdateDeviceRect();
  // The transition driver is asked only once per drawer, even when it returns no effect renderer.
  if (!effecterAsked_) {
    effecterAsked_ = true;
    if (TRef<TTransitionDriver> driver = GetTransitionDriver()) {
      effecter_ = driver->CreateEffectRenderer(*this);
      if (effecter_) effecter_->SetDrawRect(deviceRect_);
    }
  }
  // Every frame starts with an empty stack, no shader and normal blending, whatever the last frame
  // left behind.
  shaderStack_.Clear();
  screen_->SetShader(nullptr);
  screen_->SetBlendMode(TBlendMode::Normal);
  drawRect_ = EffectiveClipRect();
  // With a fixed size set, the draw rectangle is re-centred within this frame's clip rectangle.
  if (fixed_) SetFixedSize(fixedSize_);
  if (tiles_) tiles_->BeginFrame();
}

bool T3DDrawer::EndDraw() {
  const bool ok = screen_->EndScene(!capturedToTexture_);
  // Pictures prepared ahead of use go up after the frame is shown.
  if (tiles_) tiles_->UploadQueued();
  // A second drain frees textures that were retired while the frame was drawn.
  retired_->Drain();
  return ok;
}

void T3DDrawer::SetFixedSize(TSize size) {
  fixedSize_ = size;
  // Both sides must be positive; a zero or negative side turns fixed sizing off.
  fixed_ = size.width > 0 && size.height > 0;
  const TRect clip = EffectiveClipRect();
  // When fixed sizing is off or the size does not fit the clip rectangle, drawRect_ keeps its
  // earlier value.
  if (!fixed_ || size.width > clip.Width() || size.height > clip.Height()) return;
  // A clip of 0..1920 with width 1280 gives left = round((0 + 1920 - 1280) / 2) = 320, so the
  // rectangle spans 320..1600.
  const int left = int(std::lround((double(clip.left) + clip.right - size.width) / 2));
  const int top = int(std::lround((double(clip.top) + clip.bottom - size.height) / 2));
  drawRect_ = {left, top, left + size.width, top + size.height};
}

void T3DDrawer::ClearAll(uint32_t colour, bool withDepth) {
  screen_->ClearAll(colour, withDepth);
}

void T3DDrawer::ClearRect(uint32_t colour, const TRect& rect) {
  screen_->ClearRect(colour, rect);
}

bool T3DDrawer::CaptureInto(TPixelImage& image) {
  // A frame captured into a texture counts as already captured, and IMAGE is left untouched.
  if (capturedToTexture_) return true;
  return screen_->ReadBackBuffer(image);
}

void T3DDrawer::SetView(const TRectF& viewRect, const TSizeF& viewSize, const TPoint3F& camera,
                        bool resetCanvas) {
  TDeviceDrawer::SetView(viewRect, viewSize, camera, resetCanvas);
  // Inside a nested render target (depth over 1) only the base class's view changes; the screen
  // keeps its canvas and camera.
  if (screen_->TargetDepth() > 1) return;
  if (resetCanvas) screen_->SetCanvas({0, 0, screen_->Width(), screen_->Height()}, 0, 1);
  screen_->SetCamera(viewSize.height, viewSize.width, viewRect.Height(), viewRect.Width(), viewRect.top,
                     viewRect.left);
}

bool T3DDrawer::DrawItem(TDrawItem& item) {
  const float blur = item.GetBlur();
  // A negative blur (sharpen) counts only while no sharpen pass runs.
  if (inBlur_ || std::fabs(blur) < float(TBlurPlan::kMinimum) || (blur < 0 && sharpenTarget_))
    return TDeviceDrawer::DrawItem(item);
  // At top level (reentry_ zero) the item is wrapped in a TEffectFrame, whose Draw calls back into
  // this method.
  if (reentry_ == 0) {
    // The effect needs a frame: draw through an item that asks for it again.
    TRef<TEffectFrame> frame = MakeRef<TEffectFrame>(*this, item);
    return TDeviceDrawer::DrawItem(*frame);
  }
  if (!IsReady()) return false;
  const TRectF view = EffectiveViewRect();
  // s converts draw-rectangle pixels to view units: a view 3840 wide over a 1920-pixel rectangle
  // gives 2, and an empty side gives 1.
  const double s = view.Width() > 0 && drawRect_.Width() > 0 ? view.Width() / drawRect_.Width() : 1;
  // Recording clears inBlur_ on every return, so the flag holds only while this item's effect
  // runs; items nested in it then draw plainly.
  struct Recording {
    bool& flag;
    ~Recording() { flag = false; }
  } recording{inBlur_};
  inBlur_ = true;
  if (blur > 0) {
    // The dirty rectangle is reset here, and NoteQuad grows it with each quad the blurred item
    // draws.
    dirty_ = kNoDirty;
    // Blur is in thousandths: 2000 at scale 1 passes a radius of 2.0 to RunBlur.
    RunBlur(item, blur / 1000.0 * s);
    return true;
  }
  BeginSharpen();
  DrawPlain(item);
  // Sharpen is in hundredths: a blur of -50 at scale 1 gives an amount of 0.5.
  EndSharpen(float(-blur / 100.0 * s));
  return true;
}

void T3DDrawer::DrawTransition(TDrawItem* outgoing, TDrawItem* incoming, TFilterParams* params) {
  // Without params or without a driver, only the incoming item is drawn and the outgoing one is
  // left out.
  TRef<TTransitionDriver> driver = params ? GetTransitionDriver() : nullptr;
  if (driver) {
    driver->DrawTransition(*this, outgoing, incoming, *params);
    return;
  }
  if (incoming) DrawItem(*incoming);
}

void T3DDrawer::NoteQuad(const TPoint3F& origin, const TPoint3F& xAxis, const TPoint3F& yAxis) {
  // A mask's stencil only limits what its content covers.
  if (!inBlur_ || insideMaskStencil_ > 0) return;
  const TPoint3F corners[4] = {origin, origin + xAxis, origin + yAxis, origin + xAxis + yAxis};
  const TRect target = screen_->DrawRect();
  const float w = float(target.Width()), h = float(target.Height());
  for (const TPoint3F& corner : corners) {
    TPointF p;
    if (!screen_->CanvasToPixel(corner, p)) {
      // Behind the eye: anything may be covered.
      dirty_ = {0, 0, int(w), int(h)};
      return;
    }
    // Each corner is clamped to the target and then rounded outward: x = -3.5 gives left 0, and x
    // = 10.2 gives right 11.
    dirty_.left = std::min(dirty_.left, int(std::floor(std::clamp(p.x, 0.0f, w))));
    dirty_.top = std::min(dirty_.top, int(std::floor(std::clamp(p.y, 0.0f, h))));
    dirty_.right = std::max(dirty_.right, int(std::ceil(std::clamp(p.x, 0.0f, w))));
    dirty_.bottom = std::max(dirty_.bottom, int(std::ceil(std::clamp(p.y, 0.0f, h))));
  }
}

void T3DDrawer::ColourBox(const TPoint3F& origin, const TPoint3F& xAxis, const TPoint3F& yAxis,
                          const uint32_t colours[4], int edgeFlags) {
  NoteQuad(origin, xAxis, yAxis);
  // Any edge flag sends the quad through the antialiaser, which is made on first use; with flags 0
  // the quad is drawn with hard edges.
  if (edgeFlags != 0) {
    if (!antialiaser_) antialiaser_ = MakeRef<TBoxAntialiaser>();
    antialiaser_->Draw(*screen_, origin, xAxis, yAxis, colours, edgeFlags);
    return;
  }
  screen_->ColourQuad(origin, origin + xAxis, colours, origin + xAxis + yAxis, origin + yAxis);
}

void T3DDrawer::FillQuad(const TPointF& p1, const TPointF& p2, uint32_t colour) {
  if (!IsReady()) return;
  const TPoint3F origin = Shifted({p1.x, p1.y, 0});
  const uint32_t colours[4] = {colour, colour, colour, colour};
  ColourBox(origin, {p2.x - p1.x, 0, 0}, {0, p2.y - p1.y, 0}, colours, 0);
}

void T3DDrawer::DrawBox(const TPoint3F& position, const TPointF& viewOffset, const TBoxParams& params,
                        const TPoint3F& xAxis, const TPoint3F& yAxis) {
  // The negated test also skips a NaN opacity.
  if (!(params.opacity > 0)) return;
  const uint32_t c1 = WithOpacity(params.color1, params.opacity);
  const uint32_t c2 = WithOpacity(params.color2, params.opacity);
  const uint32_t avg = Average(c1, c2);
  // Corner colours by fill, in the order top left, top right, bottom
  // right, bottom left: 0 colour 1, 1 colour 2, 2 their average.
  static constexpr uint8_t kCorners[9][4] = {{0, 2, 1, 2}, {2, 0, 2, 1}, {1, 2, 0, 2},
                                             {2, 1, 2, 0}, {1, 1, 0, 0}, {0, 0, 1, 1},
                                             {0, 1, 1, 0}, {1, 0, 0, 1}, {0, 0, 0, 0}};
  const int fill = int(params.fill);
  // Fill values outside 0..8 fail the check before kCorners is indexed.
  ZOL_CHECK(fill >= 0 && fill <= 8, "Wrong box fill type " + std::to_string(fill));
  const uint32_t choice[3] = {c1, c2, avg};
  const uint8_t* corner = kCorners[fill];
  // For example, fill 4 ({1, 1, 0, 0}) puts colour 2 on both top corners and colour 1 on both
  // bottom ones, a vertical gradient.
  const uint32_t tl = choice[corner[0]], tr = choice[corner[1]], br = choice[corner[2]],
                 bl = choice[corner[3]];
  // The colours are worked out before the readiness test, so the fill check runs even when nothing
  // is drawn.
  if (!IsReady()) return;
  // viewOffset moves the origin back along the box's own axes: an offset of (10, 0) starts the box
  // 10 units before position along xAxis.
  const TPoint3F origin = Shifted(position - xAxis * viewOffset.x - yAxis * viewOffset.y);
  // Reorders from the table's clockwise order to the quad's origin, +x, +y, +x+y order.
  const uint32_t colours[4] = {tl, tr, bl, br};  // origin, +x, +y, +x+y
  // Only the four low edge bits are kept.
  ColourBox(origin, xAxis * params.width, yAxis * params.height, colours, int(params.smoothEdges) & 15);
}

void T3DDrawer::DrawFrame(const TPlacement& placement, const TPointF& offset, bool smoothing, float opacity,
                          uint32_t colour, const TSizeF& size, const TSizeF& borderWidths) {
  const float bx = borderWidths.width, by = borderWidths.height;
  // Both border widths must be positive; otherwise no band is drawn.
  if (!(bx > 0) || !(by > 0)) return;
  TBoxParams band;
  band.fill = TBoxFill::Solid;
  band.color1 = colour;
  band.opacity = opacity;
  if (smoothing)
    band.smoothEdges =
        TBoxEdges(uint8_t(TBoxEdges::Left) | uint8_t(TBoxEdges::Top) | uint8_t(TBoxEdges::Bottom));
  // The side bands own the corners; top and bottom fit between them.
  struct Band {
    float x, y, w, h;
  };
  // A 100x50 frame with borders of 5 gives side bands of 5x50 at x 0 and 95, and top and bottom
  // bands of 90x5 starting at x 5.
  const Band bands[4] = {{0, 0, bx, size.height},
                         {size.width - bx, 0, bx, size.height},
                         {bx, 0, size.width - 2 * bx, by},
                         {bx, size.height - by, size.width - 2 * bx, by}};
  for (const Band& b : bands) {
    // A border wider than half the frame leaves the top and bottom bands with no width, and they
    // are skipped.
    if (!(b.w > 0) || !(b.h > 0)) continue;
    band.width = b.w;
    band.height = b.h;
    // Subtracting each band's position from offset makes DrawBox move the origin forward by that
    // position along the placement axes.
    DrawBox(placement.position, {offset.x - b.x, offset.y - b.y}, band, placement.xAxis, placement.yAxis);
  }
}

void T3DDrawer::Dispose() {
  {
    std::lock_guard lock(DrawerLock());
    // Live video frames keep their planes but lose their textures now.
    frames_->StopAll([](T3DYUV& frame) { frame.Stop(); });
    shaderStack_.Clear();
    // Shaders, targets and other resources are released before screen_, on which they were made.
    for (auto& shader : shaders_) shader = nullptr;
    videoCube_ = nullptr;
    sharpenTarget_ = nullptr;
    effecter_ = nullptr;
    fullPool_ = nullptr;
    halfPool_ = nullptr;
    antialiaser_ = nullptr;
    tiles_ = nullptr;
    // The last drain runs while screen_ still exists, so the pending textures are freed with their
    // screen present.
    retired_->Drain();
    screen_ = nullptr;
    // Stores still on pictures now free what they hand over at once.
    retired_->Close();
  }
  TDeviceDrawer::Dispose();
}

}  // namespace zol

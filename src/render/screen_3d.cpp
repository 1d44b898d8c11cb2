/*
 * Implements the screen that sits between the drawer and a renderer. Bind and BeginScene detect
 * changes in device, window, exclusivity or output rectangle, and reopen the renderer through the
 * engine. DropRenderer forgets the renderer together with the target stack, so it can run at any
 * point, including from the renderer's own owner notice. Every call that changes renderer state
 * first flushes the triangle batcher, keeps a local reference to the renderer and only then calls
 * it. PushTarget, PopTarget and ApplyTopTarget keep the viewport and camera matched to the top of
 * the render-target stack, whose bottom entry is the back buffer. The resource registry has its
 * own lock because resources can be freed on other threads.
 */
#include "render/screen_3d.h"

#include <algorithm>

#include "foundation/assertion.h"
#include "foundation/log.h"
#include "render/custom_texture.h"
#include "render/device_killed_messenger.h"
#include "render/draw_device.h"
#include "render/engine_3d.h"
#include "render/feather_grid.h"
#include "render/render_target_wrapper.h"
#include "render/screen_resource.h"
#include "render/screen_shader.h"
#include "render/texture_3d.h"
#include "render/vertex_buffer.h"

namespace zol {

// The batcher belongs to the screen rather than to any renderer, so it survives renderer drops;
// only Dispose lets it go.
T3DScreen::T3DScreen() {
  batcher_ = MakeRef<TVertexBuffer>(*this);
}

// A windowed device draws into its own rectangle; an exclusive one falls back to that rectangle
// when there is no engine or no adapter information.
TRect T3DScreen::OutputRectFor(TDrawDevice& device) const {
  if (!device.Exclusive()) return device.Rect();
  // Exclusive output covers the monitor the device rectangle overlaps most.
  if (TRef<T3DEngine> engine = Get3DEngine()) {
    TAdapterInfo info;
    if (engine->GetAdapterInfo(info, engine->AdapterForRect(device.Rect()))) return info.monitor;
  }
  return device.Rect();
}

void T3DScreen::Bind(TDrawDevice* device) {
  ZOL_CHECK(device != nullptr, "DrawDevice=nil");
  TRect out = OutputRectFor(*device);
  bool exclusive = device->Exclusive();
  // The output is computed before this test, so an exclusive device whose monitor changed still
  // counts as changed.
  if (device == device_ && exclusive == exclusive_ && out == output_) return;
  // One messenger serves the screen for all devices; it moves between devices' listener lists only
  // when the device itself changes.
  if (!messenger_) messenger_ = MakeRef<TDeviceKilledMessenger>(this);
  if (device != device_) {
    if (device_) device_->RemoveListener(messenger_.get());
    device->AddListener(messenger_);
  }
  // Resources are released on a device change, on an exclusivity change, or whenever either side
  // is exclusive. For example, a windowed device that only moved keeps its resources, while an
  // exclusive one releases them even when only its rectangle changed.
  if (device != device_ || exclusive != exclusive_ || exclusive || exclusive_) ReleaseResources();
  device_ = device;
  exclusive_ = exclusive;
  output_ = out;
  window_ = device->Window();
  OpenRenderer();
}

void T3DScreen::OpenRenderer() {
  // The old renderer always goes first, so any failure below leaves no renderer; BeginScene then
  // tries again on the next frame because UsableRenderer is null.
  DropRenderer();
  if (!device_) {
    LogText("No window to draw");
    return;
  }
  TRef<T3DEngine> engine = Get3DEngine();
  if (!engine) {
    // Asked again every frame: said once, not thousands of times.
    if (!engineMissingLogged_) LogText("Can't init");
    engineMissingLogged_ = true;
    return;
  }
  // Reset here so that the next time the engine is missing, it is logged again.
  engineMissingLogged_ = false;
  adapter_ = engine->AdapterForRect(output_);
  TAdapterInfo info;
  if (!engine->GetAdapterInfo(info, adapter_)) {
    LogText("Can't GetDisplayMode");
    return;
  }
  renderer_ = engine->CreateRenderer(*device_, info);
  // This lets the renderer drop itself from the screen through DropRenderer.
  if (renderer_) renderer_->SetOwnerNotice(TOwnerNotice::To<&T3DScreen::DropRenderer>(this));
}

void T3DScreen::DropRenderer() {
  if (!renderer_) return;
  // renderer_ is emptied before anything else, so a reentrant call through the owner notice
  // returns at once and the handlers raised below see no renderer. The local reference keeps the
  // renderer alive until the function returns.
  TRef<T3DRenderer> renderer = std::move(renderer_);
  renderer->SetOwnerNotice({});
  inScene_ = false;
  // The wrappers hold surfaces of the dropped device; the next BeginScene pushes a fresh back
  // buffer.
  targets_.clear();
  offsetX_ = offsetY_ = 0;
  rendererLost_.Raise(this);
}

void T3DScreen::ReleaseResources() {
  // The loop runs over a snapshot, so resources that are freed while releasing can unregister
  // without meeting a held lock.
  for (auto& r : Resources()) r->ReleaseDeviceObject();
}

bool T3DScreen::BeginScene() {
  if (!device_) return false;
  TRect out = OutputRectFor(*device_);
  if (out != output_ || device_->Window() != window_ || device_->Exclusive() != exclusive_) {
    LogRect("T3DScreen.BeginScene, R= ", out.left, out.top, out.right, out.bottom);
    if (exclusive_ || device_->Exclusive()) ReleaseResources();
    output_ = out;
    window_ = device_->Window();
    exclusive_ = device_->Exclusive();
    OpenRenderer();
  } else if (!UsableRenderer()) {
    OpenRenderer();
  }
  if (!UsableRenderer()) return false;
  // A second BeginScene within a frame starts nothing new.
  if (inScene_) return true;

  for (const TRef<TScreenResource>& r : Resources())
    if (auto* shader = dynamic_cast<TShader*>(r.get())) shader->RecreateIfNeeded();
  if (!UsableRenderer()) return false;  // recreating may have found the device lost
  inScene_ = true;
  // The local reference keeps the renderer alive if any call below drops renderer_.
  TRef<T3DRenderer> renderer = renderer_;
  renderer->SetCullNone(true);
  // Any later grow keeps the limit and only raises the coordinate sets (see DrawTexturedQuad).
  batcher_->Ensure(32, 2);
  if (targets_.empty()) {
    PushBackBuffer();
    if (!targets_.empty()) renderer->SetRenderTarget(targets_.back()->Surface());
    // With canvas and view both equal to the output and no offset, one canvas unit is one pixel.
    SetCamera(float(Height()), float(Width()), float(Height()), float(Width()), 0, 0);
  }
  TRect full{0, 0, Width(), Height()};
  SetViewport(full, 0, 1);
  canvas_ = full;
  bool ok = renderer->BeginFrame();
  // inScene_ is cleared only when the failure dropped the renderer.
  if (!ok && !renderer_) inScene_ = false;
  return ok;
}

bool T3DScreen::EndScene(bool present) {
  if (!renderer_) {
    inScene_ = false;
    return false;
  }
  TRef<T3DRenderer> renderer = renderer_;  // a loss found while flushing drops ours
  // Pending triangles must reach the target before the frame ends.
  Flush();
  bool ok = renderer->EndFrame();
  inScene_ = false;
  if (present) {
    TRect r{0, 0, Width(), Height()};
    // Present runs even when EndFrame failed, because it is evaluated before the && with ok.
    ok = renderer->Present(&r, 1, &r) && ok;
  }
  return ok;
}

void T3DScreen::Flush() {
  batcher_->Flush();
}

bool T3DScreen::SetShader(TShader* shader) {
  if (!UsableRenderer()) return false;
  TRef<T3DRenderer> renderer = renderer_;
  Flush();
  T3DShader* device = shader ? shader->DeviceShader() : nullptr;
  // A shader with no device object unbinds both stages and answers false, so later drawing runs
  // without any shader rather than with the one bound before.
  if (shader && !device) {
    renderer->SetShader(nullptr);
    return false;
  }
  return renderer->SetShader(device);
}

bool T3DScreen::SetShaderConstants(int firstRegister, const float* values, int count) {
  if (!UsableRenderer()) return false;
  TRef<T3DRenderer> renderer = renderer_;
  Flush();
  // false selects pixel-shader registers.
  return renderer->SetShaderConstants(firstRegister, values, count, false);
}

bool T3DScreen::SetTexture(int stage, TBaseTexture* texture) {
  if (!UsableRenderer()) return false;
  TRef<T3DRenderer> renderer = renderer_;
  Flush();
  return renderer->SetTexture(stage, texture);
}

void T3DScreen::SetBlendMode(TBlendMode mode) {
  if (!UsableRenderer()) return;
  TRef<T3DRenderer> renderer = renderer_;
  Flush();
  renderer->SetBlendMode(mode);
}

void T3DScreen::SetModulateColor(bool on) {
  batcher_->SetModulateColor(on);
}

bool T3DScreen::Validate() {
  if (!UsableRenderer()) return false;
  TRef<T3DRenderer> renderer = renderer_;
  Flush();
  return renderer->Validate();
}

bool T3DScreen::ReadBackBuffer(TPixelImage& image) {
  if (!UsableRenderer()) return false;
  TRef<T3DRenderer> renderer = renderer_;
  Flush();
  TRef<T3DSurface> back = renderer->GetBackBuffer();
  // Flushing first puts the quads queued so far into the image; false when there is no back
  // buffer.
  return back && back->ReadInto(image);
}

bool T3DScreen::ClearAll(uint32_t colour, bool withDepth) {
  if (!UsableRenderer()) return false;
  TRef<T3DRenderer> renderer = renderer_;
  Flush();
  // The rectangle reaches one pixel past every edge: for an 800 x 600 output it is {-1, -1, 801,
  // 601}.
  TRect r{-1, -1, Width() + 1, Height() + 1};
  const TClearFlags flags = withDepth ? TClearFlags::Target | TClearFlags::Depth : TClearFlags::Target;
  // Depth is cleared to 1, the far end of the 0-1 range that BeginScene sets.
  return renderer->Clear(&r, 1, flags, colour, 1.0f);
}

bool T3DScreen::ClearRect(uint32_t colour, const TRect& rect) {
  if (!UsableRenderer()) return false;
  TRef<T3DRenderer> renderer = renderer_;
  Flush();
  return renderer->Clear(&rect, 1, TClearFlags::Target, colour, 1.0f);
}

TRect T3DScreen::DrawRect() const {
  // Example: a 256 x 128 texture pushed at (100, 50) gives {100, 50, 356, 178}; the back buffer
  // sits at offset 0.
  if (!targets_.empty())
    if (T3DSurface* s = targets_.back()->Surface()) {
      TSize size = s->GetSize();
      return {offsetX_, offsetY_, offsetX_ + size.width, offsetY_ + size.height};
    }
  return {0, 0, Width(), Height()};
}

TRect T3DScreen::ClipRect() const {
  return clip_.IsEmpty() ? TRect{0, 0, Width(), Height()} : clip_;
}

void T3DScreen::SaveView(TScreenViewState& state) const {
  state.viewport = viewport_;
  state.minZ = minZ_;
  state.maxZ = maxZ_;
  state.canvas = canvas_;
  state.clip = clip_;
  state.camera = camera_;
}

void T3DScreen::RestoreView(const TScreenViewState& state) {
  // Flushing first draws pending quads under the view they were queued with; the camera is then
  // written back to the renderer's matrices.
  Flush();
  canvas_ = state.canvas;
  clip_ = state.clip;
  SetViewport(state.viewport, state.minZ, state.maxZ);
  camera_ = state.camera;
  ApplyCamera();
}

bool T3DScreen::SetViewport(const TRect& rect, float minZ, float maxZ) {
  if (!UsableRenderer()) return false;
  TRef<T3DRenderer> renderer = renderer_;
  Flush();
  // The values are recorded before the renderer call, so SaveView reports them even when that call
  // fails; when no renderer is usable, nothing is recorded.
  viewport_ = rect;
  minZ_ = minZ, maxZ_ = maxZ;
  return renderer->SetViewport(rect, minZ, maxZ);
}

bool T3DScreen::SetCanvas(const TRect& rect, float minZ, float maxZ) {
  if (rect.IsEmpty() || !UsableRenderer()) return false;
  canvas_ = clip_ = rect;
  bool ok = SetViewport(rect, minZ, maxZ);
  // The camera is reapplied, not reset, so the current camera maps into the new viewport.
  ApplyCamera();
  return ok;
}

bool T3DScreen::SetCamera(float H, float W, float vh, float vw, float oy, float ox) {
  if (!(H > 0 && W > 0 && vh > 0 && vw > 0)) return false;
  // The view is stored as scales: a canvas of 800 x 600 viewing 400 x 300 at (200, 150) keeps
  // scale 0.5 and offset (200, 150).
  camera_ = {ox, oy, vw / W, vh / H, W, H};
  // The camera is kept even without a usable renderer; it is applied on a later ApplyCamera.
  return ApplyCamera(), UsableRenderer() != nullptr;
}

void T3DScreen::ApplyCamera() {
  TRef<T3DRenderer> renderer(UsableRenderer());
  const TScreenCamera& c = camera_;
  if (!renderer || c.canvasWidth <= 0 || c.canvasHeight <= 0) return;
  Flush();
  float W = c.canvasWidth, H = c.canvasHeight, vw = c.scaleX * W, vh = c.scaleY * H;
  TPointF centre = renderer->GetPixelCenter();
  // World: the pixel-centre shift, in clip units, and the drawing plane
  // moved to depth 1 (one canvas height in front of the eye).
  TMatrix4 world = TMatrix4::Identity();
  float tx = -2 * centre.x / W, ty = 2 * centre.y / H;
  // Row 2 also carries the shift, so with a row vector (x, y, z, 1) the shift grows as z + 1.
  // After the projection divides by z + 1, that leaves the same shift on screen at every depth,
  // and one pixel is 2 / W in clip units.
  world.m[2][0] = tx, world.m[2][1] = ty, world.m[2][2] = 1, world.m[2][3] = 0;
  world.m[3][0] = tx, world.m[3][1] = ty, world.m[3][2] = 1, world.m[3][3] = 1;
  // View: an off-centre shift that selects the target's part of the canvas.
  TMatrix4 view = TMatrix4::Identity();
  // Example: W = 800, a view 400 wide at offset 0 gives 0.5, so canvas x = 0 (device -1) becomes
  // (-1 + 0.5) x 800/400 = -1, the left edge of the viewport.
  view.m[2][0] = 1 - (vw + 2 * c.offsetX) / W;
  view.m[2][1] = (vh + 2 * c.offsetY) / H - 1;
  // Projection: the view's part scaled to the viewport, near plane 0.01, far 10^6.
  const float q = 1e6f / (1e6f - 0.01f);
  TMatrix4 projection;
  projection.m[0][0] = W / vw;
  projection.m[1][1] = H / vh;
  // w takes the depth z, so depth runs from 0 at z = 0.01 to 1 at z = 10^6.
  projection.m[2][2] = q;
  projection.m[2][3] = 1;
  projection.m[3][2] = -0.01f * q;
  projection.m[3][3] = 0;
  renderer->SetTransform(TTransformSlot::World, world);
  renderer->SetTransform(TTransformSlot::View, view);
  renderer->SetTransform(TTransformSlot::Projection, projection);
  // Row vectors: a point is multiplied by world first, then view, then projection.
  toClip_ = world * view * projection;
}

TPoint3F T3DScreen::ToDevice(const TPoint3F& p) const {
  // Without a camera the output size is used, at least 1 to avoid dividing by zero.
  float W = camera_.canvasWidth > 0 ? camera_.canvasWidth : float(std::max(Width(), 1));
  float H = camera_.canvasHeight > 0 ? camera_.canvasHeight : float(std::max(Height(), 1));
  // x and y to -1 .. 1 (y up), z in canvas heights: the eye sits one canvas
  // height in front of the plane z = 0.
  return {2 * p.x / W - 1, 1 - 2 * p.y / H, p.z / H};
}

bool T3DScreen::CanvasToPixel(const TPoint3F& canvas, TPointF& pixel) const {
  const TPoint3F d = ToDevice(canvas);
  float clip[4];
  toClip_.Transform(d.x, d.y, d.z, clip);
  // This form also rejects a NaN w.
  if (!(clip[3] > 1e-6f)) return false;
  // The camera puts pixel centres on whole coordinates; pixel edges are
  // what callers count in.
  const TPointF centre = renderer_ ? renderer_->GetPixelCenter() : TPointF{};
  // Normalised x from -1 to 1 spreads over the viewport's width: x = 0 lands at left + width / 2,
  // and the centre is added back because the camera subtracted it.
  pixel.x = float(viewport_.left) + (clip[0] / clip[3] + 1) * 0.5f * float(viewport_.Width()) + centre.x;
  pixel.y = float(viewport_.top) + (1 - clip[1] / clip[3]) * 0.5f * float(viewport_.Height()) + centre.y;
  return true;
}

void T3DScreen::PushBackBuffer() {
  if (!renderer_) return;
  TRef<T3DRenderer> renderer = renderer_;
  TRef<T3DSurface> back = renderer->GetBackBuffer();
  // With no back buffer nothing is pushed, so the stack stays empty.
  if (back) targets_.push_back(MakeRef<TRenderTargetWrapper>(0, 0, back));
}

bool T3DScreen::PushTarget(T3DTexture* texture, int offsetX, int offsetY) {
  if (!UsableRenderer() || !texture) return false;
  TRef<T3DRenderer> renderer = renderer_;
  Flush();
  // Flushing can find the device lost and drop renderer_.
  if (!renderer_) return false;
  // The back buffer goes in first, so that PopTarget can return to it.
  if (targets_.empty()) PushBackBuffer();
  TRef<T3DSurface> surface = texture->GetSurface(0);
  if (!surface) return false;
  // The entry is pushed even when binding fails, and PopTarget removes it.
  targets_.push_back(MakeRef<TRenderTargetWrapper>(offsetX, offsetY, surface));
  bool ok = renderer->SetRenderTarget(surface.get());
  ApplyTopTarget();
  return ok;
}

bool T3DScreen::PushTarget(TCustomTexture& texture, int offsetX, int offsetY) {
  // GetTexture can create the device texture on demand.
  TRef<T3DTexture> t = texture.GetTexture();
  return PushTarget(t.get(), offsetX, offsetY);
}

bool T3DScreen::PopTarget() {
  if (!UsableRenderer() || targets_.empty()) return false;
  TRef<T3DRenderer> renderer = renderer_;
  Flush();
  if (targets_.empty()) return false;  // the device went while flushing
  // The bottom entry is never removed: with [back, A, B] a pop leaves [back, A] and binds A, while
  // with [back] it rebinds the back buffer.
  if (targets_.size() > 1) targets_.pop_back();
  bool ok = renderer->SetRenderTarget(targets_.back()->Surface());
  ApplyTopTarget();
  return ok;
}

void T3DScreen::ApplyTopTarget() {
  if (targets_.empty()) return;
  offsetX_ = targets_.back()->OffsetX();
  offsetY_ = targets_.back()->OffsetY();
  canvas_ = {0, 0, Width(), Height()};
  // The viewport uses the target's own pixels. Example: with an 800 x 600 output and a 256 x 128
  // texture at (100, 50), the viewport is {0, 0, 256, 128} and the camera views 256 x 128 at (100,
  // 50), so canvas point (100, 50) falls on texel (0, 0).
  TRect target = DrawRect().Offset(-offsetX_, -offsetY_);
  SetViewport(target, 0, 1);
  SetCamera(float(Height()), float(Width()), float(target.Height()), float(target.Width()), float(offsetY_),
            float(offsetX_));
}

void T3DScreen::ColourQuad(const TPoint3F& p0, const TPoint3F& p1, const uint32_t colours[4],
                           const TPoint3F& p3, const TPoint3F& p2) {
  if (!UsableRenderer()) return;
  // No textures: the zero coordinates below are only placeholders.
  batcher_->Begin(nullptr, 0);
  TPoint3F d0 = ToDevice(p0), d1 = ToDevice(p1), d2 = ToDevice(p2), d3 = ToDevice(p3);
  const TPointF none[3] = {};
  // Both triangles share the edge P1-P2 and keep the same winding.
  const TPoint3F a[3] = {d0, d1, d2}, b[3] = {d1, d3, d2};
  const uint32_t ca[3] = {colours[0], colours[1], colours[2]}, cb[3] = {colours[1], colours[3], colours[2]};
  batcher_->AddTriangle(a, ca, none);
  batcher_->AddTriangle(b, cb, none);
}

void T3DScreen::DrawTexturedQuad(TCustomTexture* const* textures, const uint32_t colours[4],
                                 const TRectF* uvRects, const TPoint3F& xAxis, const TPoint3F& yAxis,
                                 const TPointF& viewOffset, const TPoint3F& origin, int textureCount) {
  ZOL_CHECK(textureCount >= 0 && textureCount <= kMaxTexCoordSets, "Wrong texture count");
  if (!UsableRenderer()) return;
  // Only the coordinate sets grow; the batcher's current limit is kept.
  if (textureCount > batcher_->TexCoordSets()) batcher_->Ensure(batcher_->Limit(), textureCount);
  batcher_->Begin(textures, textureCount);
  TPoint3F o = origin + TPoint3F{viewOffset.x, viewOffset.y, 0};
  TPoint3F d0 = ToDevice(o), d1 = ToDevice(o + xAxis), d2 = ToDevice(o + yAxis),
           d3 = ToDevice(o + xAxis + yAxis);
  // Texture coordinates of the corners, per texture: texels over the
  // texture's allocated size.
  TPointF uv[kMaxTexCoordSets][4];
  for (int t = 0; t < textureCount; ++t) {
    const TRectF& r = uvRects[t];
    // A missing texture gets zero coordinates. Example: texels 0-128 on a texture 256 wide give u
    // from 0 to 0.5.
    double iw = textures[t] ? textures[t]->InvWidth() : 0, ih = textures[t] ? textures[t]->InvHeight() : 0;
    float u0 = float(r.left * iw), v0 = float(r.top * ih), u1 = float(r.right * iw),
          v1 = float(r.bottom * ih);
    uv[t][0] = {u0, v0}, uv[t][1] = {u1, v0}, uv[t][2] = {u0, v1}, uv[t][3] = {u1, v1};
  }
  auto triangle = [&](int i0, int i1, int i2, const TPoint3F& a, const TPoint3F& b, const TPoint3F& c) {
    const TPoint3F p[3] = {a, b, c};
    const uint32_t col[3] = {colours[i0], colours[i1], colours[i2]};
    const TPointF st0[3] = {textureCount ? uv[0][i0] : TPointF{}, textureCount ? uv[0][i1] : TPointF{},
                            textureCount ? uv[0][i2] : TPointF{}};
    batcher_->AddTriangle(p, col, st0);
    // The extra sets attach to the triangle just added, so they must follow its AddTriangle.
    for (int t = 1; t < textureCount; ++t) batcher_->AddTexCoords(t, uv[t][i0], uv[t][i1], uv[t][i2]);
  };
  triangle(0, 1, 2, d0, d1, d2);
  triangle(1, 3, 2, d1, d3, d2);
}

void T3DScreen::DrawFeatheredGrid(TCustomTexture* const* textures, int textureCount, int edgeFlags,
                                  const uint32_t colours[4], const TRectF* uvRects, const TPoint3F& xAxis,
                                  const TPoint3F& yAxis, const TPointF& viewOffset, const TPoint3F& origin) {
  ZOL_CHECK(textureCount >= 0 && textureCount <= kMaxTexCoordSets, "Wrong texture count");
  if (!UsableRenderer()) return;
  const TPoint3F o = origin + TPoint3F{viewOffset.x, viewOffset.y, 0};
  const TPoint3F d0 = ToDevice(o), dx = ToDevice(o + xAxis) - d0, dy = ToDevice(o + yAxis) - d0;
  float clip[3][4];
  toClip_.Transform(d0.x, d0.y, d0.z, clip[0]);
  toClip_.Transform(d0.x + dx.x, d0.y + dx.y, d0.z + dx.z, clip[1]);
  toClip_.Transform(d0.x + dy.x, d0.y + dy.y, d0.z + dy.z, clip[2]);
  // The grid is built from the quad's three corners in clip space: 16 parameter pairs in quad
  // units, with the outer ring outside 0-1, and the edges it actually keeps.
  const TFeatherGrid grid = ComputeFeatherGrid(clip, viewport_, edgeFlags);

  if (textureCount > batcher_->TexCoordSets()) batcher_->Ensure(batcher_->Limit(), textureCount);
  // Edge mode covers only this batch and is switched off at the end.
  batcher_->SetEdgeMode(true);
  batcher_->Begin(textures, textureCount);
  // Every grid vertex from its quad parameters: position, texture
  // coordinates (extrapolated outside the quad) and the colour of the
  // nearest corner, transparent on the outer ring.
  TPoint3F position[16];
  uint32_t colour[16];
  TPointF uv[kMaxTexCoordSets][16];
  for (int v = 0; v < 16; ++v) {
    const float s = grid.st[v].x, t = grid.st[v].y;
    position[v] = d0 + dx * s + dy * t;
    const int row = v / 4, col = v % 4;
    // Example: v = 7 is row 1, col 3, which takes corner 1 (the +XAXIS corner) and is on the outer
    // ring.
    const int corner = (row > 1 ? 2 : 0) + (col > 1 ? 1 : 0);
    const bool outer = row == 0 || row == 3 || col == 0 || col == 3;
    // The mask clears the top byte, the alpha (see DrawTargetTexture).
    colour[v] = outer ? colours[corner] & 0x00FFFFFFu : colours[corner];
    for (int k = 0; k < textureCount; ++k) {
      const TRectF& r = uvRects[k];
      const double iw = textures[k] ? textures[k]->InvWidth() : 0,
                   ih = textures[k] ? textures[k]->InvHeight() : 0;
      // The mapping stays linear in s and t, so ring vertices extend the source rectangle past its
      // edges.
      uv[k][v] = {float((r.left + (r.right - r.left) * s) * iw),
                  float((r.top + (r.bottom - r.top) * t) * ih)};
    }
  }
  auto triangle = [&](int a, int b, int c) {
    const TPoint3F p[3] = {position[a], position[b], position[c]};
    const uint32_t col[3] = {colour[a], colour[b], colour[c]};
    const TPointF st0[3] = {textureCount ? uv[0][a] : TPointF{}, textureCount ? uv[0][b] : TPointF{},
                            textureCount ? uv[0][c] : TPointF{}};
    batcher_->AddTriangle(p, col, st0);
    for (int k = 1; k < textureCount; ++k) batcher_->AddTexCoords(k, uv[k][a], uv[k][b], uv[k][c]);
  };
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      // The grid's edge flags decide, not EDGEFLAGS, which the grid can narrow.
      if (!FeatherCellDrawn(col, row, grid.edgeFlags)) continue;
      // Example: cell (1, 1) uses vertices 5, 6, 9 and 10, split along the same diagonal as
      // DrawTexturedQuad.
      const int v00 = row * 4 + col, v10 = v00 + 1, v01 = v00 + 4, v11 = v00 + 5;
      triangle(v00, v10, v01);
      triangle(v10, v11, v01);
    }
  batcher_->SetEdgeMode(false);
}

void T3DScreen::DrawTargetTexture(TCustomTexture& texture, const TPoint3F& origin, const TRectF& srcRect,
                                  const TPoint3F& xAxis, const TPoint3F& yAxis, const TPointF& viewOffset) {
  if (texture.Opacity() == 0) return;
  // Opacity goes in the top byte with white colour: opacity 128 gives 0x80FFFFFF.
  uint32_t c = (uint32_t(texture.Opacity()) << 24) | 0x00FFFFFFu;
  const uint32_t colours[4] = {c, c, c, c};
  TCustomTexture* textures[1] = {&texture};
  DrawTexturedQuad(textures, colours, &srcRect, xAxis, yAxis, viewOffset, origin, 1);
}

void T3DScreen::Register(TScreenResource* resource) {
  std::lock_guard lock(resourcesLock_);
  resources_.push_back(resource);
}

void T3DScreen::Unregister(TScreenResource* resource) {
  std::lock_guard lock(resourcesLock_);
  // Every copy of the pointer is removed.
  std::erase(resources_, resource);
}

std::vector<TRef<TScreenResource>> T3DScreen::Resources() const {
  // References taken under the lock: what the caller does with them may free
  // resources, which then leave the registry.
  std::lock_guard lock(resourcesLock_);
  std::vector<TRef<TScreenResource>> all;
  all.reserve(resources_.size());
  for (TScreenResource* r : resources_)
    if (TRef<TScreenResource> held = TryRef(r)) all.push_back(std::move(held));
  return all;
}

std::vector<TRef<TCustomTexture>> T3DScreen::ManagedTextures() const {
  std::vector<TRef<TCustomTexture>> list;
  for (const TRef<TScreenResource>& r : Resources())
    if (auto* t = dynamic_cast<TCustomTexture*>(r.get());
        t && (t->Kind() == TTextureKind::ARGB || t->Kind() == TTextureKind::Luminance))
      list.emplace_back(t);
  return list;
}

void T3DScreen::DeviceKilled(TDrawDevice& device) {
  // Notices about other devices are ignored.
  if (&device != device_) return;
  DropRenderer();
  device_ = nullptr;
  window_ = nullptr;
  // The dying device's listener list is left untouched; the messenger just stops forwarding to
  // this screen.
  if (messenger_) messenger_->ForgetScreen();
  messenger_ = nullptr;
}

void T3DScreen::Dispose() {
  // The messenger is cut loose and leaves the device before the renderer is dropped.
  if (messenger_) {
    messenger_->ForgetScreen();
    if (device_) device_->RemoveListener(messenger_.get());
    messenger_ = nullptr;
  }
  DropRenderer();
  batcher_ = nullptr;
  targets_.clear();
  // Resources that outlive the screen carry on as if it had no renderer.
  for (const TRef<TScreenResource>& r : Resources()) r->DetachScreen();
  {
    std::lock_guard lock(resourcesLock_);
    resources_.clear();
  }
  device_ = nullptr;
  TRefObject::Dispose();
}

}  // namespace zol

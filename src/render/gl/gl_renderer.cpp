/*
 * Implements the GL renderer. Each drawing call takes the context through a TGLCall and passes
 * Enter, which fails when the holder is gone or the context is busy, and polls for a context
 * reset. The call then does its GL work through the holder's state cache and ends in Leave, which
 * reads GL errors at frame boundaries and, in debug builds, after every call. Drawing goes into an
 * offscreen back-buffer texture; Present blits it to the window and swaps, or only flushes when
 * headless. Uniform values carry stamps from the holder's counter, so a program gets a value only
 * once.
 */
#include "render/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

#include "foundation/assertion.h"
#include "foundation/ms_clock.h"
#include "platform/clock.h"
#include "platform/gl_context.h"
#include "platform/window_monitors.h"
#include "platform/window_output.h"
#include "render/color.h"
#include "render/draw_device.h"
#include "render/frame_pacing.h"
#include "render/gl/gl_call.h"
#include "render/gl/gl_dev_store.h"
#include "render/gl/gl_error.h"
#include "render/gl/gl_shader.h"
#include "render/gl/gl_surface.h"
#include "render/gl/gl_texture.h"
#include "render/gl/gl_vertex_list.h"
#include "render/gl/gl_volume_texture.h"
#include "render/rectangle_wrapper.h"

namespace zol {
namespace {

// Read on each BeginFrame; while it is off, a full-screen renderer does not react to its device
// being inactive.
std::atomic<bool> gFocusTracking{false};
// Read only when a window renderer is initialised, so a change affects renderers created later.
std::atomic<TVerticalSync> gVerticalSync{TVerticalSync::Default};

platform::ScreenRect ToScreen(const TRect& r) {
  return {r.left, r.top, r.right, r.bottom};
}
TRect FromScreen(const platform::ScreenRect& r) {
  return {r.left, r.top, r.right, r.bottom};
}

GLint GLAddress(TAddressing mode) {
  switch (mode) {
    case TAddressing::Clamp:
      return GL_CLAMP_TO_EDGE;
    case TAddressing::Mirror:
      return GL_MIRRORED_REPEAT;
    case TAddressing::Wrap:
      break;
  }
  return GL_REPEAT;
}

GLenum GLPrimitive(TPrimitiveType type) {
  switch (type) {
    case TPrimitiveType::PointList:
      return GL_POINTS;
    case TPrimitiveType::LineList:
      return GL_LINES;
    case TPrimitiveType::LineStrip:
      return GL_LINE_STRIP;
    case TPrimitiveType::TriangleList:
      return GL_TRIANGLES;
    case TPrimitiveType::TriangleStrip:
      return GL_TRIANGLE_STRIP;
    case TPrimitiveType::TriangleFan:
      break;
  }
  return GL_TRIANGLE_FAN;
}

// Counts levels down to 1x1 by halving the longer side. For example, 300x100 goes 300, 150, 75,
// 37, 18, 9, 4, 2, 1, which is 9 levels.
int FullMipChain(int width, int height) {
  int levels = 1;
  for (int s = std::max(width, height); s > 1; s >>= 1) ++levels;
  return levels;
}

// The swap interval of a window for the vertical-sync setting: every
// setting but "immediate" waits for one vertical blank, which is also what
// the default interval means.
int SwapIntervalFor(TVerticalSync sync) {
  return sync == TVerticalSync::Immediate ? 0 : 1;
}

// Sampling for shader use (SetTexture): linear, clamped on every axis.
constexpr TGLSamplerState kShaderSampling{
    GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_LINEAR, GL_LINEAR, 1.0f, 0.0f};

}  // namespace

void T3DRendererGL::SetFocusTracking(bool on) {
  gFocusTracking = on;
}

void T3DRendererGL::SetVerticalSync(TVerticalSync sync) {
  gVerticalSync = sync;
}

T3DRendererGL::T3DRendererGL(TDrawDevice& device, TGLDevStore& store, const TAdapterInfo& adapter)
    : T3DRenderer(&device), store_(&store), adapter_(adapter) {
  // Dispose undoes this registration.
  store.Register(this);
}

bool T3DRendererGL::Init(std::string& error) {
  TDrawDevice& device = *DrawDevice();
  platform::OutputWindow* window = device.Window();
  // Exclusive mode needs a window, so a headless device is never exclusive even when it asks for
  // it.
  exclusive_ = device.Exclusive() && window;
  outputRect_ = device.Rect();
  TSize size = device.BackBufferSize();
  if (exclusive_) {
    // Full screen on the monitor the output overlaps most; the window's own
    // rectangle is kept to be put back afterwards.
    auto monitors = platform::ListMonitors();
    outputRect_ =
        FromScreen(monitors[size_t(platform::MonitorForRect(monitors, ToScreen(device.Rect())))].bounds);
    TRect saved = FromScreen(window->Bounds());
    // The listener keeps the windowed rectangle for RestoreWindow; an existing listener is
    // updated, so no second one is added.
    if (auto* wrapper = device.FindListener<TRectangleWrapper>())
      wrapper->SetRect(saved);
    else
      device.AddListener(MakeRef<TRectangleWrapper>(saved));
    window->SetFullScreen(true);
    size = outputRect_.Size();
  } else if (window && !outputRect_.IsEmpty()) {
    window->SetBounds(ToScreen(outputRect_));
  }
  // A zero or negative back-buffer size falls back to the output rectangle; either size is then
  // clamped to 1..MaxTextureSize on each axis.
  if (size.width <= 0 || size.height <= 0) size = outputRect_.Size();
  size.width = std::clamp(size.width, 1, store_->MaxTextureSize());
  size.height = std::clamp(size.height, 1, store_->MaxTextureSize());

  TDeviceError code = TDeviceError::Ok;
  backBuffer_ =
      T3DTextureGL::Create(*store_, TTextureKind::TargetRGB, size.width, size.height, 1, code, true);
  if (!backBuffer_) {
    error = "no back buffer of " + std::to_string(size.width) + " x " + std::to_string(size.height);
    return false;
  }
  // The back surface holds its own reference to level 0 of the back buffer.
  backSurface_ = TRef<T3DSurfaceGL>(static_cast<T3DSurfaceGL*>(backBuffer_->GetSurface(0).get()));
  // Without a framebuffer for level 0 nothing could be drawn, so setup stops here.
  if (!backBuffer_->LevelFramebuffer(0)) {
    error = "the back buffer cannot be drawn to";
    return false;
  }

  // The probe Validate draws: four fully transparent vertices just outside
  // the origin, as a two-triangle strip.
  probe_ = T3DVertexListGL::Create(*store_, 4, TVertexFormat::Diffuse, 0, code);
  if (!probe_) {
    error = "no probe vertex buffer";
    return false;
  }
  TVertexRecord probe[4];
  const float at[4][2] = {{-0.05f, -0.05f}, {-0.05f, 0}, {0, -0.05f}, {0, 0}};
  // Diffuse 0 is fully transparent, so under source-over blending the probe leaves every target
  // pixel as it was.
  for (int i = 0; i < 4; ++i) probe[i].x = at[i][0], probe[i].y = at[i][1], probe[i].diffuse = 0;
  probe_->Upload(0, probe, 4, 0);
  probe_->SetRange(0, 2, TPrimitiveType::TriangleStrip);

  SetViewportSize({0, 0, size.width, size.height});
  // Fresh stamps mark the initial transform and constants as values that no program has received
  // yet.
  transformStamp_ = store_->NextStamp();
  pixelConstantsStamp_ = store_->NextStamp();
  vertexConstantsStamp_ = store_->NextStamp();
  SetLuminanceTextures(true);
  if (window) {
    // Only window renderers set a swap interval; headless ones leave swapInterval_ as it is.
    swapInterval_ = SwapIntervalFor(gVerticalSync);
    store_->Context()->SetSwapInterval(swapInterval_);
  }
  // A missing refresh rate is taken as 60 Hz for frame pacing.
  if (adapter_.refreshRate <= 0) adapter_.refreshRate = 60;
  lastPresent_ = MsClock();

  // The back buffer starts opaque black with scissoring off, and the error read that follows
  // catches any GL failure during setup.
  ApplyTarget();
  store_->Cache().ScissorTest(false);
  store_->Cache().ClearColor(kOpaqueBlack);
  glClear(GL_COLOR_BUFFER_BIT);
  code = TakeGLError();
  if (code != TDeviceError::Ok) error = "GL error while setting up the renderer";
  return code == TDeviceError::Ok;
}

bool T3DRendererGL::FailLost() {
  SetDeviceState(TDeviceState::Lost);
  return Fail(TDeviceError::Other);
}

bool T3DRendererGL::Enter(const TGLCall& call, TCheck check) {
  // A null holder means the renderer was detached, so the call reports the lost state.
  if (!store_) return FailLost();
  if (!call.Bound()) return Fail(TDeviceError::Other);  // the context is busy on another thread
  // The flag asks PollLost for a check on frame calls, and on every call in debug builds.
  if (store_->PollLost(check == TCheck::Frame || kCheckEveryCall)) {
    // Owners are told from inside the release and may free this renderer.
    TRef<T3DRendererGL> self(this);
    SetDeviceState(TDeviceState::Lost);
    SetLastError(TDeviceError::Other);
    TRef<TGLDevStore> store = store_;
    store->Release(true);
    return false;
  }
  return true;
}

bool T3DRendererGL::Leave(TCheck check) {
  // In release builds ordinary calls skip the costly error read and just succeed.
  if (check == TCheck::Call && !kCheckEveryCall) return Succeed();
  TDeviceError code = TakeGLError();
  return code == TDeviceError::Ok ? Succeed() : Fail(code);
}

T3DSurfaceGL& T3DRendererGL::CurrentTarget() const {
  // A null target_ stands for the back buffer.
  return target_ ? *target_ : *backSurface_;
}

// Called before each draw, clear and probe, because Present and CopyRects rebind the draw
// framebuffer in the shared cache.
void T3DRendererGL::ApplyTarget() {
  T3DSurfaceGL& s = CurrentTarget();
  TGLStateCache& cache = store_->Cache();
  cache.BindDrawFramebuffer(s.Texture().LevelFramebuffer(s.Level()));
  cache.Viewport(viewport_);
  cache.DepthRange(minZ_, maxZ_);
}

void T3DRendererGL::SetViewportSize(const TRect& rect) {
  // The pixel-centre shift of the vertex stage depends on the viewport's size.
  if (rect.Width() != viewport_.Width() || rect.Height() != viewport_.Height() || !pixelShiftStamp_)
    pixelShiftStamp_ = store_->NextStamp();
  viewport_ = rect;
}

void T3DRendererGL::UpdateBounds() {
  TDeviceLockGuard lock(DeviceLock());
  TDrawDevice* device = DrawDevice();
  // Headless, full-screen and empty-rectangle devices keep their bounds.
  if (!device || !device->Window() || exclusive_ || device->Rect().IsEmpty()) return;
  outputRect_ = device->Rect();
  device->Window()->SetBounds(ToScreen(outputRect_));
}

bool T3DRendererGL::BeginFrame() {
  TGLCall call(store_.get());
  if (!Enter(call, TCheck::Frame)) return false;
  TDrawDevice* device = DrawDevice();
  if (exclusive_ && gFocusTracking && device && device->Window()) {
    if (!device->IsActive()) {
      // While in the background, the window stops staying on top and frames go on as usual.
      device->Window()->SetAlwaysOnTop(false);
      wasInBackground_ = true;
    } else if (wasInBackground_) {
      // Back in front: start over on a fresh device.
      wasInBackground_ = false;
      TRef<T3DRendererGL> self(this);
      TRef<TGLDevStore> store = store_;
      SetLastError(TDeviceError::Other);
      // The frame fails with an Other error once the holder has been released.
      store->Release(false);
      return false;
    }
  }
  // This thread draws: the context stays current here between frames.
  store_->KeepOnThisThread();
  ApplyTarget();
  // The probe runs the plain built-in program each frame without changing any pixel.
  DrawProbe();
  return Leave(TCheck::Frame);
}

bool T3DRendererGL::EndFrame() {
  TGLCall call(store_.get());
  if (!Enter(call, TCheck::Frame)) return false;
  return Leave(TCheck::Frame);
}

bool T3DRendererGL::Present(const TRect* srcRects, int count, const TRect* dstRects) {
  bool window = false;
  {
    TDeviceLockGuard lock(DeviceLock());
    // The lock is held only to learn whether a window surface exists.
    window = store_ && store_->Context() && store_->Context()->HasWindowSurface();
  }
  // Only a window has a display to keep pace with; headless frames leave at
  // once. Pacing happens before taking the device lock: other threads' calls
  // need not wait for the sleep.
  if (window) {
    // The sleep is derived from the refresh rate and this renderer's last swap time, and each
    // sleep adds to pacingSleptMs_.
    int ms = FramePacingSleepMs(adapter_.refreshRate, lastPresent_, MsClock());
    pacingSleptMs_ += ms;
    platform::SleepMs(ms);
  }
  TGLCall call(store_.get());
  if (!Enter(call, TCheck::Frame)) return false;
  platform::GLContext* context = store_->Context();
  if (context->HasWindowSurface()) {
    int dw = 0, dh = 0;
    context->DrawableSize(dw, dh);
    TSize back = backSurface_->GetSize();
    TGLStateCache& cache = store_->Cache();
    cache.BindReadFramebuffer(backBuffer_->LevelFramebuffer(0));
    cache.BindDrawFramebuffer(0);
    cache.ScissorTest(false);
    // The window's framebuffer counts rows from the bottom; ours from the top.
    auto blit = [&](const TRect& s, const TRect& d) {
      // Equal sizes copy pixel for pixel; scaled copies filter linearly.
      GLenum filter = (s.Width() == d.Width() && s.Height() == d.Height()) ? GL_NEAREST : GL_LINEAR;
      // Destination rows are flipped. For example, with dh 600, a destination top of 0 and bottom
      // of 600 become y 600 and 0.
      glBlitFramebuffer(s.left, s.top, s.right, s.bottom, d.left, dh - d.top, d.right, dh - d.bottom,
                        GL_COLOR_BUFFER_BIT, filter);
    };
    // Full screen, missing rectangles or a non-positive count copy the whole back buffer,
    // stretched to the drawable.
    if (exclusive_ || !srcRects || !dstRects || count <= 0) {
      blit({0, 0, back.width, back.height}, {0, 0, dw, dh});
    } else {
      for (int i = 0; i < count; ++i) blit(srcRects[i], dstRects[i]);
    }
    context->SwapBuffers();
    // The time after the swap feeds the next frame's pacing.
    lastPresent_ = MsClock();
  } else {
    // Headless: the frame's work is handed to the device now, so it runs
    // while the caller prepares the next one.
    glFlush();
  }
  return Leave(TCheck::Frame);
}

bool T3DRendererGL::Clear(const TRect* rects, int count, TClearFlags flags, uint32_t colour, float) {
  TGLCall call(store_.get());
  if (!Enter(call)) return false;
  ApplyTarget();
  // There is no depth buffer: only the colour target can be cleared.
  if (HasFlag(flags, TClearFlags::Target)) {
    TGLStateCache& cache = store_->Cache();
    cache.ClearColor(colour);
    cache.ScissorTest(true);
    // Without rects one clear covers the viewport; each rect is clipped to the viewport, and empty
    // results are skipped.
    int n = rects ? count : 1;
    for (int i = 0; i < n; ++i) {
      TRect r = (rects ? rects[i] : viewport_).Intersect(viewport_);
      if (r.IsEmpty()) continue;
      cache.ScissorBox(r);
      glClear(GL_COLOR_BUFFER_BIT);
    }
  }
  return Leave();
}

void T3DRendererGL::DrawProbe() {
  TGLProgram* program = UseProgram(false, TStageCombine{});
  if (!program) return;
  TGLStateCache& cache = store_->Cache();
  cache.ScissorTest(false);
  // Blending and culling are set here because the cache may still hold the last draw's modes.
  cache.Blend({GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD});
  cache.Cull(false);
  cache.BindVertexArray(probe_->VertexArray());
  cache.PrepareAttributes(probe_->AttributeArrays());
  // Draws four vertices from the start of the probe list, regardless of the range stored on it.
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

bool T3DRendererGL::Validate() {
  TGLCall call(store_.get());
  if (!Enter(call)) return false;
  ApplyTarget();
  DrawProbe();
  return Leave();
}

bool T3DRendererGL::SetRenderTarget(T3DSurface* surface) {
  TGLCall call(store_.get());
  if (!Enter(call)) return false;
  // Null selects the back buffer. Surfaces of another back end or another holder, and textures
  // that are not render targets, are rejected.
  auto* s = surface ? dynamic_cast<T3DSurfaceGL*>(surface) : backSurface_.get();
  if (!s || s->Texture().Store() != store_.get() || !s->Texture().IsTarget())
    return Fail(TDeviceError::InvalidCall);
  if (!s->Texture().LevelFramebuffer(s->Level())) return Fail(TDeviceError::Other);
  // The back buffer is stored as null so that CurrentTarget follows backSurface_.
  target_ = s == backSurface_.get() ? nullptr : TRef<T3DSurfaceGL>(s);
  TSize size = s->GetSize();
  SetViewportSize({0, 0, size.width, size.height});  // a new target is drawn whole
  // The depth range goes back to 0..1 along with the viewport.
  minZ_ = 0, maxZ_ = 1;
  return Leave();
}

TRef<T3DSurface> T3DRendererGL::GetRenderTarget() {
  TDeviceLockGuard lock(DeviceLock());
  if (!store_) {
    FailLost();
    return nullptr;
  }
  SetLastError(TDeviceError::Ok);
  return TRef<T3DSurface>(&CurrentTarget());
}

TRef<T3DSurface> T3DRendererGL::GetBackBuffer() {
  TDeviceLockGuard lock(DeviceLock());
  if (!store_) {
    FailLost();
    return nullptr;
  }
  SetLastError(TDeviceError::Ok);
  return backSurface_;
}

bool T3DRendererGL::SetViewport(const TRect& rect, float minZ, float maxZ) {
  TDeviceLockGuard lock(DeviceLock());
  if (!store_) return FailLost();
  // An empty rect is rejected; the new viewport reaches GL at the next ApplyTarget, not here.
  if (rect.IsEmpty()) return Fail(TDeviceError::InvalidCall);
  SetViewportSize(rect);
  minZ_ = minZ, maxZ_ = maxZ;
  return Succeed();
}

TGLProgram* T3DRendererGL::UseProgram(bool withCallerShaders, const TStageCombine& combine, bool lit) {
  // Caller shaders count only when withCallerShaders is set; a lit draw without a caller vertex
  // stage takes the built-in lit stage.
  unsigned int vs = withCallerShaders && vertexShader_ ? vertexShader_->Name() : 0;
  if (!vs && lit) vs = store_->Pipeline().BuiltinLitVertex();
  unsigned int fs = withCallerShaders && pixelShader_ ? pixelShader_->Name() : 0;
  // With a caller fragment shader the combine plays no part, so its key is 0 and combine changes
  // do not force a refetch.
  uint32_t key = fs ? 0 : combine.Key();
  TGLPipeline& pipeline = store_->Pipeline();
  TGLProgram* program = lastProgram_;
  // The last program is reused unless the pipeline's generation changed, which may leave the
  // pointer dangling, or the shaders or combine differ.
  if (!program || lastGeneration_ != pipeline.Generation() || lastVertexShader_ != vs ||
      lastFragmentShader_ != fs || lastCombine_ != key) {
    program = pipeline.ProgramFor(vs, fs, combine, store_->Cache());
    if (!program) return nullptr;
    lastProgram_ = program;
    lastGeneration_ = pipeline.Generation();
    lastVertexShader_ = vs, lastFragmentShader_ = fs, lastCombine_ = key;
  }
  store_->Cache().UseProgram(program->program.Get());
  // Uniforms travel only when this program has not seen their values yet.
  if (program->transform >= 0 && program->transformStamp != transformStamp_) {
    // Row-vector matrices read column by column are their transposes, which
    // is what GLSL's matrix * vector needs.
    glUniformMatrix4fv(program->transform, 1, GL_FALSE, &combined_.m[0][0]);
    program->transformStamp = transformStamp_;
  }
  if (program->pixelShift >= 0 && program->pixelShiftStamp != pixelShiftStamp_) {
    // The uniform holds the reciprocal viewport size; for example, 800x600 gives (0.00125,
    // 0.0016667).
    glUniform2f(program->pixelShift, 1.0f / float(viewport_.Width()), 1.0f / float(viewport_.Height()));
    program->pixelShiftStamp = pixelShiftStamp_;
  }
  if (program->pixelConstants >= 0 && program->pixelConstantsStamp != pixelConstantsStamp_) {
    // The whole register file is sent, not only the registers that changed.
    glUniform4fv(program->pixelConstants, kPixelConstantRegisters, &pixelConstants_[0][0]);
    program->pixelConstantsStamp = pixelConstantsStamp_;
  }
  if (program->vertexConstants >= 0 && program->vertexConstantsStamp != vertexConstantsStamp_) {
    glUniform4fv(program->vertexConstants, kVertexConstantRegisters, &vertexConstants_[0][0]);
    program->vertexConstantsStamp = vertexConstantsStamp_;
  }
  return program;
}

TGLSamplerState T3DRendererGL::SamplerFor(T3DTextureGL& t) const {
  TAddressing u = TAddressing::Wrap, v = TAddressing::Wrap;
  t.GetAddressing(u, v);
  TGLSamplerState s;
  s.wrapS = GLAddress(u);
  s.wrapT = GLAddress(v);
  // R addressing is always clamped; only U and V follow the texture.
  s.wrapR = GL_CLAMP_TO_EDGE;
  bool linear = t.GetFilter() == TTextureFilter::Linear;
  s.magFilter = linear ? GL_LINEAR : GL_NEAREST;
  // Anisotropy needs device support, the texture's opt-in and linear filtering; it then samples
  // mipmaps trilinearly and is capped at 4.
  if (store_->Anisotropy() && t.Anisotropic() && linear) {
    s.maxAnisotropy = std::min(4.0f, store_->MaxAnisotropy());
    s.minFilter = GL_LINEAR_MIPMAP_LINEAR;
    s.lodBias = t.LodBias();
  } else {
    s.minFilter = linear ? GL_LINEAR : GL_NEAREST;
  }
  return s;
}

void T3DRendererGL::BindSampledTextures(const TGLProgram& program, T3DTextureGL* const* drawn,
                                        int drawnCount) {
  TGLStateCache& cache = store_->Cache();
  // Walks the set bits lowest first; units &= units - 1 clears the bit just taken, so 0b101 visits
  // unit 0 and then unit 2.
  for (uint32_t units = program.units2D | program.units3D; units;) {
    const int unit = std::countr_zero(units);
    units &= units - 1;
    const uint32_t bit = 1u << unit;
    // Units below drawnCount take the draw's own textures and no volume; higher units take what
    // SetTexture left on the stage.
    T3DTextureGL* flat = unit < drawnCount ? drawn[unit] : stageTextures_[unit].get();
    TVolumeTextureGL* volume = unit < drawnCount ? nullptr : stageVolumes_[unit].get();
    // A unit with no texture is bound to 0.
    if (program.units2D & bit) cache.BindTexture(unit, GL_TEXTURE_2D, flat ? flat->Name() : 0);
    if (program.units3D & bit) cache.BindTexture(unit, GL_TEXTURE_3D, volume ? volume->Name() : 0);
  }
}

bool T3DRendererGL::DrawList(std::span<T3DTexture* const> textures, TDrawFlags flags, T3DVertexList& list,
                             int textureCount) {
  ZOL_CHECK(int(textures.size()) == textureCount, "Wrong texture count");
  ZOL_CHECK(textureCount <= kMaxTexCoordSets, "Too many textures");
  TGLCall call(store_.get());
  if (!Enter(call)) return false;
  auto* vl = dynamic_cast<T3DVertexListGL*>(&list);
  // The list must belong to this holder.
  if (!vl || vl->Store() != store_.get()) return Fail(TDeviceError::InvalidCall);
  int vertexCount = PrimitiveVertexCount(vl->PrimitiveType(), vl->RangeCount());
  // The drawn range must lie within the list's capacity.
  if (vl->RangeFirst() < 0 || vl->RangeFirst() + vertexCount > vl->Capacity())
    return Fail(TDeviceError::InvalidCall);
  // Only the drawn range is made resident before drawing.
  vl->MakeResident(vl->RangeFirst(), vertexCount);

  ApplyTarget();
  TGLStateCache& cache = store_->Cache();
  cache.ScissorTest(false);
  bool textured = HasFlag(flags, TDrawFlags::Textured);
  // Without the textured flag the built-in combine samples no stage, whatever textures are passed.
  int stages = textured ? textureCount : 0;
  bool premultipliedCall = false;
  TStageCombine combine;
  combine.stages = stages;
  combine.modulateColor = HasFlag(flags, TDrawFlags::ModulateColor);
  T3DTextureGL* drawn[kMaxTexCoordSets] = {};
  TGLPipeline& pipeline = store_->Pipeline();
  for (int i = 0; i < stages; ++i) {
    auto* t = dynamic_cast<T3DTextureGL*>(textures[size_t(i)]);
    // A texture of another holder counts as no texture, so its stage is bound to 0.
    if (t && t->Store() != store_.get()) t = nullptr;
    drawn[i] = t;
    if (!t) continue;
    cache.SamplerState(i, pipeline.Sampler(i), SamplerFor(*t));
    // Targets without alpha, and targets with alpha that do not hold
    // premultiplied colour, give their alpha no say when vertex alpha is used.
    bool ignoreTextureAlpha = t->Kind() == TTextureKind::TargetRGB ||
                              (t->Kind() == TTextureKind::TargetARGB && !t->Premultiplied());
    // Without ModulateAlpha the texture alpha passes through unchanged; with it, textures whose
    // alpha is ignored keep the current alpha, and the others multiply it.
    combine.alphaModes[i] =
        !HasFlag(flags, TDrawFlags::ModulateAlpha)
            ? TStageAlpha::Texture
            : (ignoreTextureAlpha ? TStageAlpha::Current : TStageAlpha::TextureTimesCurrent);
    // One premultiplied texture makes the whole draw count as premultiplied for blending.
    premultipliedCall = premultipliedCall || t->Premultiplied();
  }
  TGLProgram* program = UseProgram(true, combine, HasFlag(flags, TDrawFlags::Lighting));
  if (!program) return Fail(TDeviceError::InvalidCall);
  BindSampledTextures(*program, drawn, stages);

  // Blending: source over, with source factor one for premultiplied colour.
  // Separate alpha (alpha = srcA + dstA (1 - srcA)) in mode 2, and in mode 0
  // when drawing plain colour into a premultiplied target, keeps that target
  // premultiplied.
  bool targetPremultiplied = target_ && target_->Texture().Premultiplied();
  // Premultiplied sources count only in mode 0: modes 1 and 2 keep the
  // normal colour equation (a shader may turn premultiplied layers into
  // straight colour there, as the drawer's masks do).
  GLenum srcColor = premultipliedCall && blendMode_ == TBlendMode::Normal ? GL_ONE : GL_SRC_ALPHA;
  bool separate = blendMode_ == TBlendMode::SeparateAlpha ||
                  (blendMode_ == TBlendMode::Normal && !premultipliedCall && targetPremultiplied);
  // For example, Normal mode with a premultiplied texture blends colour with ONE and
  // ONE_MINUS_SRC_ALPHA, while plain colour into a premultiplied target uses SRC_ALPHA for colour
  // and ONE for alpha.
  cache.Blend({srcColor, GL_ONE_MINUS_SRC_ALPHA, separate ? GLenum(GL_ONE) : srcColor, GL_ONE_MINUS_SRC_ALPHA,
               blendMode_ == TBlendMode::Maximum ? GLenum(GL_MAX) : GLenum(GL_FUNC_ADD)});
  // cullNone_ turns culling off; otherwise culling is on.
  cache.Cull(!cullNone_);

  cache.BindVertexArray(vl->VertexArray());
  cache.PrepareAttributes(vl->AttributeArrays());
  // An empty range draws nothing but still ends in Leave.
  if (vertexCount > 0) glDrawArrays(GLPrimitive(vl->PrimitiveType()), vl->RangeFirst(), vertexCount);
  // The stages DrawList used are empty again afterwards, as callers expect.
  for (int i = 0; i < stages; ++i) stageTextures_[i] = nullptr, stageVolumes_[i] = nullptr;
  return Leave();
}

bool T3DRendererGL::SetTexture(int stage, TBaseTexture* texture) {
  TGLCall call(store_.get());
  if (!Enter(call)) return false;
  if (stage < 0 || stage >= kMaxSamplerStages) return Fail(TDeviceError::InvalidCall);
  // Both slots are cleared first, so a stage holds at most one flat or volume texture, and a null
  // texture just empties the stage.
  stageTextures_[stage] = nullptr;
  stageVolumes_[stage] = nullptr;
  if (!texture) return Leave();
  if (auto* t = dynamic_cast<T3DTextureGL*>(texture); t && t->Store() == store_.get()) {
    stageTextures_[stage] = TRef<T3DTextureGL>(t);
  } else if (auto* v = dynamic_cast<TVolumeTextureGL*>(texture); v && v->Store() == store_.get()) {
    stageVolumes_[stage] = TRef<TVolumeTextureGL>(v);
  } else {
    return Fail(TDeviceError::InvalidCall);
  }
  // Shader stages sample with fixed clamped linear state, whatever the texture's own addressing
  // and filter.
  store_->Cache().SamplerState(stage, store_->Pipeline().Sampler(stage), kShaderSampling);
  return Leave();
}

TRef<T3DTexture> T3DRendererGL::CreateTexture(TTextureKind kind, int width, int height, bool wantMips) {
  // Only kinds up to RGB565 are accepted.
  ZOL_CHECK(kind <= TTextureKind::RGB565, "Wrong texture kind");
  TGLCall call(store_.get());
  if (!Enter(call)) return nullptr;
  int max = store_->MaxTextureSize();
  if (width <= 0 || height <= 0 || width > max || height > max) {
    SetLastError(TDeviceError::InvalidCall);
    return nullptr;
  }
  // Mip chains serve anisotropic filtering only, so without it one level does.
  int levels =
      (!IsRenderTargetKind(kind) && wantMips && store_->Anisotropy()) ? FullMipChain(width, height) : 1;
  TDeviceError code = TDeviceError::Ok;
  TRef<T3DTextureGL> texture = T3DTextureGL::Create(*store_, kind, width, height, levels, code);
  SetLastError(code);
  return texture;
}

TRef<TVolumeTexture> T3DRendererGL::CreateVolumeTexture(int width, int height, int depth) {
  TGLCall call(store_.get());
  if (!Enter(call)) return nullptr;
  GLint max = 0;
  // The driver is asked for the 3D size limit on every call.
  glGetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &max);
  if (width <= 0 || height <= 0 || depth <= 0 || width > max || height > max || depth > max) {
    SetLastError(TDeviceError::InvalidCall);
    return nullptr;
  }
  TDeviceError code = TDeviceError::Ok;
  TRef<TVolumeTextureGL> texture = TVolumeTextureGL::Create(*store_, width, height, depth, code);
  SetLastError(code);
  return texture;
}

TRef<T3DVertexList> T3DRendererGL::CreateVertexList(int count, TVertexFormat format, int texCoordSets) {
  // Called before Enter only for its check on the set count.
  ComposeVertexLayout(format, texCoordSets);  // checks the set count
  TGLCall call(store_.get());
  if (!Enter(call)) return nullptr;
  if (count <= 0) {
    SetLastError(TDeviceError::InvalidCall);
    return nullptr;
  }
  TDeviceError code = TDeviceError::Ok;
  TRef<T3DVertexListGL> list = T3DVertexListGL::Create(*store_, count, format, texCoordSets, code);
  SetLastError(code);
  return list;
}

bool T3DRendererGL::CopyRects(T3DSurface& source, T3DSurface& dest, int count, const TRect* srcRects,
                              const TRect* dstRects) {
  TGLCall call(store_.get());
  if (!Enter(call)) return false;
  auto* s = dynamic_cast<T3DSurfaceGL*>(&source);
  auto* d = dynamic_cast<T3DSurfaceGL*>(&dest);
  if (!s || !d || s->Texture().Store() != store_.get() || d->Texture().Store() != store_.get() ||
      !d->Texture().IsTarget())
    return Fail(TDeviceError::InvalidCall);
  GLuint sf = s->Texture().LevelFramebuffer(s->Level());
  GLuint df = d->Texture().LevelFramebuffer(d->Level());
  if (!sf || !df) return Fail(TDeviceError::Other);
  TGLStateCache& cache = store_->Cache();
  cache.BindReadFramebuffer(sf);
  cache.BindDrawFramebuffer(df);
  cache.ScissorTest(false);
  TSize ss = s->GetSize(), ds = d->GetSize();
  // Without srcRects one copy runs and the destination defaults to the whole destination surface,
  // which scales; with srcRects but no dstRects, each rect is copied to the same place.
  int n = srcRects ? count : 1;
  bool ok = true;
  for (int i = 0; i < n && ok; ++i) {
    TRect sr = srcRects ? srcRects[i] : TRect{0, 0, ss.width, ss.height};
    TRect dr = dstRects ? dstRects[i] : (srcRects ? sr : TRect{0, 0, ds.width, ds.height});
    // No row flip is needed here, unlike in Present, because both framebuffers are textures of
    // this back end.
    glBlitFramebuffer(sr.left, sr.top, sr.right, sr.bottom, dr.left, dr.top, dr.right, dr.bottom,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Copies are rare and each must report its own failure.
    TDeviceError code = TakeGLError();
    if (code != TDeviceError::Ok) ok = Fail(code);
  }
  // A failed copy stops the loop and its Fail result is returned; Succeed runs only when every
  // copy passed.
  return ok && Succeed();
}

void T3DRendererGL::SetBlendMode(TBlendMode mode) {
  TDeviceLockGuard lock(DeviceLock());
  blendMode_ = mode;
}

bool T3DRendererGL::SetTransform(TTransformSlot which, const TMatrix4& matrix) {
  TDeviceLockGuard lock(DeviceLock());
  if (!store_) return FailLost();
  if (which > TTransformSlot::Projection) return Fail(TDeviceError::InvalidCall);
  transforms_[size_t(which)] = matrix;
  // combined_ is the product of slots 0, 1 and 2 in that order, recomputed whenever any slot
  // changes.
  combined_ = transforms_[0] * transforms_[1] * transforms_[2];
  transformStamp_ = store_->NextStamp();
  return Succeed();
}

bool T3DRendererGL::SetCullNone(bool on) {
  TDeviceLockGuard lock(DeviceLock());
  if (!store_) return FailLost();
  cullNone_ = on;
  return Succeed();
}

TRef<T3DShader> T3DRendererGL::CreateShader(std::string_view code, bool isVertex) {
  TGLCall call(store_.get());
  if (!Enter(call)) return nullptr;
  // The first four bytes are skipped before compiling, so code shorter than that is rejected.
  if (code.size() < 4) {
    SetLastError(TDeviceError::InvalidCall);
    return nullptr;
  }
  TDeviceError error = TDeviceError::Ok;
  TRef<T3DShaderGL> shader = T3DShaderGL::Create(*store_, code.substr(4), isVertex, error);
  SetLastError(error);
  return shader;
}

bool T3DRendererGL::SetShader(T3DShader* shader) {
  TDeviceLockGuard lock(DeviceLock());
  if (!store_) return FailLost();
  // Null clears both stages at once.
  if (!shader) {
    pixelShader_ = nullptr;
    vertexShader_ = nullptr;
    return Succeed();
  }
  auto* s = dynamic_cast<T3DShaderGL*>(shader);
  if (!s || s->Store() != store_.get()) return Fail(TDeviceError::InvalidCall);
  (s->IsVertex() ? vertexShader_ : pixelShader_) = TRef<T3DShaderGL>(s);
  return Succeed();
}

bool T3DRendererGL::SetShaderConstants(int firstRegister, const float* values, int count, bool isVertex) {
  TDeviceLockGuard lock(DeviceLock());
  if (!store_) return FailLost();
  int registers = isVertex ? kVertexConstantRegisters : kPixelConstantRegisters;
  // Bounds are counted in registers of four floats; for example, first 2 with count 3 needs at
  // least 5 registers.
  if (firstRegister < 0 || count < 0 || firstRegister + count > registers || (!values && count > 0))
    return Fail(TDeviceError::InvalidCall);
  float* file = isVertex ? &vertexConstants_[0][0] : &pixelConstants_[0][0];
  if (count > 0) {
    std::memcpy(file + size_t(firstRegister) * 4, values, size_t(count) * 4 * sizeof(float));
    (isVertex ? vertexConstantsStamp_ : pixelConstantsStamp_) = store_->NextStamp();
  }
  return Succeed();
}

void T3DRendererGL::SimulateDeviceLoss() {
  TDeviceLockGuard lock(DeviceLock());
  if (store_) store_->SimulateLoss();
}

void T3DRendererGL::SetVideoMemoryLimit(int64_t bytes) {
  TDeviceLockGuard lock(DeviceLock());
  if (store_) store_->SetMemoryLimit(bytes);
}

int64_t T3DRendererGL::VideoMemoryUsed() {
  TDeviceLockGuard lock(DeviceLock());
  // A detached renderer reports 0.
  return store_ ? store_->MemoryUsed() : 0;
}

int64_t T3DRendererGL::PacingSleptMs() {
  TDeviceLockGuard lock(DeviceLock());
  return pacingSleptMs_;
}

TGLStateCounts T3DRendererGL::StateCounts() {
  TDeviceLockGuard lock(DeviceLock());
  return store_ ? store_->Cache().Counts() : TGLStateCounts{};
}

int64_t T3DRendererGL::ContextBinds() {
  TDeviceLockGuard lock(DeviceLock());
  return store_ ? store_->Binds() : 0;
}

int T3DRendererGL::SwapInterval() {
  TDeviceLockGuard lock(DeviceLock());
  return swapInterval_;
}

void T3DRendererGL::DropDeviceObjects() {
  // backSurface_ is dropped before backBuffer_, the texture it belongs to.
  backSurface_ = nullptr;
  target_ = nullptr;
  backBuffer_ = nullptr;
  probe_ = nullptr;
  pixelShader_ = nullptr;
  vertexShader_ = nullptr;
  for (auto& t : stageTextures_) t = nullptr;
  for (auto& v : stageVolumes_) v = nullptr;
  // lastProgram_ is a plain pointer into the pipeline, and clearing it stops any later reuse.
  lastProgram_ = nullptr;
}

void T3DRendererGL::DetachFromDevice(bool) {
  // The objects are members of the holder too and are detached on their
  // own; the renderer only lets go of them.
  DropDeviceObjects();
  SetDeviceState(TDeviceState::Lost);
  // From here on, each locked call fails as lost through the null store_ check.
  store_ = nullptr;
}

void T3DRendererGL::RestoreWindow() {
  TDrawDevice* device = DrawDevice();
  if (!exclusive_ || !device || !device->Window()) return;
  device->Window()->SetFullScreen(false);
  auto* wrapper = device->FindListener<TRectangleWrapper>();
  // The window goes back to the rectangle Init saved, or to the device rectangle when that
  // listener is missing.
  device->Window()->SetBounds(ToScreen(wrapper ? wrapper->Rect() : device->Rect()));
  exclusive_ = false;
}

void T3DRendererGL::Dispose() {
  {
    TGLCall call(store_.get());
    RestoreWindow();
    DropDeviceObjects();
    if (store_) {
      // A renderer that drew on this thread no longer keeps the context here.
      store_->StopKeeping();
      store_->Unregister(this);
      store_ = nullptr;
    }
  }
  // The base Dispose runs after the GL scope has closed.
  T3DRenderer::Dispose();
}

}  // namespace zol

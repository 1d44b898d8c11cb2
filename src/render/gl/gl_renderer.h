// T3DRendererGL: the renderer of the OpenGL back end. Draws into an
// off-screen back buffer (a texture) or a render-target texture; Present
// copies the back buffer into the window, if there is one. GL state goes
// through the holder's state cache and uniforms are uploaded only when their
// values changed, so repeated draws cost little more than the draw itself.
// Created by the engine, owned by its creator (the screen); calls hold the
// device lock.
#pragma once

#include <cstdint>

#include "render/adapter_info.h"
#include "render/gl/gl_device_member.h"
#include "render/gl/gl_shader_sources.h"
#include "render/gl/gl_state_cache.h"
#include "render/renderer_3d.h"
#include "render/vertical_sync.h"

namespace zol {

class TGLDevStore;
class TGLCall;
class T3DTextureGL;
class T3DSurfaceGL;
class T3DShaderGL;
class T3DVertexListGL;
class TVolumeTextureGL;
struct TGLProgram;
struct TStageCombine;

class T3DRendererGL : public T3DRenderer, public TGLDeviceMember {
 public:
  T3DRendererGL(TDrawDevice& device, TGLDevStore& store, const TAdapterInfo& adapter);
  // Places the output, makes the back buffer and the probe; the context is
  // current. False with ERROR filled.
  bool Init(std::string& error);

  void UpdateBounds() override;
  bool BeginFrame() override;
  bool EndFrame() override;
  bool Present(const TRect* srcRects, int count, const TRect* dstRects) override;
  bool Clear(const TRect* rects, int count, TClearFlags flags, uint32_t colour, float z) override;
  bool Validate() override;
  bool SetRenderTarget(T3DSurface* surface) override;
  TRef<T3DSurface> GetRenderTarget() override;
  TRef<T3DSurface> GetBackBuffer() override;
  bool SetViewport(const TRect& rect, float minZ, float maxZ) override;
  bool DrawList(std::span<T3DTexture* const> textures, TDrawFlags flags, T3DVertexList& list,
                int textureCount) override;
  bool SetTexture(int stage, TBaseTexture* texture) override;
  TRef<T3DTexture> CreateTexture(TTextureKind kind, int width, int height, bool wantMips) override;
  TRef<TVolumeTexture> CreateVolumeTexture(int width, int height, int depth) override;
  TRef<T3DVertexList> CreateVertexList(int count, TVertexFormat format, int texCoordSets) override;
  bool CopyRects(T3DSurface& source, T3DSurface& dest, int count, const TRect* srcRects,
                 const TRect* dstRects) override;
  void SetBlendMode(TBlendMode mode) override;
  bool SetTransform(TTransformSlot which, const TMatrix4& matrix) override;
  bool SetCullNone(bool on) override;
  TPointF GetPixelCenter() override { return {0.5f, 0.5f}; }
  TRef<T3DShader> CreateShader(std::string_view code, bool isVertex) override;
  bool SetShader(T3DShader* shader) override;
  bool SetShaderConstants(int firstRegister, const float* values, int count, bool isVertex) override;

  // Test hooks: the next call finds the context reset; device memory limit;
  // how many milliseconds Present has slept for pacing; the state changes
  // the context's cache let through and skipped.
  void SimulateDeviceLoss();
  void SetVideoMemoryLimit(int64_t bytes);
  int64_t VideoMemoryUsed();
  int64_t PacingSleptMs();
  TGLStateCounts StateCounts();
  // The swap interval asked of the window's context (0 without a window).
  int SwapInterval();
  // Times the context was made current on a thread.
  int64_t ContextBinds();
  // In exclusive output, follow the window's focus (see BeginFrame).
  static void SetFocusTracking(bool on);
  // The vertical-sync setting renderers created from now on follow.
  static void SetVerticalSync(TVerticalSync sync);

  void DetachFromDevice(bool contextUsable) override;
  T3DDeviceObject& DeviceObject() override { return *this; }

 protected:
  bool HasDevice() const override { return store_ != nullptr; }
  void Dispose() override;

 private:
  // Where a call reads the driver's errors and reset status: at the frame
  // boundaries (BeginFrame, EndFrame, Present) always; on every other call
  // only in debug builds.
  enum class TCheck : uint8_t { Call, Frame };

  // The device is gone: state lost, error 3, false.
  bool FailLost();
  // Start of every device call: false (with the state set) when the device
  // has gone or is lost now.
  bool Enter(const TGLCall& call, TCheck check = TCheck::Call);
  // End of a device call: pending GL errors become the last error (see TCheck).
  bool Leave(TCheck check = TCheck::Call);
  T3DSurfaceGL& CurrentTarget() const;
  void ApplyTarget();
  // The program for the caller's shaders (when WITHCALLERSHADERS) or the
  // built-in stages of COMBINE, current and with its uniforms up to date.
  // LIT: the built-in vertex stage with lighting, unless a caller's vertex
  // shader is bound.
  TGLProgram* UseProgram(bool withCallerShaders, const TStageCombine& combine, bool lit = false);
  // Binds, on every unit PROGRAM samples, the texture the stage holds: the
  // DrawList textures DRAWN on the first stages, SetTexture's on the others.
  void BindSampledTextures(const TGLProgram& program, T3DTextureGL* const* drawn, int drawnCount);
  TGLSamplerState SamplerFor(T3DTextureGL& texture) const;
  void SetViewportSize(const TRect& rect);
  void DrawProbe();
  void RestoreWindow();
  // Lets go of the surfaces, shaders, bound textures and program it holds.
  void DropDeviceObjects();

  TRef<TGLDevStore> store_;
  TAdapterInfo adapter_;
  TRect outputRect_;
  bool exclusive_ = false;
  bool wasInBackground_ = false;
  TRef<T3DTextureGL> backBuffer_;
  TRef<T3DSurfaceGL> backSurface_;
  TRef<T3DSurfaceGL> target_;  // none: the back buffer
  TRect viewport_;
  float minZ_ = 0, maxZ_ = 1;
  TBlendMode blendMode_ = TBlendMode::Normal;
  TMatrix4 transforms_[3] = {TMatrix4::Identity(), TMatrix4::Identity(), TMatrix4::Identity()};
  TMatrix4 combined_ = TMatrix4::Identity();
  bool cullNone_ = false;
  TRef<T3DShaderGL> pixelShader_;
  TRef<T3DShaderGL> vertexShader_;
  float pixelConstants_[kPixelConstantRegisters][4] = {};
  float vertexConstants_[kVertexConstantRegisters][4] = {};
  // Stamps of the uniform values set last (see TGLDevStore::NextStamp).
  uint64_t transformStamp_ = 0;
  uint64_t pixelShiftStamp_ = 0;
  uint64_t pixelConstantsStamp_ = 0;
  uint64_t vertexConstantsStamp_ = 0;
  // The program used last and what it was chosen for.
  TGLProgram* lastProgram_ = nullptr;
  unsigned int lastVertexShader_ = 0;
  unsigned int lastFragmentShader_ = 0;
  uint32_t lastCombine_ = 0;
  uint64_t lastGeneration_ = 0;
  // Textures bound for shader use (SetTexture), by stage.
  TRef<T3DTextureGL> stageTextures_[kMaxSamplerStages];
  TRef<TVolumeTextureGL> stageVolumes_[kMaxSamplerStages];
  TRef<T3DVertexListGL> probe_;
  int32_t lastPresent_ = 0;
  int64_t pacingSleptMs_ = 0;
  int swapInterval_ = 0;
};

}  // namespace zol

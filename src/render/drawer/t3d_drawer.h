// T3DDrawer: the scene drawer. Show objects draw themselves through it
// (pictures, boxes, frames, video frames, masks); it turns those calls into
// quads on the screen layer, keeps the pictures' textures (tiled, shared per
// picture and settings), owns the fourteen pixel shaders, and runs the
// effects that need off-screen passes: blur, sharpen, masks, colour grading,
// video conversion, and (through the installed transition driver) slide
// transitions. Every renderer state change goes through the screen, which
// draws pending quads first. Created and owned by the engine's draw
// controller; draws on the drawing thread, inside the process-wide drawing
// lock; Open, Close, PrepareImage, ReleaseImage and destruction also take
// the drawer lock.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/critical_section.h"
#include "foundation/ref.h"
#include "render/color_grade_lookup.h"
#include "render/device_drawer.h"
#include "render/drawer/box_antialiaser.h"
#include "render/drawer/drawer_shader.h"
#include "render/drawer/drawer_stats.h"
#include "render/drawer/effect_renderer.h"
#include "render/drawer/retired_textures.h"
#include "render/drawer/shader_stack.h"
#include "render/drawer/t3d_yuv.h"
#include "render/drawer/texture_store2.h"
#include "render/drawer/tiled_texture_manager.h"
#include "render/drawer/video_frame_list.h"
#include "render/render_target_manager.h"
#include "render/screen_3d.h"
#include "render/screen_shader.h"
#include "render/screen_view_state.h"

namespace zol {

class TDrawerPicture;
class TRenderTargetLease;
struct TImageDrawParams;
struct TBoxParams;

class T3DDrawer : public TDeviceDrawer {
 public:
  T3DDrawer();

  // TDeviceDrawer.
  void BeginDraw() override;
  bool EndDraw() override;
  bool IsReady() override;
  bool InSlideCapture() override { return inSlideCapture_; }
  void Open(TDrawDevice* device) override;
  void Close() override;
  void PrepareImage(TDrawerPicture& image, const TImageDrawParams& params) override;
  void ReleaseImage(TDrawerPicture& image) override;
  void SetFixedSize(TSize size) override;
  bool TestDevice() override;
  void ClearAll(uint32_t colour, bool withDepth) override;
  void ClearRect(uint32_t colour, const TRect& rect) override;
  bool DrawItem(TDrawItem& item) override;
  void DrawTransition(TDrawItem* outgoing, TDrawItem* incoming, TFilterParams* params) override;
  void DrawImage(TDrawerPicture& image, const TPoint3F& position, const TImageDrawParams& params,
                 const TPoint3F& xAxis, const TPoint3F& yAxis, const TPointF& viewOffset) override;
  void DrawBox(const TPoint3F& position, const TPointF& viewOffset, const TBoxParams& params,
               const TPoint3F& xAxis, const TPoint3F& yAxis) override;
  void DrawFrame(const TPlacement& placement, const TPointF& offset, bool smoothing, float opacity,
                 uint32_t colour, const TSizeF& size, const TSizeF& borderWidths) override;
  TRef<T3DYUV> CreateVideoImage(int width, int height, bool rgba) override;
  void DrawVideo(T3DYUV& frame, const TPoint3F& position, const TImageDrawParams& params,
                 const TPoint3F& xAxis, const TPoint3F& yAxis, const TPointF& viewOffset) override;
  void FillQuad(const TPointF& p1, const TPointF& p2, uint32_t colour) override;
  void DrawMasked(TDrawItem* mask, TDrawItem* content, float opacity, TDrawerPicture* pattern) override;
  void BeginSharpen() override;
  void EndSharpen(float amount) override;
  bool CaptureInto(TPixelImage& image) override;
  void SetView(const TRectF& viewRect, const TSizeF& viewSize, const TPoint3F& camera,
               bool resetCanvas) override;

  // What the transition driver and the effects work with.
  T3DScreen& Screen() const { return *screen_; }
  TRenderTargetManager& FullPool() const { return *fullPool_; }
  TRenderTargetManager& HalfPool() const { return *halfPool_; }
  // Made on the first frame through the installed transition driver.
  T3DEffectRenderer* EffectRenderer() const { return effecter_.get(); }
  void SetInSlideCapture(bool on) { inSlideCapture_ = on; }
  // A caller pushed its own target: frames are not presented meanwhile.
  void SetCapturedToTexture(bool on) { capturedToTexture_ = on; }
  bool CapturedToTexture() const { return capturedToTexture_; }
  // The item a three-dimensional transition is capturing (none otherwise).
  TDrawItem* CaptureItem() const { return captureItem_; }
  void SetCaptureItem(TDrawItem* item) { captureItem_ = item; }

  // The device's shader level (0 none, 1 limited, 2 full), at most the limit.
  int ShaderLevel() const;
  // Caps the shader level (to run the paths of weaker devices); 2: no cap.
  void LimitShaderLevel(int level) { shaderLimit_ = level; }
  // Bytes of picture tiles a frame may send to the device; negative: all
  // at once (what headless rendering of exact frames wants).
  void SetUploadBudget(int64_t bytesPerFrame);
  int64_t UploadBudget() const { return uploadBudget_; }
  // The largest tile pictures are cut into (at most the device's largest
  // texture); pictures already made keep their tiles.
  void SetLargestTile(int side) { largestTile_ = side; }

  // The largest side of a video image; larger ones are refused (none).
  static constexpr int kMaxVideoSide = 16384;

  // Nothing drawn yet: the dirty rectangle before a blur records.
  static constexpr TRect kNoDirty{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};

  bool InBlur() const { return inBlur_; }
  const TRect& DirtyRect() const { return dirty_; }
  int InsideMaskContent() const { return insideMaskContent_; }
  int InsideMaskStencil() const { return insideMaskStencil_; }
  TShader* Shader(TDrawerShader shader) const { return shaders_[size_t(shader)].get(); }
  size_t ShaderDepth() const { return shaderStack_.Depth(); }
  TTiledTextureManager* TiledTextures() const { return tiles_.get(); }
  TBoxAntialiaser* Antialiaser() const { return antialiaser_.get(); }
  size_t LiveVideoImages() const { return frames_->Count(); }
  const TDrawerStats& Stats() const { return stats_; }
  // The textures this drawer keeps for IMAGE; none before it was drawn or
  // prepared.
  TTextureStore2* TextureStore(TDrawerPicture& image) const;

  // Serialises Open, Close, PrepareImage, ReleaseImage and destruction of
  // every drawer.
  static TCriticalSection& DrawerLock();

 protected:
  void Dispose() override;

 private:
  // How a picture's colours are graded for one draw.
  struct TGrade {
    TDrawerShader shader = TDrawerShader::ColorGrading;
    TRef<TBaseTexture> lookup1;
    TRef<TBaseTexture> lookup2;
    float weight = 0;
    bool active = false;
  };

  // Frames and state.
  void UpdateDeviceRect();
  // Reads the device's shader level when the renderer changed.
  void RefreshShaderLevel();
  void CreateShaders();
  TPoint3F Shifted(const TPoint3F& p) const { return {p.x + shift_.x, p.y + shift_.y, p.z}; }
  // While a blur records, the corners of every quad drawn widen the dirty
  // rectangle (target pixels).
  void NoteQuad(const TPoint3F& origin, const TPoint3F& xAxis, const TPoint3F& yAxis);
  void ColourBox(const TPoint3F& origin, const TPoint3F& xAxis, const TPoint3F& yAxis,
                 const uint32_t colours[4], int edgeFlags);

  // Pictures (t3d_drawer_pictures.cpp).
  TTileSettings SettingsFor(const TImageDrawParams& params) const;
  TTextureStore2* StoreFor(TDrawerPicture& image, bool create);
  // The tile maker and upload pacer, made on first use.
  TTiledTextureManager& Tiles();
  TTiledTexture* TiledTextureFor(TDrawerPicture& image, const TImageDrawParams& params);
  // The colour grade of a draw: the parameters' lookups when they carry a
  // grade (which already includes the picture's colour management), else
  // the picture's own colour-management cube, else none. So a picture's
  // colours are managed exactly once.
  TGrade ResolveGrade(TDrawerPicture* image, const TImageDrawParams& params);
  TGrade GradeOf(TColorGradeMode mode, const TRef<TColorGradeLookup>& lookup1,
                 const TRef<TColorGradeLookup>& lookup2, float weight);
  bool BindGrade(const TGrade& grade, int firstStage);
  void UnbindGrade(const TGrade& grade, int firstStage);
  // Draws the SOURCE part of IMAGE (full-size pixels) with its top-left at
  // CORNER, one picture pixel along each axis.
  void DrawPicture(TDrawerPicture& image, const TPoint3F& corner, const TRectF& source,
                   const TImageDrawParams& params, const TPoint3F& xAxis, const TPoint3F& yAxis);

  // Effects (t3d_drawer_effects.cpp).
  void DrawPlain(TDrawItem& item);
  void RunBlur(TDrawItem& item, double radius);
  // Pushes TARGET so that it receives exactly what the current target
  // would (same viewport and camera), after clearing it to COLOUR.
  bool PushMirror(TRenderTargetTexture& target, const TScreenViewState& view, uint32_t colour);
  // Pops back to the target below and draws TEXTURES over its pixels PIXELS
  // (texels UVS of each texture), white at ALPHA.
  void DrawOverPixels(TCustomTexture* const* textures, int count, const TRectF* uvs, const TRect& pixels,
                      uint8_t alpha);
  // One 7-tap pass from SOURCE into the current target over REGION
  // (pixels of both), along x or y, at STEP texels and STRENGTH.
  void BlurPass(TCustomTexture& source, const TRect& region, bool horizontal, int step, double strength);

  // Video (t3d_drawer_video.cpp).
  TColorGradeLookup& VideoCube();

  TRef<T3DScreen> screen_;
  TRef<TRenderTargetManager> fullPool_;
  TRef<TRenderTargetManager> halfPool_;
  TRef<TTiledTextureManager> tiles_;
  TRef<TBoxAntialiaser> antialiaser_;
  TRef<TVideoFrameList> frames_;
  TRef<TRetiredTextures> retired_;
  TRef<T3DEffectRenderer> effecter_;
  bool effecterAsked_ = false;
  TSize fixedSize_;
  bool fixed_ = false;
  // The sharpen pass: its target and the view it saved.
  TRef<TRenderTargetTexture> sharpenTarget_;
  TScreenViewState sharpenView_;
  TDrawItem* captureItem_ = nullptr;
  bool inBlur_ = false;
  bool inSlideCapture_ = false;
  bool capturedToTexture_ = false;
  int insideMaskContent_ = 0;
  int insideMaskStencil_ = 0;
  std::array<TRef<TShader>, kDrawerShaderCount> shaders_;
  TShaderStack shaderStack_;
  TRect dirty_ = kNoDirty;
  int shaderLimit_ = 2;
  int shaderLevel_ = 0;  // the device's, read when the renderer changes
  const T3DRenderer* levelOf_ = nullptr;
  int64_t uploadBudget_ = TTiledTextureManager::kDefaultFrameBudget;
  int largestTile_ = 2048;
  TRef<TColorGradeLookup> videoCube_;
  TDrawerStats stats_;
};

}  // namespace zol

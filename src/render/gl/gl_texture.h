// T3DTextureGL: a two-dimensional texture on the OpenGL back end. The device
// copy is the only copy: a lock hands out the locked rectangle in system
// memory (read back from the device when the level holds anything yet, so
// filling a fresh level costs no read), and unlocking a writable lock
// uploads it. What survives device loss is the owner's business (a
// restorable texture keeps its picture and fills the new texture). Render
// targets and the back buffer are drawable. Owned by its creator; calls hold
// the device lock.
#pragma once

#include <cstdint>
#include <vector>

#include "render/gl/gl_device_member.h"
#include "render/gl/gl_formats.h"
#include "render/gl/gl_name.h"
#include "render/texture_3d.h"

namespace zol {

class TGLDevStore;
class T3DSurfaceGL;

class T3DTextureGL : public T3DTexture, public TGLDeviceMember {
 public:
  // Allocates LEVELS levels of KIND (a renderer's back buffer when
  // BACKBUFFER, stored as a target without alpha); none with ERROR set on
  // failure. Context current.
  static TRef<T3DTextureGL> Create(TGLDevStore& store, TTextureKind kind, int width, int height, int levels,
                                   TDeviceError& error, bool backBuffer = false);

  T3DTextureGL(TGLDevStore& store, TTextureKind kind, int width, int height, int levels, bool backBuffer);

  int GetLevelCount() override { return int(levels_.size()); }
  TRef<T3DSurface> GetSurface(int level) override;
  void Preload() override;

  bool Alive() const { return store_ != nullptr; }
  TGLDevStore* Store() const { return store_.get(); }
  unsigned int Name() const { return texture_.Get(); }
  int LevelWidth(int level) const { return levels_[size_t(level)].width; }
  int LevelHeight(int level) const { return levels_[size_t(level)].height; }
  // A render target or the back buffer: drawable.
  bool IsTarget() const { return target_; }
  bool IsBackBuffer() const { return backBuffer_; }
  TPixelFormat Format() const { return format_.pixelFormat; }

  // Level operations for the surfaces; the context is current.
  bool ReadLevel(int level, TPixelImage& image, TDeviceError& error);
  TRef<TPixelImage> LockLevel(int level, const TRect* rect, bool readOnly, TDeviceError& error);
  bool UnlockLevel(int level, TPixelImage* image, TDeviceError& error);
  // A framebuffer with the level as its colour target, made on first use; 0
  // when the level cannot be one.
  unsigned int LevelFramebuffer(int level);
  void SurfaceGone(int level);

  void DetachFromDevice(bool contextUsable) override;
  T3DDeviceObject& DeviceObject() override { return *this; }

 protected:
  void Dispose() override;

 private:
  struct Level {
    int width = 0;
    int height = 0;
    bool written = false;             // holds something (targets always may)
    T3DSurfaceGL* surface = nullptr;  // cached, not owned (it owns us)
    TGLName framebuffer;
    TPixelImage* locked = nullptr;  // the image Lock handed out
    TRect lockRect;
    bool lockReadOnly = false;
    std::vector<uint8_t> staging;  // the locked rectangle, rows packed
  };

  bool Allocate(TDeviceError& error);
  void ReleaseNames();
  int BytesPerPixel() const { return zol::BytesPerPixel(format_.pixelFormat); }
  // Reads rectangle R of LEVEL from the device into INTO (rows packed).
  bool ReadRect(int level, const TRect& r, uint8_t* into);
  void BindForUpload();

  TRef<TGLDevStore> store_;
  bool backBuffer_;
  TGLFormat format_;
  bool target_;
  TGLName texture_;
  std::vector<Level> levels_;
  int64_t bytes_ = 0;
};

}  // namespace zol

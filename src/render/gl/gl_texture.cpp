/*
 * Creates, reads, locks and uploads the levels of a 2-D GL texture. The constructor sizes every
 * level and registers with the store, and Allocate reserves memory and makes the GL texture. A
 * lock fills a per-level staging buffer, which is read back through a framebuffer or glGetTexImage
 * only once the level was written; unlocking a writable lock uploads it. Each level's surface is
 * cached without ownership and is cleared by SurfaceGone. Detaching or disposing releases the GL
 * names and the reserved memory, after which Alive is false.
 */
#include "render/gl/gl_texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "foundation/assertion.h"
#include "render/gl/gl_call.h"
#include "render/gl/gl_dev_store.h"
#include "render/gl/gl_error.h"
#include "render/gl/gl_surface.h"

namespace zol {

TRef<T3DTextureGL> T3DTextureGL::Create(TGLDevStore& store, TTextureKind kind, int width, int height,
                                        int levels, TDeviceError& error, bool backBuffer) {
  auto texture = MakeRef<T3DTextureGL>(store, kind, width, height, levels, backBuffer);
  if (!texture->Allocate(error)) return nullptr;  // freeing it unregisters it
  return texture;
}

T3DTextureGL::T3DTextureGL(TGLDevStore& store, TTextureKind kind, int width, int height, int levels,
                           bool backBuffer)
    : T3DTexture(kind),
      store_(&store),
      backBuffer_(backBuffer),
      format_(GLFormatOfKind(kind)),
      target_(IsRenderTargetKind(kind)) {
  // At least one level, even for 0 or a negative count. Each level halves, floored at 1: 100x30
  // with 3 levels gives 100x30, 50x15 and 25x7, all counted in bytes_. Targets start as written
  // because drawing may fill them.
  levels_.resize(size_t(std::max(levels, 1)));
  for (size_t i = 0; i < levels_.size(); ++i) {
    levels_[i].width = std::max(1, width >> i);
    levels_[i].height = std::max(1, height >> i);
    levels_[i].written = target_;
    bytes_ += int64_t(levels_[i].width) * levels_[i].height * BytesPerPixel();
  }
  store.Register(this);
}

void T3DTextureGL::BindForUpload() {
  // Uploads use their own unit, so binding here leaves the drawing stages' textures alone; going
  // through the cache keeps its record true.
  store_->Cache().BindTexture(kUploadTextureUnit, GL_TEXTURE_2D, texture_.Get());
}

bool T3DTextureGL::Allocate(TDeviceError& error) {
  // On failure bytes_ is zeroed, so a later ReleaseNames frees nothing that was never reserved.
  if (!store_->ReserveMemory(bytes_)) {
    bytes_ = 0;
    error = TDeviceError::OutOfVideoMemory;
    return false;
  }
  TakeGLError();  // start from a clean slate
  texture_ = GenTexture();
  BindForUpload();
  // A null data pointer allocates storage only; the contents are undefined until written, which is
  // why non-target levels start as unwritten.
  for (size_t i = 0; i < levels_.size(); ++i)
    glTexImage2D(GL_TEXTURE_2D, GLint(i), GLint(format_.internalFormat), levels_[i].width, levels_[i].height,
                 0, format_.format, format_.type, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  // Limits sampling to the allocated levels; without it, a texture with fewer levels than a full
  // chain would be mipmap-incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels_.size()) - 1);
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, format_.swizzle);
  // Any GL error from the whole sequence becomes the result; the reservation stays in bytes_ and
  // is returned when the dropped texture disposes.
  error = TakeGLError();
  return error == TDeviceError::Ok;
}

TRef<T3DSurface> T3DTextureGL::GetSurface(int level) {
  TDeviceLockGuard lock(DeviceLock());
  // Checked here because the per-level operations index levels_ unchecked.
  if (level < 0 || level >= int(levels_.size())) {
    SetLastError(TDeviceError::InvalidCall);
    return nullptr;
  }
  Level& l = levels_[size_t(level)];
  // Returning the cached surface keeps each level to at most one surface.
  if (l.surface) return TRef<T3DSurface>(l.surface);
  auto surface = MakeRef<T3DSurfaceGL>(*this, level);
  l.surface = surface.get();
  SetLastError(TDeviceError::Ok);
  return surface;
}

void T3DTextureGL::SurfaceGone(int level) {
  TDeviceLockGuard lock(DeviceLock());
  if (level >= 0 && level < int(levels_.size())) levels_[size_t(level)].surface = nullptr;
}

void T3DTextureGL::Preload() {
  // Levels are uploaded as they are unlocked: the texture is always resident.
  TDeviceLockGuard lock(DeviceLock());
  SetLastError(Alive() ? TDeviceError::Ok : TDeviceError::Other);
}

unsigned int T3DTextureGL::LevelFramebuffer(int level) {
  Level& l = levels_[size_t(level)];
  if (!l.framebuffer) {
    l.framebuffer = GenFramebuffer();
    store_->Cache().BindReadFramebuffer(l.framebuffer.Get());
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_.Get(), level);
    GLenum status = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER);
    // An incomplete framebuffer is discarded, so the level's name is empty again and each later
    // call retries; 0 sends ReadRect to its fallback.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      store_->Discard(l.framebuffer);
      return 0;
    }
  }
  return l.framebuffer.Get();
}

bool T3DTextureGL::ReadRect(int level, const TRect& r, uint8_t* into) {
  // Bound again because LevelFramebuffer binds only when it creates the framebuffer.
  if (GLuint fb = LevelFramebuffer(level)) {
    store_->Cache().BindReadFramebuffer(fb);
    glReadPixels(r.left, r.top, r.Width(), r.Height(), format_.format, format_.type, into);
    return true;
  }
  // A format the driver cannot draw into: the whole level, then the part.
  const Level& l = levels_[size_t(level)];
  // For example, a level 64 wide at 4 bytes has a pitch of 256; for R at left 8, top 2 and 16
  // wide, row y copies 64 bytes from offset (2 + y) * 256 + 32.
  const size_t bpp = size_t(BytesPerPixel()), pitch = size_t(l.width) * bpp;
  std::vector<uint8_t> whole(pitch * size_t(l.height));
  BindForUpload();
  glGetTexImage(GL_TEXTURE_2D, level, format_.format, format_.type, whole.data());
  const size_t row = size_t(r.Width()) * bpp;
  for (int y = 0; y < r.Height(); ++y)
    std::memcpy(into + size_t(y) * row, whole.data() + size_t(r.top + y) * pitch + size_t(r.left) * bpp, row);
  return true;
}

bool T3DTextureGL::ReadLevel(int level, TPixelImage& image, TDeviceError& error) {
  const Level& l = levels_[size_t(level)];
  const size_t pitch = size_t(l.width) * BytesPerPixel();
  std::vector<uint8_t> pixels(pitch * size_t(l.height));
  if (l.written) {
    if (!ReadRect(level, {0, 0, l.width, l.height}, pixels.data())) {
      error = TDeviceError::Other;
      return false;
    }
    // GL errors from the read show up only through TakeGLError.
    if ((error = TakeGLError()) != TDeviceError::Ok) return false;
  }
  TPixelImage view(l.width, l.height, format_.pixelFormat, pixels.data(), ptrdiff_t(pitch));
  image.CopyFrom(view);
  error = TDeviceError::Ok;
  return true;
}

TRef<TPixelImage> T3DTextureGL::LockLevel(int level, const TRect* rect, bool readOnly, TDeviceError& error) {
  Level& l = levels_[size_t(level)];
  TRect whole{0, 0, l.width, l.height};
  TRect r = rect ? *rect : whole;
  // Rejects a second lock of the level, an empty rectangle, and one reaching outside the level,
  // since only a rectangle lying inside equals its intersection with the whole.
  if (l.locked || r.IsEmpty() || r.Intersect(whole) != r) {
    error = TDeviceError::InvalidCall;
    return nullptr;
  }
  const int bpp = BytesPerPixel();
  // Rows are packed at R's width, with no padding.
  l.staging.assign(size_t(r.Width()) * r.Height() * bpp, 0);
  // A level nothing was written to reads as zero without asking the device.
  if (l.written) {
    if (!ReadRect(level, r, l.staging.data())) {
      error = TDeviceError::Other;
      return nullptr;
    }
    if ((error = TakeGLError()) != TDeviceError::Ok) return nullptr;
  }
  auto image = MakeRef<TPixelImage>(r.Width(), r.Height(), format_.pixelFormat, l.staging.data(),
                                    ptrdiff_t(r.Width()) * bpp);
  // The recorded image lets UnlockLevel check that it gets back the same one.
  l.locked = image.get();
  l.lockRect = r;
  l.lockReadOnly = readOnly;
  error = TDeviceError::Ok;
  return image;
}

bool T3DTextureGL::UnlockLevel(int level, TPixelImage* image, TDeviceError& error) {
  Level& l = levels_[size_t(level)];
  ZOL_CHECK(image && l.locked == image, "Unlock of a surface that is not locked");
  l.locked = nullptr;
  error = TDeviceError::Ok;
  // A read-only lock uploads nothing and leaves written as it was.
  if (!l.lockReadOnly) {
    const TRect& r = l.lockRect;
    BindForUpload();
    // Row length 0 makes GL take the rows as packed at R's width, matching staging.
    store_->Cache().UnpackRowLength(0);
    glTexSubImage2D(GL_TEXTURE_2D, level, r.left, r.top, r.Width(), r.Height(), format_.format, format_.type,
                    l.staging.data());
    l.written = true;
    error = TakeGLError();
  }
  // Swapping with an empty vector frees the staging memory instead of only clearing it.
  std::vector<uint8_t>().swap(l.staging);
  return error == TDeviceError::Ok;
}

void T3DTextureGL::ReleaseNames() {
  // bytes_ is zeroed afterwards, so a second call frees no memory twice.
  for (Level& l : levels_) store_->Discard(l.framebuffer);
  store_->Discard(texture_);
  store_->FreeMemory(bytes_);
  bytes_ = 0;
}

void T3DTextureGL::DetachFromDevice(bool) {
  ReleaseNames();
  for (Level& l : levels_) std::vector<uint8_t>().swap(l.staging);
  store_ = nullptr;
}

void T3DTextureGL::Dispose() {
  {
    TDeviceLockGuard lock(DeviceLock());
    // A texture already detached has released its names; only one still attached releases them and
    // unregisters.
    if (store_) {
      ReleaseNames();
      store_->Unregister(this);
      store_ = nullptr;
    }
  }
  T3DTexture::Dispose();
}

}  // namespace zol

/*
 * Keeps one single-level three-dimensional RGBA8 texture on the GL device, with its byte count
 * reserved from the store before any GL call. A lock hands out a view of staging_ holding the
 * asked box: read back from the whole level once the texture has been written, zeros before that.
 * Unlocking uploads staging_ into that same box and frees it. Only one box is locked at a time,
 * tracked by locked_. DetachFromDevice and Dispose give the name and memory back to the store and
 * clear store_, after which Alive is false.
 */
#include "render/gl/gl_volume_texture.h"

#include <epoxy/gl.h>

#include <cstring>

#include "foundation/assertion.h"
#include "render/gl/gl_call.h"
#include "render/gl/gl_dev_store.h"
#include "render/gl/gl_error.h"

namespace zol {

TRef<TVolumeTextureGL> TVolumeTextureGL::Create(TGLDevStore& store, int width, int height, int depth,
                                                TDeviceError& error) {
  auto texture = MakeRef<TVolumeTextureGL>(store, width, height, depth);
  // On failure the reference is dropped and ERROR holds the reason: OutOfVideoMemory from the
  // reservation, or the GL error of the allocation.
  if (!texture->Allocate(error)) return nullptr;
  return texture;
}

TVolumeTextureGL::TVolumeTextureGL(TGLDevStore& store, int width, int height, int depth)
    : store_(&store), width_(width), height_(height), depth_(depth) {
  store.Register(this);
}

void TVolumeTextureGL::Bind() {
  store_->Cache().BindTexture(kUploadTextureUnit, GL_TEXTURE_3D, texture_.Get());
}

bool TVolumeTextureGL::Allocate(TDeviceError& error) {
  // Four bytes a texel, in 64 bits so large sides cannot overflow; a 32 x 32 x 32 cube is 131072
  // bytes.
  int64_t bytes = int64_t(width_) * height_ * depth_ * 4;
  if (!store_->ReserveMemory(bytes)) {
    error = TDeviceError::OutOfVideoMemory;
    return false;
  }
  // Set as soon as the reservation succeeds, so DetachFromDevice and Dispose free exactly what was
  // reserved even when the GL calls below fail.
  bytes_ = bytes;
  // Clears any pending error, so the one taken below belongs to these calls only.
  TakeGLError();
  texture_ = GenTexture();
  Bind();
  // Null data only allocates storage; written_ stays false, so LockBox hands out zeros without
  // reading back.
  glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, width_, height_, depth_, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, 0);
  error = TakeGLError();
  return error == TDeviceError::Ok;
}

TRef<TPixelImage> TVolumeTextureGL::LockBox(int level, const TBox* box) {
  TGLCall call(store_.get());
  if (!call.Bound()) {
    SetLastError(TDeviceError::Other);
    return nullptr;
  }
  TBox b = box ? *box : TBox{0, 0, 0, width_, height_, depth_};
  bool inside = b.left >= 0 && b.top >= 0 && b.front >= 0 && b.right <= width_ && b.bottom <= height_ &&
                b.back <= depth_ && b.left < b.right && b.top < b.bottom && b.front < b.back;
  // Only level 0, only one lock at a time, and only a non-empty box inside the texture (right,
  // bottom and back exclusive).
  if (level != 0 || locked_ || !inside) {
    SetLastError(TDeviceError::InvalidCall);
    return nullptr;
  }
  int w = b.right - b.left, h = b.bottom - b.top, d = b.back - b.front;
  size_t row = size_t(w) * 4;
  // Zeroed; a 32 x 32 x 32 box has rows of 128 bytes and 131072 bytes in all.
  staging_.assign(row * h * d, 0);
  if (written_) {
    // GL 3.3 reads whole levels only; cubes are small.
    std::vector<uint8_t> whole(size_t(width_) * height_ * depth_ * 4);
    Bind();
    glGetTexImage(GL_TEXTURE_3D, 0, GL_BGRA, GL_UNSIGNED_BYTE, whole.data());
    TDeviceError error = TakeGLError();
    if (error != TDeviceError::Ok) {
      SetLastError(error);
      return nullptr;
    }
    // Box row y of slice z goes to (z * h + y) * row. For a box at left 2, top 1, front 3 in a
    // 32-cube, its first row comes from texel (3 * 32 + 1) * 32 + 2 of the whole level.
    for (int z = 0; z < d; ++z)
      for (int y = 0; y < h; ++y)
        std::memcpy(staging_.data() + (size_t(z) * h + y) * row,
                    whole.data() + ((size_t(b.front + z) * height_ + b.top + y) * width_ + b.left) * 4, row);
  }
  // The image is w wide and h * d tall, the slices stacked one below the other; it views staging_,
  // so it is only valid until UnlockBox.
  auto image = MakeRef<TPixelImage>(w, h * d, TPixelFormat::kARGB32, staging_.data(), ptrdiff_t(row));
  locked_ = image.get();
  lockBox_ = b;
  SetLastError(TDeviceError::Ok);
  return image;
}

bool TVolumeTextureGL::UnlockBox(int level, TPixelImage* image) {
  TGLCall call(store_.get());
  if (!call.Bound()) return Fail(TDeviceError::Other);
  // Only the image LockBox returned, at level 0.
  ZOL_CHECK(level == 0 && image && image == locked_, "UnlockBox of a box that is not locked");
  locked_ = nullptr;
  const TBox& b = lockBox_;
  int w = b.right - b.left, h = b.bottom - b.top, d = b.back - b.front;
  Bind();
  // Row length 0: rows are packed at w texels, as in staging_.
  store_->Cache().UnpackRowLength(0);
  glTexSubImage3D(GL_TEXTURE_3D, 0, b.left, b.top, b.front, w, h, d, GL_BGRA, GL_UNSIGNED_BYTE,
                  staging_.data());
  // From now on every lock reads the box back.
  written_ = true;
  // Swapping with an empty vector releases the memory itself, not just the contents.
  std::vector<uint8_t>().swap(staging_);
  TDeviceError error = TakeGLError();
  return error == TDeviceError::Ok ? Succeed() : Fail(error);
}

// The contents are lost with the name; clearing store_ makes Alive false and lets Dispose skip the
// store.
void TVolumeTextureGL::DetachFromDevice(bool) {
  store_->Discard(texture_);
  store_->FreeMemory(bytes_);
  bytes_ = 0;
  std::vector<uint8_t>().swap(staging_);
  store_ = nullptr;
}

void TVolumeTextureGL::Dispose() {
  {
    TDeviceLockGuard lock(DeviceLock());
    // A texture already detached has nothing left to give back but its base disposal.
    if (store_) {
      store_->Discard(texture_);
      store_->FreeMemory(bytes_);
      store_->Unregister(this);
      store_ = nullptr;
    }
  }
  TVolumeTexture::Dispose();
}

}  // namespace zol

/*
 * Keeps one video plane's device texture in step with the plane in system memory. Refresh gets the
 * device texture, making it if needed. Unless it is a newly made texture of a kind other than
 * 5-6-5, Refresh locks level 0 and lets FillLevel0 copy the plane in, repeating its edges. When
 * the texture is dropped, the frame is told its textures changed.
 */
#include "render/drawer/video_plane_texture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "render/drawer/t3d_yuv.h"

namespace zol {

TVideoPlaneTexture::TVideoPlaneTexture(T3DScreen& screen, T3DYUV& frame, TPixelImage& plane,
                                       TTextureKind kind)
    : TCustomTexture(screen), frame_(&frame), plane_(&plane) {
  SetKind(kind);
  SetSize({plane.Width(), plane.Height()});
}

void TVideoPlaneTexture::FillLevel0(TPixelImage& level0) {
  if (!plane_) return;
  // The copied area is the overlap of plane and level. An empty overlap leaves the level
  // untouched.
  const int w = std::min(plane_->Width(), level0.Width()), h = std::min(plane_->Height(), level0.Height());
  if (w <= 0 || h <= 0) return;
  // The plane is padded already; past it (the texture's power-of-two rest)
  // its last column and row repeat as well.
  const int bpp = BytesPerPixel(level0.Format());
  // With matching formats the bytes are copied as they are; otherwise each row goes through 32-bit
  // pixels.
  const bool same = plane_->Format() == level0.Format();
  std::vector<uint32_t> row(size_t(level0.Width()));
  for (int y = 0; y < level0.Height(); ++y) {
    // Rows past the plane repeat its last row.
    const int sy = std::min(y, h - 1);
    if (same) {
      uint8_t* out = level0.ScanLine(y);
      std::memcpy(out, plane_->ScanLine(sy), size_t(w) * bpp);
      // For example, a 720-wide plane in a 1024-wide level has columns 720 to 1023 copied from
      // column 719.
      for (int x = w; x < level0.Width(); ++x) std::memcpy(out + x * bpp, out + (w - 1) * bpp, size_t(bpp));
    } else {
      plane_->ReadRow(sy, 0, w, row.data());
      std::fill(row.begin() + w, row.end(), row[size_t(w) - 1]);
      level0.WriteRow(y, 0, level0.Width(), row.data());
    }
  }
}

bool TVideoPlaneTexture::Refresh() {
  // Checked before GetTexture, because that call may make the texture.
  const bool existed = DeviceTexture() != nullptr;
  TRef<T3DTexture> texture = GetTexture();
  if (!texture) return false;
  // Image kinds are filled as they are made; 5-6-5 frames are not.
  if (!existed && Kind() != TTextureKind::RGB565) return true;
  TRef<T3DSurface> surface = texture->GetSurface(0);
  TRef<TPixelImage> level = surface ? surface->Lock(nullptr, false) : nullptr;
  if (!level) return false;
  FillLevel0(*level);
  return surface->Unlock(level.get());
}

void TVideoPlaneTexture::DropTexture() {
  TCustomTexture::DropTexture();
  // After ForgetFrame there is no frame to tell.
  if (frame_) frame_->SetTexturesChanged();
}

}  // namespace zol

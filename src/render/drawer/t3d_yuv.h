// T3DYUV: a video frame as the drawer shows it: Y, U and V planes (U and V
// at half size) for the shader path, or one RGBA plane, or one 5-6-5 grey
// plane made on the CPU (the greyscale path, for devices without the video
// shaders). The planes live in system memory, padded to the upload size by
// repeating their last column and row, so filtering never reads undefined
// texels; the video thread writes them between LockPlane and UnlockPlane
// (a busy count under the frame's own lock), and the drawer sends changed
// planes to their textures on the drawing thread. Made by the drawer
// (CreateVideoImage), which lists it while it lives; the video object owns
// it. Freeing it with planes still locked is an internal-check failure.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

#include "foundation/ref.h"
#include "render/drawer/retired_textures.h"
#include "render/drawer/video_frame_list.h"
#include "render/drawer/video_plane_texture.h"
#include "render/geometry.h"
#include "render/pixel_image.h"

namespace zol {

class T3DScreen;

enum class TVideoPath : uint8_t {
  Planes = 0,     // Y, U, V luminance planes through the video shaders
  RGBA = 1,       // one 32-bit plane
  Greyscale = 2,  // one 5-6-5 plane of grey made on the CPU
};

class T3DYUV : public TRefObject {
 public:
  static constexpr int kY = 0, kU = 1, kV = 2;

  T3DYUV(T3DScreen& screen, int width, int height, TVideoPath path, TRef<TVideoFrameList> list,
         TRef<TRetiredTextures> retired);

  int Width() const { return width_; }
  int Height() const { return height_; }
  TVideoPath Path() const { return path_; }
  bool GreyscalePath() const { return path_ == TVideoPath::Greyscale; }
  int PlaneCount() const { return path_ == TVideoPath::Planes ? 3 : 1; }
  // The pixels a plane holds (U and V: half the frame, rounded down).
  TSize PlaneSize(int plane) const;
  // The size a plane is uploaded at: its size plus up to 8 repeated columns
  // and rows, but no more than the next power of two.
  TSize PaddedSize(int plane) const;
  static int PaddedSide(int side);

  // Video thread: the plane to write (its PlaneSize part; the padding is
  // made at unlock); none for a plane the frame does not have.
  TPixelImage* LockPlane(int plane);
  // Repeats the plane's edge into its padding and marks it changed.
  void UnlockPlane(int plane);
  int Busy();

  // Drawing thread: sends changed planes to their textures. False when
  // there is nothing to draw yet; while the planes are being written the
  // textures keep the previous frame.
  bool Refresh();
  TVideoPlaneTexture* PlaneTexture(int plane) const {
    return plane >= 0 && plane < 3 ? textures_[size_t(plane)].get() : nullptr;
  }
  // A plane texture was dropped (device loss): send every plane again.
  void SetTexturesChanged();
  bool TexturesChanged();
  // The drawer is going: drop the textures; the frame draws nothing more.
  void Stop();

 protected:
  void Dispose() override;

 private:
  void PadPlane(TPixelImage& plane, TSize filled);

  const int width_;
  const int height_;
  const TVideoPath path_;
  TRef<TVideoFrameList> list_;
  TRef<TRetiredTextures> retired_;
  std::recursive_mutex monitor_;  // guards busy_, changed_, textures_ and the planes' content
  int busy_ = 0;
  bool changed_ = false;
  bool written_ = false;  // a frame has been written at least once
  std::array<TRef<TPixelImage>, 3> planes_;
  std::array<TRef<TVideoPlaneTexture>, 3> textures_;
};

}  // namespace zol

// TVideoPlaneTexture: the device copy of one plane of a video frame: a luma
// or chroma plane (8-bit luminance), a whole RGBA frame, or a 5-6-5 grey
// frame made on the CPU. Its pixels are the frame's plane in system memory,
// which the video thread writes; the drawer refreshes the texture from it on
// the drawing thread. When its device texture is dropped (device loss) it
// tells the frame, whose planes are then sent again. Owned by its frame;
// drawing thread.
#pragma once

#include "render/custom_texture.h"

namespace zol {

class T3DYUV;

class TVideoPlaneTexture : public TCustomTexture {
 public:
  // A texture of KIND showing PLANE (owned by FRAME, padded as uploaded).
  TVideoPlaneTexture(T3DScreen& screen, T3DYUV& frame, TPixelImage& plane, TTextureKind kind);

  // Copies the plane into the device texture (making it when missing).
  bool Refresh();
  // The frame is going: the plane is no longer there.
  void ForgetFrame() {
    frame_ = nullptr;
    plane_ = nullptr;
  }

  void FillLevel0(TPixelImage& level0) override;
  void DropTexture() override;

 private:
  T3DYUV* frame_;
  TPixelImage* plane_;
};

}  // namespace zol

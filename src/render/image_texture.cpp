/*
 * A custom texture whose level 0 is filled from a picture in memory. Setting a picture drops any
 * device texture made from the old one and takes the new picture's size (empty without a picture).
 */
#include "render/image_texture.h"

#include <algorithm>

#include "render/color.h"

namespace zol {

TImageTexture::TImageTexture(T3DScreen& screen, TRef<TPixelImage> picture) : TCustomTexture(screen) {
  SetPicture(std::move(picture));
}

void TImageTexture::SetPicture(TRef<TPixelImage> picture) {
  DropTexture();
  picture_ = std::move(picture);
  SetSize(picture_ ? TSize{picture_->Width(), picture_->Height()} : TSize{});
}

void TImageTexture::FillLevel0(TPixelImage& level0) {
  // The picture row by row, and transparent black only where it does not reach.
  const int w = picture_ ? std::min(picture_->Width(), level0.Width()) : 0;
  const int h = picture_ ? std::min(picture_->Height(), level0.Height()) : 0;
  if (picture_) level0.CopyFrom(*picture_);
  // A 100 x 60 picture in a 128 x 64 level leaves columns 100 .. 128 of rows 0 .. 60 and then rows
  // 60 .. 64 transparent black; with no picture w and h are 0 and the whole level is cleared.
  level0.FillRect({w, 0, level0.Width(), h}, kTransparentBlack);
  level0.FillRect({0, h, level0.Width(), level0.Height()}, kTransparentBlack);
}

}  // namespace zol

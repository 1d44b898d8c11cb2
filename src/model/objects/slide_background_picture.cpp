/*
 * An image object, built on fresh empty props, that the slide's background cache fills by name.
 * Fetch loads the picture. When the loaded image carries a colour-management cube, Fetch builds
 * one Cube grade from it, and TileParams puts that grade in both lookup slots each time a tile is
 * prepared.
 */
#include "model/objects/slide_background_picture.h"

#include "model/keyframes/zol_object_props.h"
#include "model/objects/zol_slide.h"
#include "render/device_drawer.h"

namespace zol {

TSlideBackgroundPicture::TSlideBackgroundPicture(TZolSlide& slide, std::string key)
    : TZolImage(&slide, MakeRef<TZolObjectProps>()), key_(std::move(key)) {}

void TSlideBackgroundPicture::Fetch(std::string_view name) {
  needsPicture_ = false;
  SetPicture(FetchPicture(std::string(name)), true);
  grade_ = GetColorLut()
               ? MakeRef<TColorGradeLookup>(TColorGradeMode::Cube, TRef<TPixelImage>(GetColorLut()), nullptr)
               : nullptr;
}

TImageDrawParams TSlideBackgroundPicture::TileParams(int level) {
  TImageDrawParams params;
  params.level = level;
  if (grade_) {
    // The cube alone: both ends of the grade are the same lookup.
    params.gradeMode = TColorGradeMode::Cube;
    params.lookup1 = grade_;
    params.lookup2 = grade_;
  }
  return params;
}

void TSlideBackgroundPicture::Prepare(TDeviceDrawer& drawer, int level) {
  if (Picture() && drawer.IsReady()) drawer.PrepareImage(*this, TileParams(level));
}

void TSlideBackgroundPicture::Dispose() {
  // The grade is dropped before the base image releases its own resources.
  grade_ = nullptr;
  TZolImage::Dispose();
}

}  // namespace zol

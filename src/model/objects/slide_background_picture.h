// TSlideBackgroundPicture: the picture a slide tiles its background with, held
// the way the drawer knows pictures (as an image object, so its textures are
// made, kept and released like every other picture's), with the colour grade
// its colour-management cube gives. Never part of the slide's tree; the slide's
// background cache owns it. Fetched on the loader thread, drawn on the engine's.
#pragma once

#include <string>
#include <string_view>

#include "foundation/ref.h"
#include "model/kinds/zol_image.h"
#include "render/color_grade_lookup.h"

namespace zol {

class TZolSlide;

class TSlideBackgroundPicture : public TZolImage {
 public:
  // A holder for SLIDE's background cached under KEY, without picture yet.
  TSlideBackgroundPicture(TZolSlide& slide, std::string key);

  const std::string& Key() const { return key_; }
  // Loads NAME through the slide's host, with its colour-management cube.
  void Fetch(std::string_view name);
  // The drawing parameters of a tile whose texture is halved LEVEL times.
  TImageDrawParams TileParams(int level);
  // Uploads the textures of LEVEL.
  void Prepare(TDeviceDrawer& drawer, int level);

 protected:
  void Dispose() override;

 private:
  std::string key_;
  TRef<TColorGradeLookup> grade_;
};

}  // namespace zol

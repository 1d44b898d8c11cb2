/*
 * Builds a TSlideBackground from a slide's items. The slide's own list is used only when its
 * bstyle is not 0; otherwise the main list's opt_-prefixed items are used. The chosen bstyle (1
 * colour, 2 picture, 3 gradient) decides which items are read, and the colours are converted for
 * display last.
 */
#include "model/objects/slide_background.h"

#include <string>
#include <string_view>

#include "foundation/ini_list.h"
#include "foundation/ini_value.h"
#include "model/objects/slide_host.h"

namespace zol {
namespace {

uint32_t Rgb(const TIniItem* item, uint32_t fallback) {
  return uint32_t(AsInt64(item, int64_t(fallback))) & 0xFFFFFFu;
}

// A picture tile is a share of the slide; a size that is no number or not
// positive would give no tile (or an endless grid of them).
float PictureSize(const TIniItem* item) {
  const double size = AsReal(item, 100);
  return size > 0 && size < 1e6 ? float(size) : 100.0f;
}

}  // namespace

void TSlideBackground::ConvertColors(const TZolSlideHost* host) {
  displayColor1 = host ? host->DisplayColor(color1) & 0xFFFFFFu : color1;
  if (style == TBackgroundStyle::Solid || color2 == color1)
    displayColor2 = displayColor1;
  else
    displayColor2 = host ? host->DisplayColor(color2) & 0xFFFFFFu : color2;
}

TSlideBackground ReadSlideBackground(const TIniList* main, const TIniList* own, const TZolSlideHost* host) {
  // An absent bstyle, or a bstyle of 0, means the slide has no background of its own.
  const bool ownItems = own && AsInt(own->Find("bstyle"), 0) != 0;
  const TIniList* list = ownItems ? own : main;
  const std::string_view prefix = ownItems ? "" : "opt_";
  auto item = [&](std::string_view key) -> const TIniItem* {
    return list ? list->Find(std::string(prefix) + std::string(key)) : nullptr;
  };

  TSlideBackground background;
  switch (AsInt(item("bstyle"), 0)) {
    case 1:
      background.color1 = Rgb(item("bcolor"), background.color1);
      break;
    case 2:
      background.pictureName = AsString(item("bfn"));
      background.pictureSize = PictureSize(item("bsize"));
      // Without a file name the style stays Solid. Style 2 with an empty bfn therefore shows
      // colour 1 at its default of 0.
      if (!background.pictureName.empty()) background.style = TBackgroundStyle::Picture;
      break;
    case 3:
      switch (AsInt(item("bcolorstyle"), 0)) {
        case 1:
          // The bcolorstyle numbers do not follow the enum's codes: 1 selects the vertical
          // gradient and 2 the horizontal one.
          background.style = TBackgroundStyle::VerticalGradient;
          break;
        case 2:
          background.style = TBackgroundStyle::HorizontalGradient;
          break;
        default:
          break;  // an unknown gradient keeps the solid colour 1
      }
      background.color1 = Rgb(item("bcolor1"), 0);
      background.color2 = Rgb(item("bcolor2"), 0);
      break;
    default:
      break;
  }
  background.ConvertColors(host);
  return background;
}

}  // namespace zol

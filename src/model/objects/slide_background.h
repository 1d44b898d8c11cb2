// TSlideBackground: what a slide shows behind its objects: a colour, a
// gradient between two colours, or a tiled picture; read from the slide's
// own section or, when the slide sets none, the show's "opt_" defaults.
// Transition slides get theirs set piece by piece. A plain value, read on
// the loader thread and drawn on the engine thread.
#pragma once

#include <cstdint>
#include <string>

namespace zol {

class TIniList;
class TZolSlideHost;

// The codes follow the slide's background style byte.
enum class TBackgroundStyle : uint8_t {
  Solid = 0,
  HorizontalGradient = 1,  // colour 1 on the left, colour 2 on the right
  VerticalGradient = 2,    // colour 1 at the top, colour 2 at the bottom
  Picture = 3,
};

struct TSlideBackground {
  TBackgroundStyle style = TBackgroundStyle::Solid;
  std::string pictureName;
  float pictureSize = 100;  // percent of the slide the picture's tile takes
  uint32_t color1 = 0;      // 0xRRGGBB as stored
  uint32_t color2 = 0;
  uint32_t displayColor1 = 0;  // the same in the display's colour space
  uint32_t displayColor2 = 0;

  // Recomputes the display colours through HOST (as stored without one or
  // without colour management); colour 2 shares colour 1's conversion when
  // the style is solid or the colours are equal.
  void ConvertColors(const TZolSlideHost* host);
  friend bool operator==(const TSlideBackground&, const TSlideBackground&) = default;
};

// The background of a slide whose own section is OWN (may be none): its
// "bstyle", "bcolor", "bfn", "bsize", "bcolorstyle", "bcolor1", "bcolor2"
// when its "bstyle" is not 0, else the same items with the "opt_" prefix of
// the show's MAIN section (may be none). Colours are converted through HOST.
TSlideBackground ReadSlideBackground(const TIniList* main, const TIniList* own, const TZolSlideHost* host);

}  // namespace zol

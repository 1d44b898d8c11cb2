/*
 * Reads the show's window from its main section: a caption title only when bordered, no border in
 * screen mode 1, and an output size from the section's window size in modes 0 and 3, else from
 * SCREEN.
 */
#include "engine/slide_show_params.h"

#include <algorithm>

namespace zol {
namespace {

// E.g. 0 gives 1, 20000 gives 16384.
int32_t Side(int32_t value) {
  return std::clamp(value, int32_t(1), TSlideShowParams::kMaxSide);
}

}  // namespace

TSlideShowParams::TSlideShowParams(const TZolSource& source, TSize screen) {
  const TMainSettings& main = source.Main();
  const std::string project = main.Text("projectname", "ZolShow");
  screenMode_ = main.ScreenMode();
  border_ = screenMode_ != 1 && !main.WithoutBorder();
  title_ = border_ ? main.Text("opt_scr_caption", project) : project;
  if (screenMode_ == 0 || screenMode_ == 3)
    outputSize_ = {Side(main.WindowWidth()), Side(main.WindowHeight())};
  else
    outputSize_ = {Side(screen.width), Side(screen.height)};
}

TDisplayMode TSlideShowParams::DisplayMode() const {
  if (screenMode_ == 1) return TDisplayMode::FullScreen;
  return border_ ? TDisplayMode::Bordered : TDisplayMode::Borderless;
}

}  // namespace zol

// TSlideShowParams: the window a show asks for, read once from the main
// section of its project text: title, screen mode, border, output size and
// the display mode the window is told. The base of the slide loader thread,
// which carries these values for the engine. Read-only after construction.
#pragma once

#include <cstdint>
#include <string>

#include "engine/engine_event.h"
#include "foundation/zol_thread.h"
#include "model/show/zol_source.h"
#include "render/geometry.h"

namespace zol {

class TSlideShowParams : public TZolThread {
 public:
  // A window side beyond this is a damaged value, not a window.
  static constexpr int32_t kMaxSide = 16384;

  // The values of SOURCE's main section; SCREEN: the primary screen's size,
  // the output of a full-screen show.
  TSlideShowParams(const TZolSource& source, TSize screen);

  const std::string& WindowTitle() const { return title_; }
  // "opt_scr_full": 1 full screen, anything else a window.
  int32_t ScreenMode() const { return screenMode_; }
  // A window with a frame (never in full screen).
  bool Border() const { return border_; }
  TSize OutputSize() const { return outputSize_; }
  TDisplayMode DisplayMode() const;

 private:
  std::string title_;
  int32_t screenMode_ = 1;
  bool border_ = false;
  TSize outputSize_;
};

}  // namespace zol

// TDialogHost: where a dialog of the kit runs: it opens a window of the
// dialog's size and placement, shows the pictures the kit draws and hands
// back the window's input. The desktop's is a modal window
// (TWindowDialogHost); tests give a scripted queue (TScriptedDialogHost).
// Dialogs opened from a running dialog stack on the same host. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "dialogs/dialog_dpi.h"
#include "dialogs/dialog_input.h"
#include "render/pixel_image.h"

namespace zol {

struct TDialogScreenRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool operator==(const TDialogScreenRect&) const = default;
};

struct TDialogWindowSetup {
  std::string caption;
  int32_t width = 0, height = 0;  // client area, screen pixels
  int32_t placement = 0;          // 0 work area, 1 owner, 2 where the system puts it
  // The owner's client area on the desktop (placement 1).
  std::optional<TDialogScreenRect> owner;
};

class TDialogHost {
 public:
  virtual ~TDialogHost() = default;
  // The screen's dots per inch, read once.
  virtual TDialogDpi Dpi() = 0;
  // Opens a window for a dialog; false with ERROR when none can be made.
  virtual bool Open(const TDialogWindowSetup& setup, std::string& error) = 0;
  // The next input of the newest open window; waits for it.
  virtual TDialogEvent NextEvent() = 0;
  // Shows PICTURE (ARGB, the client size) in the newest open window.
  virtual void Present(const TPixelImage& picture) = 0;
  // Closes the newest open window.
  virtual void Close() = 0;
};

}  // namespace zol

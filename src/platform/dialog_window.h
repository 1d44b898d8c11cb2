// DialogWindow: the desktop window a modal dialog of the program runs in. It
// shows pictures the dialog kit draws itself (the controls are ours, not the
// desktop toolkit's) and hands back the keys, typed characters and mouse
// events that reach it; events of other windows are dropped while it is open
// (that is what makes it modal). Owned by the one who runs the dialog; main
// thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/window_output.h"

struct SDL_Window;

namespace zol::platform {

enum class DialogInputKind { KeyDown, Text, MouseMove, MouseDown, MouseUp, Close, Exposed };

struct DialogInput {
  DialogInputKind kind = DialogInputKind::Exposed;
  uint16_t key = 0;       // virtual-key code (KeyDown)
  uint8_t modifiers = 0;  // Win, Shift, Alt, Ctrl bits
  std::string text;       // UTF-8 (Text)
  int32_t x = 0, y = 0;   // client pixels (mouse)
  uint8_t button = 0;     // 1 left, 4 right, 5 middle
};

class DialogWindow {
 public:
  // A visible window titled TITLE whose client area is WIDTH x HEIGHT
  // pixels; none with ERROR when there is no display.
  static std::unique_ptr<DialogWindow> Create(const std::string& title, int width, int height, std::string& error);
  ~DialogWindow();
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  // The outer rectangle (frame included) on the desktop.
  ScreenRect OuterBounds() const;
  // Moves the window so that its outer top-left corner is at (LEFT, TOP).
  void MoveOuter(int left, int top);
  // Draws ARGB pixels (top row first, PITCH bytes a row) into the client area.
  void Present(const uint32_t* argb, int width, int height, int pitch);
  // The next event of this window, waiting up to TIMEOUTMS; none when none came.
  std::optional<DialogInput> Wait(int timeoutMs);

 private:
  explicit DialogWindow(SDL_Window* window);
  SDL_Window* window_;
  uint32_t id_;
};

// The desktop's work area (without panels) of the primary screen; nothing
// without a display.
std::optional<ScreenRect> DesktopWorkArea();
// Horizontal and vertical dots per inch of the primary screen; 96 when the
// display does not say.
void ScreenDpi(int& horizontal, int& vertical);

}  // namespace zol::platform

// OutputWindow: the desktop window a show is drawn into, prepared for an
// OpenGL context: position and size on the desktop, full screen on the
// monitor it overlaps most, focus. Owned by the main window; main thread
// (the renderer calls it under the device lock from the drawing thread only
// to move it or switch full screen, which SDL allows on X11).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Cursor;

namespace zol::platform {

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

class OutputWindow {
 public:
  // A window at RECT on the desktop (hidden unless VISIBLE); none with ERROR
  // filled when there is no display or the window cannot be made.
  static std::unique_ptr<OutputWindow> Create(const std::string& title, const ScreenRect& rect, bool visible,
                                              std::string& error);
  // Takes over WINDOW (Create makes one).
  explicit OutputWindow(SDL_Window* window) : window_(window) {}
  ~OutputWindow();
  OutputWindow(const OutputWindow&) = delete;
  OutputWindow& operator=(const OutputWindow&) = delete;

  ScreenRect Bounds() const;
  void SetBounds(const ScreenRect& rect);
  // Full screen (desktop mode) over the monitor the window overlaps most, or
  // back to a normal window.
  bool SetFullScreen(bool on);
  bool IsFullScreen() const;
  bool HasInputFocus() const;
  void SetAlwaysOnTop(bool on);
  // A frame (title bar and borders) or none; whether the user may resize it.
  void SetFrame(bool bordered, bool resizable);
  void SetTitle(const std::string& title);
  void SetCursorShown(bool shown);
  enum class PointerShape { Arrow, Hand };
  void SetPointerShape(PointerShape shape);
  // Where the cursor is in client pixels, and whether it is over this window.
  bool CursorPosition(int& x, int& y) const;
  // The frame's thickness on each side (left, top, right, bottom); all 0
  // without a frame or when the window system does not say.
  ScreenRect FrameSize() const;
  void Show();
  // Handles the window events queued so far (moves, resizes, focus).
  void PumpEvents();
  // The desktop's id of the window (an X11 window id).
  uint64_t NativeId() const;

  SDL_Window* Sdl() const { return window_; }

 private:
  SDL_Cursor* hand_ = nullptr;  // made on first use, freed with the window
  PointerShape shape_ = PointerShape::Arrow;
  SDL_Window* window_;
};

}  // namespace zol::platform

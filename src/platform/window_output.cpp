/*
 * Wraps one SDL window prepared for an OpenGL context. Create checks for a display, brings up SDL
 * video and makes the window; the destructor frees the hand cursor, destroys the window and quits
 * the video subsystem, so each created window holds one video init. The other methods read or
 * change position, size, full screen, frame, cursor and focus through SDL calls on the kept
 * window. SetFullScreen first uses the monitor list to move the window onto its main monitor.
 */
#include "platform/window_output.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/display.h"
#include "platform/sdl_video.h"
#include "platform/window_monitors.h"

namespace zol::platform {

std::unique_ptr<OutputWindow> OutputWindow::Create(const std::string& title, const ScreenRect& rect,
                                                   bool visible, std::string& error) {
  if (!HasDisplay()) {
    error = "no display to open a window on";
    return nullptr;
  }
  if (!InitDesktopVideo(error)) return nullptr;
  // The context's own attributes are set when it is made; the window only
  // needs a plain double-buffered visual, since drawing happens off screen.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  // Width and height are clamped to at least 1, so an empty or inverted rect still makes a window.
  SDL_Window* window = SDL_CreateWindow(title.c_str(), rect.left, rect.top, std::max(rect.Width(), 1),
                                        std::max(rect.Height(), 1), flags);
  if (!window) {
    error = std::string("SDL window: ") + SDL_GetError();
    // Failure gives back the video init taken above, so a failed Create leaves the subsystem count
    // as it was.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::make_unique<OutputWindow>(window);
}

OutputWindow::~OutputWindow() {
  if (hand_) {
    // The default cursor is made current before the hand is freed, so the freed cursor is not the
    // current one.
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_FreeCursor(hand_);
  }
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last SDL user gives back what SDL keeps beyond its subsystems (its
  // D-Bus connection).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

ScreenRect OutputWindow::Bounds() const {
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  // Right and bottom are derived from SDL's position and size: at (100, 50) with size 800 x 600
  // the result is {100, 50, 900, 650}.
  return {x, y, x + w, y + h};
}

void OutputWindow::SetBounds(const ScreenRect& rect) {
  SDL_SetWindowPosition(window_, rect.left, rect.top);
  SDL_SetWindowSize(window_, std::max(rect.Width(), 1), std::max(rect.Height(), 1));
}

bool OutputWindow::SetFullScreen(bool on) {
  if (on) {
    // Full-screen desktop mode covers the monitor the window is on: move it
    // onto the monitor it overlaps most first.
    auto monitors = ListMonitors();
    ScreenRect r = Bounds();
    int best = MonitorForRect(monitors, r);
    // The index is checked before the list is read.
    if (best >= 0 && best < int(monitors.size())) {
      const ScreenRect& m = monitors[size_t(best)].bounds;
      SDL_SetWindowPosition(window_, m.left, m.top);
    }
  }
  return SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool OutputWindow::IsFullScreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool OutputWindow::HasInputFocus() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void OutputWindow::SetAlwaysOnTop(bool on) {
  SDL_SetWindowAlwaysOnTop(window_, on ? SDL_TRUE : SDL_FALSE);
}

void OutputWindow::SetFrame(bool bordered, bool resizable) {
  SDL_SetWindowBordered(window_, bordered ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowResizable(window_, resizable ? SDL_TRUE : SDL_FALSE);
}

void OutputWindow::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(window_, title.c_str());
}

void OutputWindow::SetCursorShown(bool shown) {
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void OutputWindow::SetPointerShape(PointerShape shape) {
  if (shape == shape_) return;
  if (shape == PointerShape::Hand && !hand_) hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  // If SDL cannot make the hand cursor, shape_ stays as it was, so a later call tries again.
  if (shape == PointerShape::Hand && !hand_) return;
  shape_ = shape;
  SDL_SetCursor(shape == PointerShape::Hand ? hand_ : SDL_GetDefaultCursor());
}

bool OutputWindow::CursorPosition(int& x, int& y) const {
  int globalX = 0, globalY = 0, windowX = 0, windowY = 0, width = 0, height = 0;
  SDL_GetGlobalMouseState(&globalX, &globalY);
  SDL_GetWindowPosition(window_, &windowX, &windowY);
  SDL_GetWindowSize(window_, &width, &height);
  x = globalX - windowX;
  y = globalY - windowY;
  // X and y are written even when the result is false. It is true only while SDL's mouse focus is
  // this window and the point lies within the client size.
  return SDL_GetMouseFocus() == window_ && x >= 0 && y >= 0 && x < width && y < height;
}

ScreenRect OutputWindow::FrameSize() const {
  int top = 0, left = 0, bottom = 0, right = 0;
  // When SDL cannot report the borders, all four sides are 0.
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return {};
  return {left, top, right, bottom};
}

void OutputWindow::Show() {
  SDL_ShowWindow(window_);
}

void OutputWindow::PumpEvents() {
  SDL_PumpEvents();
}

uint64_t OutputWindow::NativeId() const {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // The version must be filled in before the query. The result is 0 when the query fails, when the
  // window is not on X11, or in builds without the X11 driver.
  if (!SDL_GetWindowWMInfo(window_, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return uint64_t(info.info.x11.window);
#endif
  return 0;
}

}  // namespace zol::platform

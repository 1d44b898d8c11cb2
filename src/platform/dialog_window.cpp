/*
 * Gives a dialog its own SDL window. Create starts desktop video and opens a centred, raised
 * window with text input on, Present copies an ARGB frame into the window surface, and Wait turns
 * the window's events into DialogInput values. Each window holds one start of the video subsystem,
 * which its destructor undoes; DesktopWorkArea and ScreenDpi start and stop video around their
 * single query. Bounds and moves work on outer edges, borders included.
 */
#include "platform/dialog_window.h"

#include <SDL.h>

#include <cmath>

#include "platform/sdl_video.h"
#include "platform/virtual_key.h"

namespace zol::platform {
namespace {

// SDL's left, right and middle buttons map to the codes 1, 4 and 5; any other button gives 0.
uint8_t ButtonCode(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 4;
    case SDL_BUTTON_MIDDLE:
      return 5;
    default:
      return 0;
  }
}

// The id of the window an event belongs to; 0 for events of no window.
uint32_t EventWindow(const SDL_Event& e) {
  // Only the event types that Wait handles are listed here; any other event counts as having no
  // window and is dropped.
  switch (e.type) {
    case SDL_WINDOWEVENT:
      return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return e.key.windowID;
    case SDL_TEXTINPUT:
      return e.text.windowID;
    case SDL_MOUSEMOTION:
      return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return e.button.windowID;
    default:
      return 0;
  }
}

}  // namespace

std::unique_ptr<DialogWindow> DialogWindow::Create(const std::string& title, int width, int height,
                                                   std::string& error) {
  if (!InitDesktopVideo(error)) return nullptr;
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        std::max(width, 1), std::max(height, 1), SDL_WINDOW_SHOWN);
  if (!window) {
    error = SDL_GetError();
    // A window that fails to open still undoes the video start made above.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_RaiseWindow(window);
  SDL_StartTextInput();
  return std::unique_ptr<DialogWindow>(new DialogWindow(window));
}

DialogWindow::DialogWindow(SDL_Window* window) : window_(window), id_(SDL_GetWindowID(window)) {}

DialogWindow::~DialogWindow() {
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

ScreenRect DialogWindow::OuterBounds() const {
  int x = 0, y = 0, w = 0, h = 0, top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  // When SDL cannot report the borders they count as zero, which gives the client area. Example: a
  // client at (100, 50) sized 400×300, with a top border of 30 and the other borders 1, gives (99,
  // 20, 501, 351).
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  return {x - left, y - top, x + w + right, y + h + bottom};
}

void DialogWindow::MoveOuter(int left, int top) {
  int borderTop = 0, borderLeft = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &borderTop, &borderLeft, &bottom, &right) != 0) borderTop = borderLeft = 0;
  // The client origin sits one border inside the outer corner asked for, which is the reverse of
  // OuterBounds.
  SDL_SetWindowPosition(window_, left + borderLeft, top + borderTop);
}

void DialogWindow::Present(const uint32_t* argb, int width, int height, int pitch) {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) return;
  // The surface wraps the caller's pixels without copying them. With blending off, the blit
  // overwrites the window's pixels, converting them to the window's format.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32, pitch,
                                                           SDL_PIXELFORMAT_ARGB8888);
  if (!source) return;
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(source, nullptr, target, nullptr);
  SDL_FreeSurface(source);
  SDL_UpdateWindowSurface(window_);
}

std::optional<DialogInput> DialogWindow::Wait(int timeoutMs) {
  SDL_Event e;
  // Nothing is returned both on a timeout and for every dropped event, and the event is taken off
  // the queue in either case.
  if (!SDL_WaitEventTimeout(&e, timeoutMs)) return std::nullopt;
  // Everything else on the desktop waits while the dialog is open.
  if (EventWindow(e) != id_) return std::nullopt;
  DialogInput input;
  switch (e.type) {
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          input.kind = DialogInputKind::Close;
          return input;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          input.kind = DialogInputKind::Exposed;
          return input;
        default:
          return std::nullopt;
      }
    case SDL_KEYDOWN:
      input.kind = DialogInputKind::KeyDown;
      input.key = VirtualKeyFromSdl(e.key.keysym.sym);
      input.modifiers = ModifiersFromSdl(e.key.keysym.mod);
      if (input.key == 0) return std::nullopt;
      return input;
    case SDL_TEXTINPUT:
      input.kind = DialogInputKind::Text;
      input.text = e.text.text;
      return input;
    case SDL_MOUSEMOTION:
      input.kind = DialogInputKind::MouseMove;
      input.x = e.motion.x, input.y = e.motion.y;
      return input;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      input.kind = e.type == SDL_MOUSEBUTTONDOWN ? DialogInputKind::MouseDown : DialogInputKind::MouseUp;
      input.x = e.button.x, input.y = e.button.y;
      input.button = ButtonCode(e.button.button);
      // Mouse button events carry no modifier state, so the keyboard state at the time of handling
      // is used.
      input.modifiers = ModifiersFromSdl(uint16_t(SDL_GetModState()));
      return input;
    default:
      return std::nullopt;
  }
}

std::optional<ScreenRect> DesktopWorkArea() {
  std::string error;
  if (!InitDesktopVideo(error)) return std::nullopt;
  SDL_Rect r{};
  // Only the first display is asked.
  const bool known = SDL_GetDisplayUsableBounds(0, &r) == 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (!known) return std::nullopt;
  // Width and height become the right and bottom edges: a 1920×1040 area at the origin gives (0,
  // 0, 1920, 1040).
  return ScreenRect{r.x, r.y, r.x + r.w, r.y + r.h};
}

void ScreenDpi(int& horizontal, int& vertical) {
  horizontal = vertical = 96;
  std::string error;
  if (!InitDesktopVideo(error)) return;
  float d = 0, h = 0, v = 0;
  // A reading outside 48 to 960 on either axis keeps 96 for both: 120 by 30 gives 96 by 96.
  if (SDL_GetDisplayDPI(0, &d, &h, &v) == 0 && h >= 48 && v >= 48 && h <= 960 && v <= 960) {
    horizontal = int(std::lround(h));
    vertical = int(std::lround(v));
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace zol::platform

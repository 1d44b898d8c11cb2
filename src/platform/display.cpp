/*
 * Answers questions about the display and shows warning and yes/no boxes through SDL, each first
 * checking the X11 and Wayland environment variables so that nothing tries to reach a desktop that
 * is absent. DisplayBitsPerPixel starts SDL's video only for its one query and quits it again
 * right after. The message boxes are shown without a parent window. InhibitScreenSaver acts only
 * when other code already has SDL's video running.
 */
#include "platform/display.h"

#include <SDL.h>

#include <cstdio>

#include "platform/process.h"
#include "platform/sdl_video.h"

namespace zol::platform {

// A variable that is set but empty counts as unset; either variable alone is enough.
bool HasDisplay() {
  auto nonEmpty = [](const char* name) {
    auto v = GetEnv(name);
    return v && !v->empty();
  };
  return nonEmpty("DISPLAY") || nonEmpty("WAYLAND_DISPLAY");
}

std::optional<int> DisplayBitsPerPixel() {
  if (!HasDisplay()) return std::nullopt;
  // Each successful start here is paired with the SDL_QuitSubSystem call below, as sdl_video.h
  // asks.
  if (std::string error; !InitDesktopVideo(error)) return std::nullopt;
  std::optional<int> bits;
  SDL_DisplayMode mode{};
  // Display index 0 is taken as the primary; SDL_BITSPERPIXEL reads the depth out of the mode's
  // pixel format.
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0) bits = int(SDL_BITSPERPIXEL(mode.format));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return bits;
}

void ShowWarningMessage(const std::string& caption, const std::string& text) {
  std::string shown = text;
  // For example "a\rb" is shown on two lines.
  for (char& c : shown)
    if (c == '\r') c = '\n';
  // A non-zero result means the box could not be shown, so the text falls through to standard
  // error.
  if (HasDisplay() &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption.c_str(), shown.c_str(), nullptr) == 0)
    return;
  fprintf(stderr, "%s: %s\n", caption.c_str(), shown.c_str());
}

bool AskYesNo(const std::string& caption, const std::string& text, const std::string& yes,
              const std::string& no) {
  if (!HasDisplay()) return false;
  std::string shown = text;
  for (char& c : shown)
    if (c == '\r') c = '\n';
  // Escape picks id 0 (no) and Return picks id 1 (yes); only id 1 answers yes, so Escape, closing
  // the box or a failed call all answer no.
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no.c_str()},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes.c_str()},
  };
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_WARNING;
  box.title = caption.c_str();
  box.message = shown.c_str();
  box.numbuttons = 2;
  box.buttons = buttons;
  int chosen = 0;
  return SDL_ShowMessageBox(&box, &chosen) == 0 && chosen == 1;
}

void InhibitScreenSaver(bool inhibit) {
  // It never starts SDL's video itself; without it running, the call does nothing.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (inhibit)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

}  // namespace zol::platform

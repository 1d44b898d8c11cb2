#include "platform/sdl_video.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace zol::platform {
namespace {

// A desktop that is still starting (or a busy X server) can refuse the
// first connection: one more try after this pause.
constexpr auto kRetryPause = std::chrono::milliseconds(250);

bool StartVideo(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return false;
  }
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string driver = current ? current : "";
  if (driver == "x11" || driver == "wayland") return true;
  error = "the desktop cannot be reached (SDL video driver \"" + driver + "\")";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return false;
}

}  // namespace

bool InitDesktopVideo(std::string& error) {
  // The user's own SDL_VIDEODRIVER wins (the hint's default priority).
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,wayland", SDL_HINT_DEFAULT);
  if (StartVideo(error)) return true;
  std::this_thread::sleep_for(kRetryPause);
  return StartVideo(error);
}

}  // namespace zol::platform

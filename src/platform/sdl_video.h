// Starting SDL's video side for the desktop: only the X11 and Wayland
// drivers are accepted (SDL would otherwise settle for an offscreen driver
// when the desktop does not answer at once, and windows would go nowhere).
// Main thread; pair each successful call with SDL_QuitSubSystem(SDL_INIT_VIDEO).
#pragma once

#include <string>

namespace zol::platform {

// Whether SDL's video is up on the desktop; ERROR says why not.
bool InitDesktopVideo(std::string& error);

}  // namespace zol::platform

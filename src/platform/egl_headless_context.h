// Headless OpenGL contexts on EGL's surfaceless platform (Mesa): no display,
// no window, drawing only into framebuffer objects. Any thread.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "platform/gl_context.h"

namespace zol::platform {

// A new OpenGL 3.3 core context, robust when the driver offers it; none with
// ERROR filled when no context can be made.
std::unique_ptr<GLContext> CreateHeadlessGLContext(std::string& error);

// Initialises the process's EGL display (loading and starting the driver,
// a good part of a headless run's start-up) on a thread of its own while the
// caller goes on with other start-up work; the first context waits for it.
// The destructor waits for the thread.
class HeadlessDisplayWarmup {
 public:
  HeadlessDisplayWarmup();
  ~HeadlessDisplayWarmup();
  HeadlessDisplayWarmup(const HeadlessDisplayWarmup&) = delete;
  HeadlessDisplayWarmup& operator=(const HeadlessDisplayWarmup&) = delete;

 private:
  std::thread thread_;
};

}  // namespace zol::platform

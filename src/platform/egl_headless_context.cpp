/*
 * Makes headless OpenGL 3.3 core contexts on one EGL display shared by the whole process.
 * SharedDisplay initialises that display once, trying Mesa's surfaceless platform before the
 * default display, and keeps both the display and any error for later callers.
 * CreateHeadlessGLContext then chooses a config when the driver needs one and tries a robust
 * context before a plain one. HeadlessDisplayWarmup calls SharedDisplay on its own thread so the
 * slow first initialisation overlaps other start-up; std::call_once makes any other caller wait
 * until it ends. EglHeadlessContext holds the display and context without any surface.
 */
#include "platform/egl_headless_context.h"

#include <epoxy/egl.h>

#include <cstring>
#include <mutex>

namespace zol::platform {
namespace {

// Client extensions are queried on EGL_NO_DISPLAY; a null string is treated as none offered.
bool HasClientExtension(const char* name) {
  const char* all = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  return all && epoxy_extension_in_string(all, name);
}

// One display for the process, initialised on first use and kept: terminating
// it would invalidate every context still alive.
EGLDisplay SharedDisplay(std::string& error) {
  static std::once_flag once;
  static EGLDisplay display = EGL_NO_DISPLAY;
  static std::string initError;
  std::call_once(once, [] {
    if (HasClientExtension("EGL_MESA_platform_surfaceless"))
      display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // Used when the surfaceless platform is not offered or did not give a display.
    if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
      initError = "EGL: no display can be initialised (error " + std::to_string(eglGetError()) + ")";
      display = EGL_NO_DISPLAY;
    }
  });
  // Every caller receives the error of the one initialisation, not just the first caller.
  error = initError;
  return display;
}

class EglHeadlessContext : public GLContext {
 public:
  EglHeadlessContext(EGLDisplay display, EGLContext context, bool robust)
      : display_(display), context_(context), robust_(robust) {}
  ~EglHeadlessContext() override {
    // The context is unbound first only when it is current on the calling thread.
    if (eglGetCurrentContext() == context_)
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }

  bool MakeCurrent() override {
    // The bound API is per-thread EGL state, so it is set again before each make-current on
    // whichever thread calls.
    eglBindAPI(EGL_OPENGL_API);
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
  }
  void ReleaseCurrent() override {
    eglBindAPI(EGL_OPENGL_API);
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  // With no surface there is nothing to swap; the swap interval is likewise ignored and the
  // drawable size is 0 x 0.
  void SwapBuffers() override {}
  bool HasWindowSurface() const override { return false; }
  void DrawableSize(int& width, int& height) const override { width = height = 0; }
  bool IsRobust() const override { return robust_; }
  void SetSwapInterval(int) override {}

 private:
  EGLDisplay display_;
  EGLContext context_;
  bool robust_;
};

EGLContext TryCreate(EGLDisplay display, EGLConfig config, bool robust) {
  // At most 11 entries are used: 6 for version and profile, 4 for robustness and the terminator.
  EGLint attribs[16];
  int n = 0;
  attribs[n++] = EGL_CONTEXT_MAJOR_VERSION;
  attribs[n++] = 3;
  attribs[n++] = EGL_CONTEXT_MINOR_VERSION;
  attribs[n++] = 3;
  attribs[n++] = EGL_CONTEXT_OPENGL_PROFILE_MASK;
  attribs[n++] = EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT;
  if (robust) {
    attribs[n++] = EGL_CONTEXT_OPENGL_ROBUST_ACCESS;
    attribs[n++] = EGL_TRUE;
    attribs[n++] = EGL_CONTEXT_OPENGL_RESET_NOTIFICATION_STRATEGY;
    attribs[n++] = EGL_LOSE_CONTEXT_ON_RESET;
  }
  attribs[n++] = EGL_NONE;
  return eglCreateContext(display, config, EGL_NO_CONTEXT, attribs);
}

}  // namespace

std::unique_ptr<GLContext> CreateHeadlessGLContext(std::string& error) {
  EGLDisplay display = SharedDisplay(error);
  if (display == EGL_NO_DISPLAY) return nullptr;
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = "EGL: desktop OpenGL is not available";
    return nullptr;
  }
  EGLConfig config = EGL_NO_CONFIG_KHR;
  // With EGL_KHR_no_config_context the context is made with EGL_NO_CONFIG_KHR; otherwise the first
  // config offering desktop OpenGL and pbuffers is taken.
  if (!epoxy_has_egl_extension(display, "EGL_KHR_no_config_context")) {
    const EGLint want[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(display, want, &config, 1, &count) || count == 0) {
      error = "EGL: no configuration for desktop OpenGL";
      return nullptr;
    }
  }
  // epoxy reports EGL 1.5 as 15, where robustness is part of the core.
  bool robust = epoxy_has_egl_extension(display, "EGL_EXT_create_context_robustness") ||
                epoxy_egl_version(display) >= 15;
  // A refused robust context clears robust before the plain try, so IsRobust reports what was
  // actually made.
  EGLContext context = robust ? TryCreate(display, config, true) : EGL_NO_CONTEXT;
  if (context == EGL_NO_CONTEXT) {
    robust = false;
    context = TryCreate(display, config, false);
  }
  if (context == EGL_NO_CONTEXT) {
    error = "EGL: no OpenGL 3.3 core context (error " + std::to_string(eglGetError()) + ")";
    return nullptr;
  }
  return std::make_unique<EglHeadlessContext>(display, context, robust);
}

HeadlessDisplayWarmup::HeadlessDisplayWarmup()
    : thread_([] {
        std::string error;
        SharedDisplay(error);
      }) {}

// Waits for the display initialisation to end, so the thread never outlives this object.
HeadlessDisplayWarmup::~HeadlessDisplayWarmup() { thread_.join(); }

}  // namespace zol::platform

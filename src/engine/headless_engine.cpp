/*
 * Builds a show played without a window. Open installs the GL engine and makes a virtual audio
 * device. It then makes an engine on a headless draw device, with a virtual clock and the setup's
 * options, and opens the project. The show is set running only after the drawer passes its checks.
 * The destructor releases the engine before it ends the WAV file.
 */
#include "engine/headless_engine.h"

#include "render/gl/gl_engine.h"
#include "render/headless_draw_device.h"

namespace zol {

std::unique_ptr<THeadlessEngine> THeadlessEngine::Open(TRef<TFileAccessor> accessor, TRef<TIniFile> project,
                                                       const THeadlessSetup& setup, std::string& message) {
  InstallGLEngine();
  TRef<TVirtualWaveOutDevice> audio = MakeRef<TVirtualWaveOutDevice>(setup.audioPath, setup.captureAudio, setup.audioFirstFrame);
  TEngineOptions options;
  options.virtualClock = true;
  options.fillLoaderWindow = setup.fillLoaderWindow;
  options.audioOutput = [audio] { return TRef<TWaveOutDevice>(audio); };
  options.sourceSetup = setup.sourceSetup;
  options.cover = setup.cover;
  options.screenSize = setup.size;
  options.overlay = setup.overlay;
  TRef<TZolEngine> engine =
      MakeRef<TZolEngine>(MakeRef<THeadlessDrawDevice>(setup.size.width, setup.size.height), options);
  engine->EnableSlideEndActions(setup.slideEndActions);
  engine->Open(std::move(accessor), std::move(project), setup.position);
  T3DDrawer& drawer = engine->Controller().Drawer();
  // The drawer is reached through the opened engine, so the check runs after Open. On failure the
  // engine is released when this scope ends, and the caller gets only MESSAGE.
  if (!drawer.TestDevice() || !drawer.IsReady()) {
    message = "No graphics device to draw on: OpenGL 3.3 through EGL (Mesa) is needed";
    return nullptr;
  }
  engine->PostPause(false);
  return std::make_unique<THeadlessEngine>(std::move(engine), std::move(audio));
}

THeadlessEngine::~THeadlessEngine() {
  // The engine goes first: its music player lets go of the device.
  engine_ = nullptr;
  audio_->FinishWav();
}

}  // namespace zol

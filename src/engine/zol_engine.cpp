// TZolEngine: construction, opening shows, the loader and music player it
// replaces, and shutting down.
#include "engine/zol_engine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/virtual_wave_out_device.h"
#include "engine/engine_transitions.h"
#include "foundation/assertion.h"
#include "foundation/log.h"
#include "platform/clock.h"
#include "platform/window_monitors.h"
#include "video/video_install.h"

namespace zol {
namespace {

// The desktop's first monitor, whose size a full-screen show takes.
TSize PrimaryScreen() {
  const std::vector<platform::MonitorInfo> monitors = platform::ListMonitors();
  if (monitors.empty()) return {1920, 1080};
  const platform::ScreenRect& bounds = monitors.front().bounds;
  return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

}  // namespace

TZolEngine::TZolEngine(TRef<TDrawDevice> device, TEngineOptions options)
    : options_(std::move(options)),
      interpolator_(MakeRef<TFrameInterpolator>()),
      controller_(MakeRef<TZolDrawController>(device.get(), true)),
      root_(MakeRef<TRootItem>()) {
  ZOL_CHECK(device, "ZolEngine without DrawDevice");
  screen_ = options_.screenSize.value_or(TSize{});
  if (screen_.width <= 0 || screen_.height <= 0) screen_ = PrimaryScreen();
  InstallEngineTransitions();
  // Video objects reach their clips through the video module.
  InstallVideo();
  // Headless runs draw every picture a frame holds at once.
  if (options_.virtualClock) controller_->Drawer().SetUploadBudget(-1);
  // A virtual clock runs the show raw: nothing to smooth.
  if (options_.virtualClock && !options_.smoothVirtualClock) interpolator_->Hold();
}

bool TZolEngine::Start() {
  if (options_.virtualClock) return false;
  return TCustomZolEngine::Start();
}

TSize TZolEngine::OutputSize() const {
  const TSize client = controller_->ClientSize();
  return {std::max(client.width, 10), std::max(client.height, 10)};
}

TRef<TZolMusicPlayer> TZolEngine::NewMusicPlayer() {
  TMusicPlayerOptions options;
  if (options_.audioOutput) options.device = options_.audioOutput();
  if (options_.virtualClock) {
    // Only audio consumed on the virtual clock keeps the show clock exact.
    auto* device = dynamic_cast<TVirtualWaveOutDevice*>(options.device.get());
    if (!device) {
      if (!virtualAudio_) virtualAudio_ = MakeRef<TVirtualWaveOutDevice>();
      options.device = virtualAudio_;
    } else {
      virtualAudio_ = TRef<TVirtualWaveOutDevice>(device);
    }
    if (!audioBaseSet_) {
      audioBase_ = virtualAudio_->Now() - virtualNow_;
      audioBaseSet_ = true;
    }
  }
  options.manualStepping = options_.virtualClock;
  TRef<TZolMusicPlayer> player = MakeRef<TZolMusicPlayer>(source_, options);
  player->Start();
  player->SetRunState(false);
  return player;
}

void TZolEngine::StopLoader() {
  if (!loader_) return;
  if (loader_->Started()) {
    // A loader sending its list waits for this thread: keep handling our
    // own events until it has ended.
    loader_->RequestStop();
    while (loader_->IsRunning()) {
      Events().Process();
      platform::SleepMs(3);
    }
    loader_->WaitFor(-1);
  }
  loader_ = nullptr;
}

void TZolEngine::ReleaseSlides() {
  if (containers_.empty()) return;
  T3DDrawer& drawer = controller_->Drawer();
  for (const TRef<TDrawContainer>& container : containers_)
    if (TZolSlide* slide = container->Slide()) slide->ReleaseDevice(drawer);
}

void TZolEngine::Open(TRef<TFileAccessor> accessor, TRef<TIniFile> project, double position, bool reopen) {
  ZOL_CHECK(project, "ZolEngine.Open without project");
  if (!std::isfinite(position) || position < 0) position = 0;
  LogText(std::string(reopen ? "Reopen from new position>>>>>>>> " : "Open from new position>>>>>>>> ") +
          std::to_string(int64_t(position)));
  endReported_ = false;
  // A new show starts from its position whatever the old one was doing.
  StopPlayback();
  StopLoader();
  ReleaseSlides();
  containers_.clear();
  root_->Clear();
  root_->SetOverlay(nullptr);
  overlay_ = nullptr;
  // The same show reopened keeps its music; another show brings its own.
  if (!reopen) music_ = nullptr;

  source_ = nullptr;
  source_ = MakeRef<TZolSource>(accessor, project, options_.sourceSetup);
  if (!source_->FileAccessor() && accessor) source_->SetFileAccessor(accessor);
  loader_ =
      MakeRef<TZolSlideLoader>(source_, screen_, options_.effectResources, TRef<TThreadEventList>(&Events()));
  if (!music_) music_ = NewMusicPlayer();

  if (!reopen) {
    PostToMain(
        {TEngineEventType::WindowGeometry,
         TWindowGeometry{loader_->OutputSize().width, loader_->OutputSize().height, loader_->DisplayMode()}});
    controller_->OpenDrawer();
  }
  loader_->SetOutput(OutputSize(), options_.cover);
  // The loader's lock may be held for a whole slide build: the frame loop
  // keeps its own copy of the geometry.
  slideRect_ = loader_->GetSlideRect();
  fittedOutput_ = loader_->FittedOutput();

  if (options_.overlay) {
    TOverlaySetup setup;
    setup.accessor = accessor;
    setup.project = project;
    setup.slideRect = slideRect_;
    setup.outputSize = OutputSize();
    setup.root = root_.get();
    setup.running = [this] { return bool(playing_); };
    setup.seek = [this](double time) {
      RunAction({TActionCode::GotoTime, int32_t(std::clamp(time, 0.0, kNever)), {}});
    };
    setup.setVolume = [this](double volume) { volume_ = float(std::clamp(volume, 0.0, 1.0)); };
    setup.volume = volume_;
    setup.showLength = source_->ShowLength();
    setup.clock = [this] { return Now(); };
    try {
      overlay_ = options_.overlay(setup);
    } catch (const std::exception& e) {
      LogText(std::string("Overlay not made: ") + e.what());
    }
    root_->SetOverlay(overlay_);
  }

  MoveTo(position);
  interpolator_->Reset();
  LogText("Loader Inited To Time : " + std::to_string(int64_t(position)));
}

void TZolEngine::Dispose() {
  // Events posted from now on are dropped; a running thread ends first.
  if (Started())
    StopAndWait();
  else
    RequestStop();
  StopLoader();
  music_ = nullptr;
  ReleaseSlides();
  containers_.clear();
  if (root_) {
    root_->Clear();
    root_->SetOverlay(nullptr);
  }
  overlay_ = nullptr;
  pending_ = nullptr;
  processing_ = nullptr;
  source_ = nullptr;
  root_ = nullptr;
  controller_ = nullptr;
  interpolator_ = nullptr;
  TCustomZolEngine::Dispose();
}

}  // namespace zol

// TZolEngine: the main loop: one step of it, the show clock, starting and
// stopping playback, barriers and program starts from slide end actions,
// the end of the show, and the virtual clock of headless runs.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/zol_engine.h"
#include "foundation/assertion.h"
#include "foundation/log.h"
#include "foundation/ms_clock.h"
#include "package/load_yield.h"
#include "platform/clock.h"

namespace zol {
namespace {

int32_t ClampToInt(double value) {
  if (!(value > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (!(value < std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return int32_t(value);
}

}  // namespace

double TZolEngine::Now() const {
  return options_.virtualClock ? virtualNow_ : double(MsClock());
}

double TZolEngine::SharedTime() const {
  return loader_ ? loader_->Timing().GetTime() : startOffset_;
}

void TZolEngine::Step() {
  platform::SleepMs(MainLoopStep(true));
}

int TZolEngine::MainLoopStep(bool frameAllowed) {
  // 1. The volume the main thread (or the overlay) asked for.
  if (music_ && music_->GetMasterVolume() != volume_.load()) music_->SetMasterVolume(volume_);

  // 2. Requests, then the loader.
  if (!StopRequested()) {
    Events().Process();
    ProcessPendingRequest();
    if (loader_) {
      if (options_.virtualClock)
        FeedLoader();
      else if (!loader_->IsRunning())
        loader_->Start();
    }
  }

  // 3. The output.
  const TDeviceStatus state = controller_->State();
  if (!frameDrawn_) ++framesNotDrawn_;
  frameDrawn_ = false;
  if (HasFlag(state, TDeviceStatus::Refreshed | TDeviceStatus::RendererLost)) forceRedraw_ = true;
  if (redrawRequested_.exchange(false)) forceRedraw_ = true;

  // 4. - 7. Whether the show runs now.
  bool running = Running(state);
  if (!running && playing_) {
    LogText("TZolEngine.MainLoop: SetActive(False) - Stop by not NewActive");
    forceRedraw_ = true;
    StopPlayback();
  }
  if (HasFlag(state, TDeviceStatus::Ready) && HasFlag(state, TDeviceStatus::RendererLost)) {
    running = false;
    Reinitialise(state);
  }
  if (running && !playing_) {
    LogText("TZolEngine.MainLoop: SetActive(True) - Start by NewActive");
    StartPlayback();
  }

  // 8. The time, the slide end actions, the frame and the position report.
  int pause = 1;
  if (!StopRequested() && source_ && loader_) {
    double requested = CurrentShowTime();
    if (overlay_) overlay_->Tick(requested);
    ApplyBarrier(requested);
    TTiming& timing = loader_->Timing();
    const double length = source_->ShowLength();
    if (!source_->Repeats() && timing.GetTime() >= length) {
      timing.SetTime(length);
      if (!endReported_) {
        endReported_ = true;
        PostToMain({TEngineEventType::Position,
                    TPositionReport{currentSequence_, ClampToInt(length), ClampToInt(length), true}});
      }
    }
    const double t = timing.GetTime();
    if (playing_ && appStart_.time <= t) {
      const std::string program = appStart_.program;
      FindNextAppStart(t);
      RunAction({TActionCode::RunApp, 0, program});
    }
    if (frameAllowed) {
      if (!containers_.empty() && SlidesReadyToDraw(t))
        DrawFrame(t, forceRedraw_);
      else if (HasFlag(state, TDeviceStatus::Refreshed))
        DrawEmptyFrame();
    }
    pause = Now() - lastFrameTick_ < kFrameIntervalMs ? 3 : 1;
    ReportPosition(t);
  }
  return pause;
}

void TZolEngine::ProcessPendingRequest() {
  if (!pending_) return;
  processing_ = std::move(pending_);
  LogText("TZolEngine: Begin ProcessAsyncOpen");
  try {
    if (!processing_->IsSeek()) {
      LogText("TZolEngine: Process AsyncEvent Open");
      Open(processing_->accessor, processing_->project, processing_->position, false);
    } else {
      LogText("TZolEngine: Process AsyncEvent SetPosition");
      StopPlayback();
      if (loader_) {
        MoveTo(processing_->position);
        // Moving back before the end lets the end be reached (and told) again.
        endReported_ = false;
      }
    }
  } catch (const std::exception& e) {
    LogText(std::string("TZolEngine: request failed: ") + e.what());
  }
  currentSequence_ = processing_->sequence;
  LogBool("TZolEngine: Process AsyncEvent Curren Pause Status: ", paused_);
  paused_ = processing_->paused;
  LogBool("TZolEngine: Process AsyncEvent New Pause Status: ", paused_);
  processing_ = nullptr;
}

bool TZolEngine::Running(TDeviceStatus state) {
  if (!source_ || !loader_ || !music_) return false;
  if (source_->PauseWhenInactive() && !HasFlag(state, TDeviceStatus::Active)) return false;
  // A show that does not repeat stands at its end until it is moved back.
  if (EndReached()) return false;
  if (paused_ || atBarrier_) return false;
  if (overlay_ && overlay_->PausingDialogOpen()) return false;
  if (!SlidesReadyToStart(SharedTime())) return false;
  return IsMusicReady();
}

bool TZolEngine::EndReached() const {
  return source_ && !source_->Repeats() && SharedTime() >= source_->ShowLength();
}

bool TZolEngine::SlidesReadyToStart(double t) const {
  if (playing_) return true;
  if (!loader_ || int(containers_.size()) < loader_->Window()) return false;
  const TSlideTiming& first = containers_.front()->Timing();
  return t >= first.begin + first.incoming && t <= containers_.back()->Timing().end;
}

bool TZolEngine::SlidesReadyToDraw(double t) const {
  if (playing_) return true;
  switch (containers_.size()) {
    case 0:
      return false;
    case 1: {
      const TSlideTiming& only = containers_[0]->Timing();
      return only.begin + only.incoming <= t && t <= only.nextBegin;
    }
    case 2: {
      const TSlideTiming& first = containers_[0]->Timing();
      const TSlideTiming& second = containers_[1]->Timing();
      return first.begin + first.incoming <= t && t <= first.end && second.begin <= t &&
             t <= second.nextBegin;
    }
    default: {
      const TSlideTiming& first = containers_.front()->Timing();
      return t >= first.begin + first.incoming && t <= containers_.back()->Timing().end;
    }
  }
}

bool TZolEngine::IsMusicReady() {
  if (!playing_) {
    // The music waits where the show stands, up to the next barrier.
    const double t = SharedTime();
    if (music_->Position() != t || music_->LastLimit() != barrier_.time)
      music_->SetTimeAndLimit(barrier_.time, t);
  }
  const bool ready = music_->IsReady();
  if (playing_ && !ready) LogText("TZolEngine.IsMusicReady: False");
  return ready;
}

double TZolEngine::CurrentShowTime() {
  if (!playing_ || !music_) return startOffset_;
  return interpolator_->Next(music_->Position() - startOffset_);
}

void TZolEngine::StartPlayback() {
  T3DDrawer& drawer = controller_->Drawer();
  for (const TRef<TDrawContainer>& container : containers_) {
    TZolSlide* slide = container->Slide();
    if (!slide) continue;
    const double at = startOffset_ - container->Timing().begin;
    try {
      slide->PrepareDevice(drawer);
      LogText("PreloadEx Time: " + std::to_string(int64_t(at)));
      slide->PrepareAt(drawer, at);
    } catch (const std::exception& e) {
      LogText(std::string("Slide not prepared: ") + e.what());
    }
  }
  if (music_->LastLimit() != barrier_.time) music_->SetLimit(barrier_.time);
  music_->SetRunState(true);
  playing_ = true;
  everRan_ = true;
  startOffset_ = music_->Position() - SharedTime();
  if (!options_.virtualClock) SetLoadYieldMode(TLoadYieldMode::Playing);
  if (!options_.virtualClock || options_.smoothVirtualClock) interpolator_->Release();
}

void TZolEngine::StopPlayback() {
  interpolator_->Hold();
  playing_ = false;
  if (music_) music_->SetRunState(false);
  startOffset_ = SharedTime();
  if (!options_.virtualClock) SetLoadYieldMode(TLoadYieldMode::Off);
}

void TZolEngine::ApplyBarrier(double& requested) {
  TTiming& timing = loader_->Timing();
  if (!playing_ || !barrier_.set || requested < barrier_.time) {
    timing.SetTime(requested);
    return;
  }
  LogText("TZolEngine.MainLoop: SetActive(False) - Stop by Barrier");
  StopPlayback();
  if (barrier_.loopLength > 0) {
    // Back by whole loops, to below the barrier.
    const double loops = std::floor((requested - barrier_.time) / barrier_.loopLength) + 1;
    requested -= loops * barrier_.loopLength;
  } else {
    atBarrier_ = true;
    requested = barrier_.time;
    FindNextBarrier(requested);
  }
  timing.SetTime(requested);
  startOffset_ = requested;
  music_->SetTimeAndLimit(barrier_.time, requested);
}

void TZolEngine::FindNextBarrier(double t) {
  barrier_ = {};
  if (!source_ || source_->SlideCount() <= 0) return;
  const int count = source_->SlideCount();
  if (!source_->Repeats()) barrier_.slideIndex = count - 1;
  if (!endActions_) return;
  // From the slide before the one at T (T may lie in its outgoing
  // transition) over one round of the show.
  const int64_t from = std::max<int64_t>(0, int64_t(source_->SlideAtTime(t)) - 1);
  const int64_t to = source_->Repeats() ? from + count : int64_t(count) - 1;
  for (int64_t j = from; j <= to && j < std::numeric_limits<int>::max(); ++j) {
    const TSlideTiming record = source_->GetSlideTiming(int(j));
    if (record.nextBegin <= t) continue;
    const TSlideEndAction action = source_->SlideEndAction(int(j % count));
    if (!action.Stops()) continue;
    barrier_.set = true;
    barrier_.slideIndex = int(j);
    barrier_.time = record.nextBegin;
    barrier_.loopLength = action.kind == TSlideEndKind::Loop ? action.loopLength : 0;
    barrier_.stopTime = record.nextBegin;
    return;
  }
}

void TZolEngine::FindNextAppStart(double t) {
  appStart_ = {};
  if (!source_ || source_->SlideCount() <= 0 || !endActions_) return;
  const int count = source_->SlideCount();
  const int64_t from = std::max<int64_t>(0, int64_t(source_->SlideAtTime(t)) - 1);
  const int64_t to = source_->Repeats() ? from + count : int64_t(count) - 1;
  for (int64_t j = from; j <= to && j < std::numeric_limits<int>::max(); ++j) {
    const double at = source_->GetSlideTiming(int(j)).end + 1;
    if (at <= t) continue;
    if (std::optional<std::string> program = source_->SlideRunApp(int(j % count))) {
      appStart_ = {int(j), at, std::move(*program)};
      return;
    }
  }
}

void TZolEngine::MoveTo(double position) {
  if (!std::isfinite(position) || position < 0) position = 0;
  startOffset_ = position;
  if (loader_) loader_->Timing().SetTime(position);
  lastReported_.reset();
  FindNextAppStart(position);
  FindNextBarrier(position);
  atBarrier_ = false;
  nextLoaderStep_ = virtualNow_;
}

void TZolEngine::Reinitialise(TDeviceStatus) {
  if (playing_) {
    LogText("TZolEngine.MainLoop: SetActive(False) - Stop by Reinited");
    StopPlayback();
  }
  ReleaseSlides();
  const TSize size = OutputSize();
  if (source_ && loader_ && size != fittedOutput_) {
    LogText("OpenInt on diff size: " + std::to_string(size.width) + "x" + std::to_string(size.height));
    try {
      Open(TRef<TFileAccessor>(source_->FileAccessor()), TRef<TIniFile>(&source_->Tree()), SharedTime(),
           true);
    } catch (const std::exception& e) {
      LogText(std::string("Reopen failed: ") + e.what());
    }
  }
  // The first slide is prepared again when the show starts.
  T3DDrawer& drawer = controller_->Drawer();
  for (size_t i = 1; i < containers_.size(); ++i)
    if (TZolSlide* slide = containers_[i]->Slide()) slide->PrepareDevice(drawer);
  LogText("DrawDevice Reinited (Slides:" + std::to_string(containers_.size()) + ")");
  forceRedraw_ = true;
}

void TZolEngine::ReportPosition(double t) {
  if (lastReported_ && std::fabs(t - *lastReported_) <= kReportStepMs) return;
  const int32_t at = ClampToInt(t);
  PostToMain({TEngineEventType::Position,
              TPositionReport{currentSequence_, at, ClampToInt(source_->ShowLength()), false}});
  lastReported_ = at;
}

void TZolEngine::FeedLoader() {
  if (options_.fillLoaderWindow) {
    loader_->FillWindow();
  } else {
    // As the loader thread does: one step per 10 ms.
    for (int steps = 0; nextLoaderStep_ <= virtualNow_ && steps < 1000; ++steps) {
      loader_->LoadStep();
      nextLoaderStep_ += TZolSlideLoader::kStepMs;
    }
  }
  // The lists it reported are adopted in this step.
  Events().Process();
}

void TZolEngine::AdvanceVirtual(double ms) {
  // The player starts what is due now before the device plays the next
  // slice, and looks again once it has (its readiness for the next step).
  if (music_) music_->Pump();
  virtualNow_ += std::max(ms, 0.0);
  if (virtualAudio_) virtualAudio_->AdvanceTo(virtualNow_ + audioBase_);
  if (music_) music_->Pump();
}

void TZolEngine::AdvanceTo(double ms) {
  ZOL_CHECK(options_.virtualClock, "AdvanceTo without virtual clock");
  if (!std::isfinite(ms)) return;
  while (virtualNow_ < ms && !StopRequested()) {
    double step = MainLoopStep(false);
    // Until the show first runs, opening it and getting its slides and
    // music ready take no time: virtual time 0 is the show's start.
    if (!everRan_ && options_.fillLoaderWindow && !paused_ && startSteps_ < kStartSteps) {
      ++startSteps_;
      step = 0;
    }
    AdvanceVirtual(std::min(step, ms - virtualNow_));
  }
}

bool TZolEngine::DrawNow() {
  ZOL_CHECK(options_.virtualClock, "DrawNow without virtual clock");
  // The frame of this moment is drawn whether or not anything changed; when
  // the slides are not ready for it, the root as it stands.
  forceRedraw_ = true;
  MainLoopStep(true);
  return frameDrawn_ || DrawRoot();
}

TRef<TPixelImage> TZolEngine::RunTo(double ms) {
  AdvanceTo(ms);
  return DrawNow() ? Capture() : nullptr;
}

}  // namespace zol

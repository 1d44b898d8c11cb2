// TZolEngine: plays an opened show. On its own thread it keeps the show
// clock (the music player's clock while the show runs, smoothed by the
// frame interpolator), decides when the show runs or stands (pause,
// barriers and loops from slide end actions, dialogs, slides and music not
// ready, the end of the show), drives the music player, tells the slide
// loader the play position, composes each frame from the current slides and
// their transition into the frame root and draws it, reacts to mouse events
// and actions, and recovers when the output device is lost. It talks to the
// main thread only through events: requests come in through its queue
// (Post...), reports go out through the outlet (TCustomZolEngine).
//
// Owned by the viewer (or a headless runner). The main thread makes it,
// opens the first show before Start and posts requests afterwards; all
// other work happens on the engine thread. With a virtual clock no thread
// runs: the owner steps it with AdvanceTo and RunTo on one thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "audio/virtual_wave_out_device.h"
#include "audio/zol_music_player.h"
#include "engine/custom_zol_engine.h"
#include "engine/device_status.h"
#include "engine/draw_container.h"
#include "engine/engine_options.h"
#include "engine/engine_requests.h"
#include "engine/frame_interpolator.h"
#include "engine/root_item.h"
#include "engine/zol_draw_controller.h"
#include "engine/zol_slide_loader.h"
#include "render/draw_device.h"
#include "render/pixel_image.h"

namespace zol {

class TSlideData;

class TZolEngine : public TCustomZolEngine {
 public:
  // A time the show never reaches: no barrier, no program to start.
  static constexpr double kNever = 2147483647.0;
  // Frames closer together than this make the loop pause longer.
  static constexpr double kFrameIntervalMs = 17;
  // Position reports are sent when the time moved by more than this.
  static constexpr double kReportStepMs = 20;

  // The next place where a slide's end action holds the show.
  struct TBarrier {
    bool set = false;
    int slideIndex = 0;
    double time = kNever;
    double loopLength = 0;  // > 0: a loop slide jumps back by this much
    double stopTime = kNever;
  };
  // The next slide end that starts a program.
  struct TAppStart {
    int slideIndex = 0;
    double time = kNever;
    std::string program;
  };

  // Draws on DEVICE, which it owns from now on. Made paused, with no show.
  explicit TZolEngine(TRef<TDrawDevice> device, TEngineOptions options = {});

  // --- before the thread starts (main thread), or on the engine thread
  // Opens PROJECT (read through ACCESSOR) at POSITION ms. REOPEN: the same
  // show again after the output changed (the window is not told again).
  void Open(TRef<TFileAccessor> accessor, TRef<TIniFile> project, double position, bool reopen = false);
  // Starts the engine thread; refused with a virtual clock.
  bool Start() override;

  // --- requests from the main thread (any thread; handled by the engine thread)
  // Opens another show at POSITION; returns the request's sequence number.
  int32_t PostOpen(TRef<TFileAccessor> accessor, TRef<TIniFile> project, double position);
  // Moves to POSITION ms (ignored when negative); the sequence number, or 0.
  int32_t PostSeek(double position);
  void PostPause(bool paused);
  void PostMouse(TRef<TMouseData> mouse);
  void PostCapture();
  void PostCloseDialog();
  void PostShowHelp();
  // The next-slide and pause actions of the main window let a show that
  // stands at a barrier run on.
  void ClearAtBarrier() { atBarrier_ = false; }
  void SetMasterVolume(float volume) { volume_ = volume; }
  // The output lost what it showed (a window shown or uncovered): the next
  // step draws the frame even when nothing in it changed.
  void RequestRedraw() { redrawRequested_ = true; }
  // The letterbox and empty-frame colour (0xRRGGBB); none: the show's.
  void SetBackgroundColor(std::optional<uint32_t> rgb);
  // The frame's sharpening; none: the show's.
  void SetSharpenAmount(std::optional<float> amount);
  void EnableSlideEndActions(bool enabled) { endActions_ = enabled; }
  // The class of the object under the pointer that has an action ("NavPanel"
  // over the panel), or "" (for the window's cursor).
  std::string HoveredClass() const;

  // --- the virtual clock (the owner's thread)
  // Steps the engine until the virtual clock reads MS (draws no frame).
  void AdvanceTo(double ms);
  // Steps until MS, draws the frame of that moment and returns it; none
  // when it could not be drawn or read back.
  TRef<TPixelImage> RunTo(double ms);
  // One step at the clock's current reading that draws its frame (without
  // reading it back); whether it was drawn.
  bool DrawNow();
  // Milliseconds since the show first ran.
  double VirtualNow() const { return virtualNow_; }
  // The output the music plays on (none before a show was opened).
  TVirtualWaveOutDevice* VirtualAudio() const { return virtualAudio_.get(); }
  // Until the show first runs, at most this many steps take no virtual time.
  static constexpr int kStartSteps = 100;

  // --- state, for the engine thread, a virtual clock's owner and tests
  bool Paused() const { return paused_; }
  bool Playing() const { return playing_; }
  bool AtBarrier() const { return atBarrier_; }
  bool EndReported() const { return endReported_; }
  // The shared show time, ms.
  double SharedTime() const;
  int32_t CurrentSequence() const { return currentSequence_; }
  const TBarrier& NextBarrier() const { return barrier_; }
  const TAppStart& NextAppStart() const { return appStart_; }
  const std::vector<TRef<TDrawContainer>>& Containers() const { return containers_; }
  int FramesDrawn() const { return framesDrawn_.load(); }
  int FramesNotDrawn() const { return framesNotDrawn_; }
  TRootItem& Root() const { return *root_; }
  TZolDrawController& Controller() const { return *controller_; }
  TZolSource* Show() const { return source_.get(); }
  TZolSlideLoader* Loader() const { return loader_.get(); }
  TZolMusicPlayer* Music() const { return music_.get(); }
  TEngineOverlay* Overlay() const { return overlay_.get(); }
  const TEngineOptions& Options() const { return options_; }

 protected:
  void HandleEvent(int32_t type, TRefObject* payload) override;
  void Step() override;
  void Dispose() override;

 private:
  // The loop (zol_engine_loop.cpp).
  // One step of the main loop; FRAMEALLOWED: a frame may be drawn. The
  // pause before the next step, ms.
  int MainLoopStep(bool frameAllowed);
  void ProcessPendingRequest();
  bool Running(TDeviceStatus state);
  void Reinitialise(TDeviceStatus state);
  double CurrentShowTime();
  void StartPlayback();
  void StopPlayback();
  bool SlidesReadyToStart(double t) const;
  bool SlidesReadyToDraw(double t) const;
  bool IsMusicReady();
  bool EndReached() const;
  void ApplyBarrier(double& requested);
  void FindNextBarrier(double t);
  void FindNextAppStart(double t);
  void MoveTo(double position);
  void ReportPosition(double t);
  double Now() const;
  void Pause(int ms);
  void AdvanceVirtual(double ms);
  void FeedLoader();

  // Shows (zol_engine.cpp).
  TRef<TZolMusicPlayer> NewMusicPlayer();
  void StopLoader();
  void ReleaseSlides();
  TSize OutputSize() const;

  // Events and actions (zol_engine_events.cpp).
  void StoreRequest(TRef<TOpenParams> request);
  void SetPauseEvent(bool paused);
  void AdoptSlides(const TSlideData& data);
  bool HandleMouse(const TMouseEvent& mouse, bool runActions);
  void RunAction(const TZolActionInfo& action);
  void OpenDialog(std::string_view name);
  void SetHovered(std::string name);

  // Frames (zol_engine_frame.cpp).
  void ComposeFrame(double t);
  bool DrawFrame(double t, bool force);
  bool DrawEmptyFrame();
  bool DrawRoot();
  void CaptureFrame();
  TRef<TPixelImage> Capture();

  TEngineOptions options_;
  TSize screen_;
  TRef<TZolSource> source_;
  std::atomic<bool> paused_{true};
  TRef<TFrameInterpolator> interpolator_;
  TRef<TOpenParams> pending_;
  TRef<TOpenParams> processing_;
  TRef<TZolDrawController> controller_;
  TRef<TRootItem> root_;
  std::atomic<bool> playing_{false};
  double startOffset_ = 0;
  TRef<TZolMusicPlayer> music_;
  TRef<TEngineOverlay> overlay_;
  TRef<TZolSlideLoader> loader_;
  std::vector<TRef<TDrawContainer>> containers_;
  bool firstFrameReported_ = false;
  std::optional<int32_t> lastReported_;
  std::optional<TMouseEvent> lastMouse_;
  TBarrier barrier_;
  TAppStart appStart_;
  std::atomic<bool> atBarrier_{false};
  bool endReported_ = false;
  std::atomic<float> volume_{1.0f};
  std::atomic<bool> redrawRequested_{false};
  bool frameDrawn_ = true;
  int framesNotDrawn_ = 0;
  std::atomic<int> framesDrawn_{0};  // read by tests on other threads
  double lastFrameTick_ = -1e9;
  bool forceRedraw_ = false;
  std::atomic<int64_t> backgroundOverride_{-1};  // 0xRRGGBB, or -1 for the show's
  std::atomic<float> sharpenOverride_{-1};       // or < 0 for the show's
  std::atomic<bool> endActions_{true};
  mutable std::mutex hoverLock_;
  std::string hovered_;  // guarded by hoverLock_
  int32_t currentSequence_ = 0;

  TRect slideRect_;
  TSize fittedOutput_;

  // The virtual clock.
  TRef<TVirtualWaveOutDevice> virtualAudio_;
  double audioBase_ = 0;  // the audio device's time at virtual time 0
  bool audioBaseSet_ = false;
  double virtualNow_ = 0;
  double nextLoaderStep_ = 0;
  bool everRan_ = false;
  int startSteps_ = 0;
};

}  // namespace zol

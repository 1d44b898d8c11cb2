// TRenderPlayer: a show played headless for -render. The engine runs on its
// virtual clock inside the viewer and the show's controls, as the main
// window runs it, so scripted keys, clicks, wheel turns and moves do what
// the user's would, and the actions the show asks for come back through the
// same controls. It is its own window (a do-nothing one: the frames are
// read back instead) and its own host: it never opens a presentation or
// prints, never starts a program (the runner logs what would start, and
// web and mail addresses are logged too), and a request to leave ends the
// run. Owned by the -render command; main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/headless_engine.h"
#include "engine/zol_show_viewer.h"
#include "shell/command_runner.h"
#include "shell/render_events.h"
#include "shell/show_control.h"

namespace zol {

class TRenderPlayer : public TViewerWindow, public TShowControlHost {
 public:
  // The engine's reports reach the controls at least this often (ms of the
  // virtual clock), as the window's message loop takes them in as they come.
  static constexpr double kDispatchStepMs = 10;

  // Plays RUN (opened and set running) with SHOW's controls; relative
  // program names are found in FOLDER.
  TRenderPlayer(std::unique_ptr<THeadlessEngine> run, TRef<TZolSource> show, std::string folder);
  ~TRenderPlayer();
  TRenderPlayer(const TRenderPlayer&) = delete;
  TRenderPlayer& operator=(const TRenderPlayer&) = delete;

  // Plays on until the virtual clock reads MS, handing the engine's reports
  // to the controls as they come; stops early when the run was asked to end.
  void AdvanceTo(double ms);
  // Plays on until EVENT's time and feeds it to the controls.
  void Feed(const TRenderEvent& event);
  // Plays on until MS and gives the frame of that moment; none when it
  // could not be drawn.
  TRef<TPixelImage> FrameAt(double ms);
  // Ends the mix file with the sound played so far.
  void FinishAudio() { run_->FinishAudio(); }

  double Now() const { return run_->Now(); }
  // The clock's reading when the show or a scripted input asked to leave.
  std::optional<double> ExitTime() const { return exitTime_; }
  THeadlessEngine& Run() const { return *run_; }

  // TViewerWindow: nothing to show, place or wake.
  TRef<TDrawDevice> MakeOutputDevice() override;
  TPlacementScreens Screens() override;
  void Place(const TWindowPlacement& placement) override;
  void ShowWindow() override {}
  void WakeUp() override {}

  // TShowControlHost
  void RequestExit() override;
  bool OpenPresentation(const std::string& command, bool andReturn) override;
  void Print() override;
  bool CursorShown() const override { return true; }

 private:
  std::unique_ptr<THeadlessEngine> run_;
  TCommandRunner runner_;
  TRef<TZolShowViewer> viewer_;
  TShowControl control_;
  std::optional<double> exitTime_;
};

}  // namespace zol

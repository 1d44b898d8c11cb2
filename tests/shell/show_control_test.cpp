// The show's controls on a headless engine: what keys, clicks and actions do
// to playback and what they ask of the window around them.
#include "shell/show_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_run.h"
#include "platform/virtual_key.h"
#include "shell/viewer_process.h"
#include "support/captured_log.h"

namespace zol {
namespace {

namespace vk = platform::vk;

// Records each request from the controls as one string in calls, in order, so a test can compare
// the whole sequence at once. Opening a presentation is always reported as failed.
class TRecordingHost : public TShowControlHost {
 public:
  void RequestExit() override { calls.push_back("exit"); }
  bool OpenPresentation(const std::string& command, bool andReturn) override {
    // The prefix tells the two kinds of opening apart, e.g. "open and return b.zolshow" against
    // "open c.zolshow -slide 2".
    calls.push_back((andReturn ? "open and return " : "open ") + command);
    return false;
  }
  void Print() override { calls.push_back("print"); }
  bool CursorShown() const override { return cursorShown; }

  std::vector<std::string> calls;
  // Starts shown; the hidden-cursor test sets it false before clicking.
  bool cursorShown = true;
};

// A window that draws nowhere: no output device, no screens, and placing, showing and waking do
// nothing, so the viewer runs with no display.
class TNoWindow : public TViewerWindow {
 public:
  TRef<TDrawDevice> MakeOutputDevice() override { return nullptr; }
  TPlacementScreens Screens() override { return {}; }
  void Place(const TWindowPlacement&) override {}
  void ShowWindow() override {}
  void WakeUp() override {}
};

// Three slides of 4 s (red, green, blue) without transitions.
class ShowControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run_ = test::Headless(test::ShowText(
        {test::Slide(4000, 0xFF0000, 0), test::Slide(8000, 0x00FF00, 0), test::Slide(12000, 0x0000FF, 0)}));
    ASSERT_TRUE(run_);
    Attach();
    // The exit code is process-wide state that the tests read back, so it starts at 0 here and is
    // put back to 0 in TearDown, keeping a test's code 1 from leaking into the next test.
    SetProcessExitCode(0);
  }
  void TearDown() override {
    // The controls hold a reference to *viewer_, so they go before the viewer is let go.
    control_.reset();
    viewer_ = nullptr;
    SetProcessExitCode(0);
  }
  // A viewer and controls for the engine of RUN_.
  void Attach() {
    // The old controls refer to the old viewer, so they go first; Attach is called again whenever
    // run_ is replaced by a new engine.
    control_.reset();
    viewer_ = MakeRef<TZolShowViewer>(window_, TRef<TZolEngine>(&run_->Engine()), false);
    control_ = std::make_unique<TShowControl>(*viewer_, host_, runner_);
    control_->SetShow(TRef<TZolSource>(run_->Engine().Show()), "/tmp");
  }
  // Plays on to MS and hands the engine's reports to the viewer.
  void RunTo(double ms) {
    run_->AdvanceTo(ms);
    // Without this the viewer never hears of slide changes, so CurrentSlide would still give the
    // old slide; the tests therefore follow each key with a short RunTo.
    viewer_->DispatchEngineEvents();
  }

  std::unique_ptr<THeadlessEngine> run_;
  TNoWindow window_;
  TRef<TZolShowViewer> viewer_;
  TRecordingHost host_;
  // Never starting programs is what lets RunAppAndExit run here with nothing launched.
  TCommandRunner runner_{TProgramStarts::Never, {}};
  std::unique_ptr<TShowControl> control_;
};

TEST_F(ShowControlTest, KeysMoveBetweenSlidesAndEscAsksToLeave) {
  // At 1000 ms slide 0 plays; Right then gives 1, End the last (2), and Home 0 again.
  RunTo(1000);
  control_->KeyDown(0, vk::kRight);
  RunTo(1100);
  EXPECT_EQ(control_->CurrentSlide(), 1);
  control_->KeyDown(0, vk::kEnd);
  RunTo(1200);
  EXPECT_EQ(control_->CurrentSlide(), 2);
  control_->KeyDown(0, vk::kHome);
  RunTo(1300);
  EXPECT_EQ(control_->CurrentSlide(), 0);
  control_->KeyDown(0, vk::kSpace);
  EXPECT_TRUE(viewer_->Paused());
  // Pausing with Space needs nothing from the host; only Esc asks it to exit.
  EXPECT_TRUE(host_.calls.empty());
  control_->KeyDown(0, vk::kEscape);
  EXPECT_EQ(host_.calls, std::vector<std::string>{"exit"});
}

TEST_F(ShowControlTest, ActionsThatNeedTheWindowGoToItsHost) {
  // Print and SaveSlide report true and false with no host answer involved; the two openings
  // return false, as the recording host does.
  EXPECT_TRUE(control_->ExecuteAction({TActionCode::Print, 0, {}}));
  EXPECT_FALSE(control_->ExecuteAction({TActionCode::RunPresentationAndReturn, 0, "b.zolshow"}));
  EXPECT_FALSE(control_->ExecuteAction({TActionCode::RunPresentation, 0, "c.zolshow -slide 2"}));
  // A headless run starts no program, and still leaves when asked to.
  EXPECT_TRUE(control_->ExecuteAction({TActionCode::RunAppAndExit, 0, "true"}));
  EXPECT_FALSE(control_->ExecuteAction({TActionCode::SaveSlide, 0, {}})) << "recognised only";
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"print", "open and return b.zolshow",
                                                   "open c.zolshow -slide 2", "exit"}));
  // Leaving after RunAppAndExit keeps exit code 0; only CloseDialog below sets 1.
  EXPECT_EQ(ProcessExitCode(), 0);
  EXPECT_TRUE(control_->ExecuteAction({TActionCode::CloseDialog, 0, {}}));
  EXPECT_EQ(ProcessExitCode(), 1) << "closing the last dialog leaves with exit code 1";
}

TEST_F(ShowControlTest, AHeadlessRunOpensNoAddressAndSaysWhichItWouldHaveOpened) {
  test::CapturedLog log;
  EXPECT_TRUE(control_->ExecuteAction({TActionCode::OpenWebsite, 0, "example.org/a"}));
  EXPECT_TRUE(control_->ExecuteAction({TActionCode::OpenWebsite, 0, "HTTPS://example.org/b"}));
  EXPECT_TRUE(control_->ExecuteAction({TActionCode::WriteEmail, 0, "someone@example.org"}));
  const std::string text = log.Text();
  for (const char* line : {"Would open: http://example.org/a", "Would open: HTTPS://example.org/b",
                           "Would open: mailto:someone@example.org"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST_F(ShowControlTest, StartedByAnotherProgramEnterLeavesWithExitCodeOne) {
  // Without startup mode Enter reaches no host; after SetStartupMode(true) it asks to exit and
  // sets exit code 1.
  control_->KeyDown(0, vk::kReturn);
  EXPECT_TRUE(host_.calls.empty()) << "Enter means nothing to a show of its own";
  control_->SetStartupMode(true);
  control_->KeyDown(0, vk::kReturn);
  EXPECT_EQ(host_.calls, std::vector<std::string>{"exit"});
  EXPECT_EQ(ProcessExitCode(), 1);
}

TEST_F(ShowControlTest, TheWheelMovesSevenHundredMsANotchAndWithCtrlASlide) {
  RunTo(5000);
  viewer_->SetPaused(true);
  // The second RunTo at the same time hands the engine's reports to the viewer again after the
  // pause, before the start position is read.
  RunTo(5000);
  const double start = viewer_->Position();
  control_->Wheel(0, -2);  // two notches towards the user: forward
  // A negative delta moves forward: -2 notches is 2 x 700 = +1400 ms, then +1 notch takes off 700,
  // leaving start + 700.
  EXPECT_EQ(viewer_->Position(), int32_t(start + 1400));
  control_->Wheel(0, 1);
  EXPECT_EQ(viewer_->Position(), int32_t(start + 700));
  control_->Wheel(platform::modifier::kCtrl, -1);
  RunTo(5100);
  // With Ctrl a notch moves a slide: from slide 1 at 5000 ms to slide 2.
  EXPECT_EQ(control_->CurrentSlide(), 2);
  EXPECT_TRUE(viewer_->Paused()) << "the wheel keeps the pause";
}

TEST_F(ShowControlTest, AnActionFromTheEngineIsNotRunWhileAnotherOneRuns) {
  // Opening a presentation may make the engine report actions of the show
  // being opened: they are dropped while the first action still runs.
  struct TReentrantHost : TRecordingHost {
    TShowControl* control = nullptr;
    bool OpenPresentation(const std::string& command, bool andReturn) override {
      TRecordingHost::OpenPresentation(command, andReturn);
      // This Exit arrives while RunPresentation is still running, so it is dropped and no "exit"
      // is recorded.
      control->ActionFromEngine({TActionCode::Exit, 0, {}});
      return true;
    }
  } host;
  // Separate controls on the same viewer, so their host is this reentrant one and not host_.
  TShowControl control(*viewer_, host, runner_);
  host.control = &control;
  control.ActionFromEngine({TActionCode::RunPresentation, 0, "b.zolshow"});
  EXPECT_EQ(host.calls, std::vector<std::string>{"open b.zolshow"});
  control.ActionFromEngine({TActionCode::Exit, 0, {}});
  EXPECT_EQ(host.calls, (std::vector<std::string>{"open b.zolshow", "exit"})) << "the guard is released";
}

TEST_F(ShowControlTest, AHiddenCursorsClickRunsTheMouseActionItself) {
  // "Next slide" on the left button: with the cursor hidden the action runs
  // at once, with nothing under the cursor asked first.
  run_ = test::Headless(test::ShowText({test::Slide(4000, 0xFF0000, 0), test::Slide(8000, 0x00FF00, 0)},
                                       "opt_leftmouse=Next slide\n"));
  ASSERT_TRUE(run_);
  Attach();
  RunTo(500);
  host_.cursorShown = false;
  control_->Mouse(0, 10, 10, TMouseEventKind::ButtonUp, TMouseButton::Left);
  RunTo(600);
  // The button-up at (10, 10) ran "Next slide" directly: slide 0 became 1.
  EXPECT_EQ(control_->CurrentSlide(), 1);
}

}  // namespace
}  // namespace zol

// Mouse events, actions and the overlay: a click on an object with an
// action goes to the main window, a click elsewhere runs the mouse's own
// action, the object under a resting pointer is named for the cursor; an
// overlay is told the time, offered the mouse first, drawn above the slides
// (with the letterbox bars below its panel), and a dialog that pauses the
// show holds it until it is closed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/root_item.h"
#include "engine_run.h"
#include "render/device_drawer.h"
#include "support/captured_log.h"

namespace zol::test {
namespace {

constexpr uint32_t kRed = 0xC03020, kGreen = 0x30A040, kWhite = 0xFFFFFF;

// A box across the middle of slide 0 that goes to the next slide when clicked.
std::string ClickableShow(const std::string& extra = "") {
  const std::string box = "object Go:Box\nGUID=Go\nSize=100,100\nAction=nextslide\nend\n";
  return ShowText({Slide(4000, kRed, 0, "", box), Slide(8000, kGreen)}, "", extra);
}

TRef<TMouseData> Mouse(TMouseEventKind kind, int x, int y, TZolActionInfo action = {}) {
  const bool down = kind == TMouseEventKind::ButtonDown;
  return MakeRef<TMouseData>(
      TMouseEvent{uint8_t(down ? modifier::kLeftButton : 0), x, y, kind,
                  kind == TMouseEventKind::Move ? TMouseButton::None : TMouseButton::Left},
      std::move(action));
}

std::vector<TZolActionInfo> Actions(TZolEngine& engine) {
  std::vector<TZolActionInfo> actions;
  for (const TZolEventData& event : Take(engine, TEngineEventType::Action))
    actions.push_back(*event.Action());
  return actions;
}

TEST(EngineInput, AClickOnAnObjectWithAnActionGoesToTheMainWindow) {
  std::unique_ptr<THeadlessEngine> run = Headless(ClickableShow());
  ASSERT_TRUE(run);
  TZolEngine& engine = run->Engine();
  run->RunTo(500);
  engine.PostMouse(Mouse(TMouseEventKind::Move, 80, 45));
  run->RunTo(520);
  EXPECT_EQ(engine.HoveredClass(), "TZolBox");
  engine.PostMouse(Mouse(TMouseEventKind::ButtonDown, 80, 45));
  engine.PostMouse(Mouse(TMouseEventKind::ButtonUp, 80, 45, {TActionCode::Pause, 0, {}}));
  run->RunTo(540);
  EXPECT_EQ(Actions(engine), (std::vector<TZolActionInfo>{{TActionCode::NextSlide, 0, {}}}))
      << "the object's action, not the mouse's";
  // Away from the box the mouse's own action runs.
  engine.PostMouse(Mouse(TMouseEventKind::Move, 10, 10));
  engine.PostMouse(Mouse(TMouseEventKind::ButtonDown, 10, 10));
  engine.PostMouse(Mouse(TMouseEventKind::ButtonUp, 10, 10, {TActionCode::Pause, 0, {}}));
  run->RunTo(560);
  EXPECT_EQ(Actions(engine), (std::vector<TZolActionInfo>{{TActionCode::Pause, 0, {}}}));
  EXPECT_EQ(engine.HoveredClass(), "");
}

// An overlay for the tests: a panel over the bottom ten rows that takes
// the mouse there, a stack of dialogs, and a record of what it was told.
class TTestOverlay : public TEngineOverlay {
 public:
  explicit TTestOverlay(const TOverlaySetup& setup) : setup(setup) {}

  void Tick(double time) override { ticks.push_back(time); }
  TOverlayMouseResult MouseEvent(TMouseEventKind kind, int32_t, int32_t y, TMouseButton, uint8_t) override {
    overPanel = y >= 80;
    TOverlayMouseResult result;
    result.taken = overPanel;
    if (overPanel && kind == TMouseEventKind::ButtonUp) result.action = {TActionCode::GotoTime, 6000, {}};
    return result;
  }
  void OpenDialog(TRef<TZolDialog> dialog) override {
    opened.push_back(dialog ? dialog->DialogName() : "(none)");
    if (dialog) dialogs.push_back(std::move(dialog));
    SetChanged(0, 1);
  }
  void CloseDialog(int index) override {
    if (dialogs.empty()) return;
    dialogs.erase(index < 0 ? dialogs.end() - 1 : dialogs.begin() + index);
    SetChanged(0, 1);
  }
  void DropPausingDialogs() override {
    std::erase_if(dialogs, [](const TRef<TZolDialog>& d) { return d->PausesShow(); });
  }
  TZolDialog* TopDialog() override { return dialogs.empty() ? nullptr : dialogs.back().get(); }
  bool PausingDialogOpen() override {
    for (const TRef<TZolDialog>& dialog : dialogs)
      if (dialog->PausesShow()) return true;
    return false;
  }
  TPanelState PanelState() override { return overPanel ? TPanelState::PointerOver : TPanelState::Shown; }
  void HidePanel() override {}
  void SetSkipPanelImages(bool skip) override { skipPanel = skip; }
  void Draw(TDeviceDrawer& drawer) override {
    setup.root->DrawBars(drawer);
    if (!skipPanel) drawer.FillQuad({0, 80}, {160, 90}, 0xFF000000u | kWhite);
    SetChanged(0, 0);
  }

  TOverlaySetup setup;
  std::vector<double> ticks;
  std::vector<std::string> opened;
  std::vector<TRef<TZolDialog>> dialogs;
  bool overPanel = false;
  bool skipPanel = false;
};

// A run whose overlay is a TTestOverlay, put in OVERLAY when made.
THeadlessSetup WithTestOverlay(TTestOverlay*& overlay) {
  THeadlessSetup setup;
  setup.overlay = [&overlay](const TOverlaySetup& made) {
    auto created = MakeRef<TTestOverlay>(made);
    overlay = created.get();
    return created;
  };
  return setup;
}

TEST(EngineInput, AnOverlayIsToldTheTimeOfferedTheMouseFirstAndDrawnAboveTheSlides) {
  TTestOverlay* overlay = nullptr;
  std::unique_ptr<THeadlessEngine> run = Headless(ClickableShow(), WithTestOverlay(overlay));
  ASSERT_TRUE(run && overlay);
  TZolEngine& engine = run->Engine();
  EXPECT_EQ(overlay->setup.showLength, 8000);
  EXPECT_EQ(overlay->setup.slideRect, (TRect{0, 0, 160, 90}));
  EXPECT_EQ(overlay->setup.root, &engine.Root());
  TRef<TPixelImage> frame = run->RunTo(1000);
  SaveFrame(frame.get(), "overlay_1000");
  ASSERT_FALSE(overlay->ticks.empty());
  EXPECT_EQ(overlay->ticks.back(), 1000);
  EXPECT_TRUE(PixelIs(frame.get(), 5, 85, kWhite)) << "the panel lies above the slide";
  EXPECT_TRUE(PixelIs(frame.get(), 5, 40, kRed));
  // The panel takes the mouse: its action goes out, the box under it is not clicked.
  engine.PostMouse(Mouse(TMouseEventKind::ButtonDown, 80, 85));
  engine.PostMouse(Mouse(TMouseEventKind::ButtonUp, 80, 85, {TActionCode::Pause, 0, {}}));
  run->RunTo(1020);
  EXPECT_EQ(Actions(engine), (std::vector<TZolActionInfo>{{TActionCode::GotoTime, 6000, {}}}));
  EXPECT_EQ(engine.HoveredClass(), "NavPanel");
  // A capture leaves the panel out.
  engine.PostCapture();
  run->RunTo(1040);
  std::vector<TZolEventData> captured = Take(engine, TEngineEventType::CapturedFrame);
  ASSERT_EQ(captured.size(), 1u);
  SaveFrame(captured[0].Picture(), "overlay_captured");
  EXPECT_TRUE(PixelIs(captured[0].Picture(), 5, 85, kRed));
  EXPECT_FALSE(overlay->skipPanel);
}

TEST(EngineInput, ADialogThatPausesTheShowHoldsItUntilItIsClosed) {
  TTestOverlay* overlay = nullptr;
  const std::string dialogs =
      "[dialog_1_]\nhelp=1\nobject Container:Root\nend\n"
      "[dialog_note]\nDialogPause=0\nobject Container:Root\nend\n";
  std::unique_ptr<THeadlessEngine> run = Headless(ClickableShow(dialogs), WithTestOverlay(overlay));
  ASSERT_TRUE(run && overlay);
  TZolEngine& engine = run->Engine();
  run->RunTo(1000);
  engine.PostShowHelp();
  run->RunTo(1500);
  ASSERT_EQ(overlay->opened, (std::vector<std::string>{"help"}));
  EXPECT_FALSE(engine.Playing());
  EXPECT_NEAR(engine.SharedTime(), 1000, 4) << "the show stands while the help is up";
  engine.PostCloseDialog();
  run->RunTo(2000);
  EXPECT_TRUE(engine.Playing());
  EXPECT_NEAR(engine.SharedTime(), 1500, 6);
  // A dialog that does not pause lets the show run on; an action that closes
  // dialogs closes it instead of going to the main window.
  engine.PostMouse(Mouse(TMouseEventKind::ButtonUp, 10, 10, {TActionCode::OpenDialog, 0, "note"}));
  run->RunTo(2500);
  EXPECT_EQ(overlay->opened.back(), "note");
  EXPECT_TRUE(engine.Playing());
  EXPECT_NEAR(engine.SharedTime(), 2000, 6);
  engine.PostMouse(Mouse(TMouseEventKind::ButtonUp, 10, 10, {TActionCode::CloseDialog, 0, {}}));
  run->RunTo(2520);
  EXPECT_TRUE(overlay->dialogs.empty());
  EXPECT_TRUE(Actions(engine).empty());
  // An unknown dialog reaches the overlay as none.
  engine.PostMouse(Mouse(TMouseEventKind::ButtonUp, 10, 10, {TActionCode::OpenDialog, 0, "missing"}));
  run->RunTo(2540);
  EXPECT_EQ(overlay->opened.back(), "(none)");
}

TEST(EngineInput, WithoutAnOverlayTheRootDrawsTheLetterboxBars) {
  THeadlessSetup setup;
  setup.size = {160, 120};
  std::unique_ptr<THeadlessEngine> run = Headless(
      ShowText({Slide(4000, kRed, 0)}, "opt_scr_hidercolor=" + std::to_string(kGreen) + "\n"), setup);
  ASSERT_TRUE(run);
  TRef<TPixelImage> frame = run->RunTo(500);
  SaveFrame(frame.get(), "letterbox");
  // 160 x 90 of slide in the middle, 15 rows of bar above and below.
  for (int x : {0, 80, 159}) {
    EXPECT_TRUE(PixelIs(frame.get(), x, 3, kGreen)) << x;
    EXPECT_TRUE(PixelIs(frame.get(), x, 116, kGreen)) << x;
    EXPECT_TRUE(PixelIs(frame.get(), x, 60, kRed)) << x;
  }
}

TEST(EngineInput, RequestsWithoutTheirPayloadOrOfUnknownNumbersChangeNothing) {
  std::unique_ptr<THeadlessEngine> run = Headless(ClickableShow());
  ASSERT_TRUE(run);
  TZolEngine& engine = run->Engine();
  run->RunTo(500);
  CapturedLog log;
  TThreadEventList& queue = engine.Events();
  // Each request without its payload and with one of another kind.
  for (TEngineRequest request :
       {TEngineRequest::SlideList, TEngineRequest::OpenOrSeek, TEngineRequest::SetPause}) {
    queue.Post(int32_t(request));
    queue.Post(int32_t(request), MakeRef<TMouseData>(TMouseEvent{}));
  }
  queue.Post(int32_t(TEngineRequest::Mouse));
  queue.Post(int32_t(TEngineRequest::Mouse), MakeRef<TModeData>(true));
  queue.Post(999, MakeRef<TModeData>(true));
  TRef<TPixelImage> frame = run->RunTo(1000);
  EXPECT_NE(log.Text().find("Unknown EventID 999"), std::string::npos) << log.Text();
  EXPECT_TRUE(engine.Playing());
  EXPECT_FALSE(engine.Paused());
  EXPECT_EQ(engine.SharedTime(), 1000);
  EXPECT_TRUE(PixelIs(frame.get(), 5, 45, kRed));
}

}  // namespace
}  // namespace zol::test

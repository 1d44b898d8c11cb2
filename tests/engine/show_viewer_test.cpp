// The viewer between a window and the engine: the first show places the
// window at once and shows it with the first frame; positions, actions and
// captured frames come back on the main thread; repeated pause states and
// negative seeks post nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "audio/silent_wave_out_device.h"
#include "engine/zol_show_viewer.h"
#include "engine_run.h"
#include "platform/clock.h"
#include "render/gl/gl_engine.h"
#include "render/headless_draw_device.h"

namespace zol::test {
namespace {

constexpr uint32_t kRed = 0xC03020, kGreen = 0x30A040;

// A window of the test: a headless output, one 1920 x 1080 monitor, and a
// record of what the viewer asked of it.
class TTestWindow : public TViewerWindow {
 public:
  TRef<TDrawDevice> MakeOutputDevice() override { return MakeRef<THeadlessDrawDevice>(160, 90); }
  TPlacementScreens Screens() override {
    TPlacementScreens screens;
    screens.monitors = {platform::ScreenRect{0, 0, 1920, 1080}};
    screens.desktop = screens.monitors.front();
    screens.frameWidth = 8;
    screens.frameHeight = 30;
    return screens;
  }
  void Place(const TWindowPlacement& placement) override { placements.push_back(placement); }
  void ShowWindow() override { ++shown; }
  void WakeUp() override { ++wakeUps; }

  std::vector<TWindowPlacement> placements;
  int shown = 0;
  std::atomic<int> wakeUps{0};
};

TEngineOptions Options() {
  InstallGLEngine();
  TEngineOptions options;
  options.audioOutput = [] { return TRef<TWaveOutDevice>(MakeRef<TSilentWaveOutDevice>()); };
  options.screenSize = TSize{1920, 1080};
  options.sourceSetup = {"/opt/zol/zolviewer", 7};
  return options;
}

// Runs the main thread's side until DONE or about five seconds passed.
template <class Done>
void MainLoopUntil(TZolShowViewer& viewer, Done done) {
  for (int i = 0; i < 500 && !done(); ++i) {
    platform::SleepMs(10);
    viewer.DispatchEngineEvents();
  }
}

TEST(ShowViewer, TheFirstShowPlacesTheWindowAndShowsItWithItsFirstFrame) {
  TTestWindow window;
  TRef<TZolShowViewer> viewer = MakeRef<TZolShowViewer>(window, TPlacementOptions{}, Options());
  std::vector<int32_t> positions;
  viewer->SetPositionRoutine([&](int32_t position, bool) { positions.push_back(position); });
  // A 320 x 180 bordered window: placed before anything is drawn.
  viewer->Open(
      nullptr,
      TreeOf(ShowText({Slide(800, kRed, 0), Slide(1600, kGreen)}, "opt_scr_full=0\nopt_withoutborder=0\n")),
      0);
  ASSERT_FALSE(window.placements.empty());
  EXPECT_EQ(window.placements.front().style, TFrameStyle::Fixed);
  EXPECT_EQ(window.placements.front().client.Width(), 320);
  EXPECT_EQ(window.placements.front().client.Height(), 180);
  EXPECT_EQ(window.shown, 0);
  viewer->SetPaused(false);
  MainLoopUntil(*viewer, [&] { return window.shown > 0 && !positions.empty() && positions.back() >= 300; });
  EXPECT_EQ(window.shown, 1);
  EXPECT_GT(window.wakeUps.load(), 0);
  ASSERT_FALSE(positions.empty());
  EXPECT_GE(viewer->Position(), 300);
  EXPECT_GT(viewer->ShowLength(), 0);

  // A negative seek changes nothing; a seek is remembered at once.
  viewer->Seek(-50);
  EXPECT_GE(viewer->Position(), 300);
  viewer->SeekAndSetPaused(1200, true);
  EXPECT_EQ(viewer->Position(), 1200);
  EXPECT_TRUE(viewer->Paused());

  // A capture comes back as a picture of the output.
  TRef<TPixelImage> frame;
  viewer->SetFrameRoutine([&](TRef<TPixelImage> picture) { frame = std::move(picture); });
  viewer->CaptureFrame();
  MainLoopUntil(*viewer, [&] { return bool(frame); });
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->Width(), 160);
}

TEST(ShowViewer, AFullScreenShowTakesThePrimaryMonitor) {
  TTestWindow window;
  TRef<TZolShowViewer> viewer = MakeRef<TZolShowViewer>(window, TPlacementOptions{}, Options());
  viewer->Open(nullptr, TreeOf(ShowText({Slide(800, kRed, 0)}, "opt_scr_full=1\n")), 0);
  ASSERT_FALSE(window.placements.empty());
  EXPECT_TRUE(window.placements.front().exclusive);
  EXPECT_EQ(window.placements.front().window.Width(), 1920);
  EXPECT_EQ(window.placements.front().window.Height(), 1080);
}

}  // namespace
}  // namespace zol::test

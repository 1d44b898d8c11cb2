// The show window's place: frame style, monitor, full screen, shrinking to
// fit with the aspect kept, centring.
#include <gtest/gtest.h>

#include "engine/window_placement.h"

namespace zol {
namespace {

using platform::ScreenRect;

// Two monitors side by side, the primary 1920 x 1080 one on the left; a
// frame adds 10 pixels across and 40 down (title bar).
TPlacementScreens Screens() {
  TPlacementScreens s;
  s.monitors = {ScreenRect{0, 0, 1920, 1080}, ScreenRect{1920, 0, 1920 + 1280, 1024}};
  s.desktop = {0, 0, 1920 + 1280, 1080};
  s.frameWidth = 10;
  s.frameHeight = 40;
  return s;
}

void ExpectRect(const ScreenRect& got, const ScreenRect& want, const char* what) {
  EXPECT_EQ(got.left, want.left) << what;
  EXPECT_EQ(got.top, want.top) << what;
  EXPECT_EQ(got.right, want.right) << what;
  EXPECT_EQ(got.bottom, want.bottom) << what;
}

TEST(WindowPlacement, FramedWindowsAreCentredOnTheChosenMonitor) {
  TWindowPlacement p = PlaceShowWindow({800, 600, TDisplayMode::Bordered}, {}, Screens());
  EXPECT_EQ(p.style, TFrameStyle::Fixed);
  EXPECT_FALSE(p.exclusive);
  ExpectRect(p.window, {555, 220, 1365, 860}, "window on the primary monitor");
  EXPECT_EQ(p.client.Width(), 800);
  EXPECT_EQ(p.client.Height(), 600);

  p = PlaceShowWindow({800, 600, TDisplayMode::Bordered}, {.resize = true, .display = 2}, Screens());
  EXPECT_EQ(p.style, TFrameStyle::Sizeable);
  ExpectRect(p.window, {1920 + 235, 192, 1920 + 1045, 832}, "window on monitor 2");

  // A monitor that does not exist falls back to the primary one.
  p = PlaceShowWindow({800, 600, TDisplayMode::Borderless}, {.display = 7}, Screens());
  EXPECT_EQ(p.style, TFrameStyle::None);
  ExpectRect(p.window, {560, 240, 1360, 840}, "frameless on the primary monitor");
  ExpectRect(p.client, p.window, "frameless client");

  p = PlaceShowWindow({800, 600, TDisplayMode::Borderless}, {.desktopAlign = true, .display = {}}, Screens());
  ExpectRect(p.window, {1200, 240, 2000, 840}, "centred on the desktop");
}

TEST(WindowPlacement, FullScreenTakesTheMonitor) {
  TWindowPlacement p = PlaceShowWindow({640, 480, TDisplayMode::FullScreen}, {.display = 2}, Screens());
  EXPECT_TRUE(p.exclusive);
  EXPECT_EQ(p.style, TFrameStyle::None);
  ExpectRect(p.window, Screens().monitors[1], "monitor 2");
}

TEST(WindowPlacement, AWindowTooLargeShrinksWithItsAspect) {
  // 1920 x 1080 with a frame on a 1920 x 1080 monitor: frame and client fit.
  TWindowPlacement p = PlaceShowWindow({1920, 1080, TDisplayMode::Bordered}, {}, Screens());
  EXPECT_EQ(p.client.Height(), 1040);
  EXPECT_EQ(p.client.Width(), 1849);  // 1920 x 1040 / 1080, rounded
  EXPECT_LE(p.window.Width(), 1920);
  EXPECT_LE(p.window.Height(), 1080);
  EXPECT_GE(p.window.left, 0);
  EXPECT_GE(p.window.top, 0);
}

}  // namespace
}  // namespace zol

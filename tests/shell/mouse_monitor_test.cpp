// The cursor monitor: hiding after the rest period, showing again on a real
// move (not on a pixel of jitter), and telling when the cursor enters and
// leaves the window.
#include "shell/mouse_monitor.h"

#include <gtest/gtest.h>

#include <string>

namespace zol {
namespace {

struct Recorder {
  std::string calls;
  TMouseMonitor Monitor() {
    return TMouseMonitor({.hideState = [this](bool hidden) { calls += hidden ? "hide " : "show "; },
                          .insideChanged = [this](bool inside) { calls += inside ? "in " : "out "; },
                          .tick = {}});
  }
};

TEST(MouseMonitor, HidesAfterTheRestAndShowsAgainOnAMoveOfMoreThanFourPixels) {
  Recorder r;
  TMouseMonitor monitor = r.Monitor();
  monitor.SetHideDelay(2000, 0);
  monitor.MouseEvent(true, 100, 100, 0);
  monitor.Recheck(true, 100, 100, 1000);
  monitor.Recheck(true, 100, 100, 2000);
  EXPECT_FALSE(monitor.Hidden()) << "not before the delay has passed";
  monitor.Recheck(true, 100, 100, 2001);
  EXPECT_TRUE(monitor.Hidden());
  // Jitter of up to four pixels leaves it hidden; five show it.
  monitor.MouseEvent(true, 104, 96, 2100);
  EXPECT_TRUE(monitor.Hidden());
  monitor.MouseEvent(true, 105, 100, 2200);
  EXPECT_FALSE(monitor.Hidden());
  // The rest starts over at the move.
  monitor.Recheck(true, 105, 100, 4200);
  EXPECT_FALSE(monitor.Hidden());
  monitor.Recheck(true, 105, 100, 4201);
  EXPECT_TRUE(monitor.Hidden());
  EXPECT_EQ(r.calls, "in hide show hide ");
}

TEST(MouseMonitor, WithoutADelayTheCursorStaysAsItWasSet) {
  Recorder r;
  TMouseMonitor monitor = r.Monitor();
  monitor.Reset(true, 10, 10, 0);  // hidden for good
  monitor.MouseEvent(true, 500, 500, 100);
  monitor.Recheck(true, 500, 500, 100000);
  EXPECT_TRUE(monitor.Hidden()) << "no delay: moving does not show it";
  monitor.SetHideDelay(-5, 200);
  EXPECT_EQ(monitor.HideDelay(), 0);
  monitor.Reset(false, 10, 10, 300);
  monitor.Recheck(true, 10, 10, 100000);
  EXPECT_FALSE(monitor.Hidden()) << "no delay: resting does not hide it";
  EXPECT_EQ(r.calls, "hide in show ");
}

TEST(MouseMonitor, TellsWhenTheCursorLeavesAndComesBack) {
  Recorder r;
  TMouseMonitor monitor = r.Monitor();
  monitor.Recheck(true, 1, 1, 0);
  monitor.Recheck(true, 2, 2, 20);
  monitor.Recheck(false, -5, 2, 40);
  monitor.Recheck(false, -6, 2, 60);
  monitor.MouseEvent(true, 3, 3, 80);
  EXPECT_EQ(r.calls, "in out in ");
  EXPECT_TRUE(monitor.Inside());
}

}  // namespace
}  // namespace zol

/*
 * Measures how long the pointer has rested. The first position only sets the reference, and moves
 * within 5 Manhattan pixels keep the old reference, so slow creeping adds up until it counts.
 */
#include "overlay/panel_rest_timer.h"

#include <cstdlib>
#include <limits>

namespace zol {

bool TPanelRestTimer::Moved(int x, int y, double now) {
  if (!seen_) {
    seen_ = true;
    x_ = x, y_ = y;
    return false;
  }
  if (std::abs(int64_t(x) - x_) + std::abs(int64_t(y) - y_) <= 5) return false;
  x_ = x, y_ = y;
  lastMove_ = now;
  expireNow_ = false;
  return true;
}

double TPanelRestTimer::Inactivity(double now) {
  if (restart_) {
    restart_ = false;
    expireNow_ = false;
    lastMove_ = now;
  }
  if (expireNow_) return std::numeric_limits<double>::infinity();
  return now - lastMove_;
}

}  // namespace zol

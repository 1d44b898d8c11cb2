/*
 * Mouse events and ticks both go through Recheck, which hides the cursor once the rest period has
 * run out. Reset starts that period over and calls hideState only when the hidden state really
 * changes.
 */
#include "shell/mouse_monitor.h"

#include <cstdlib>

namespace zol {

void TMouseMonitor::SetHideDelay(int32_t ms, int32_t now) {
  if (ms < 0) ms = 0;
  if (ms == hideDelay_) return;
  hideDelay_ = ms;
  Reset(hidden_, x_, y_, now);
}

void TMouseMonitor::Reset(bool hidden, int x, int y, int32_t now) {
  lastReset_ = now;
  x_ = x;
  y_ = y;
  if (hidden == hidden_) return;
  hidden_ = hidden;
  if (routines_.hideState) routines_.hideState(hidden);
}

void TMouseMonitor::Recheck(bool inside, int x, int y, int32_t now) {
  if (routines_.tick) routines_.tick();
  if (inside != inside_) {
    inside_ = inside;
    if (routines_.insideChanged) routines_.insideChanged(inside);
  }
  // With a delay of 500 and the last reset at 1000, a tick at 1501 hides the cursor; a delay of 0
  // never does.
  if (hideDelay_ >= 1 && now - lastReset_ > hideDelay_ && !hidden_) Reset(true, x, y, now);
}

void TMouseMonitor::MouseEvent(bool inside, int x, int y, int32_t now) {
  Recheck(inside, x, y, now);
  if (hideDelay_ != 0 && (std::abs(x - x_) > kShowDistance || std::abs(y - y_) > kShowDistance))
    Reset(false, x, y, now);
}

}  // namespace zol

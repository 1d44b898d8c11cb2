/*
 * Moved stamps each real movement on the millisecond clock. Expired measures from that stamp after
 * honouring any pending restart, and ExpireNow backdates the stamp past the interval.
 */
#include "shell/mouse_move_detector.h"

#include <cstdlib>

#include "foundation/ms_clock.h"

namespace zol {

bool TMouseMoveDetector::Moved(int x, int y) {
  if (pointsSeen_++ == 0) {
    referenceX_ = x, referenceY_ = y;
    return false;
  }
  // From a reference of (0,0), a point at (3,3) sums to 6 and is a move; (2,3) sums to 5 and is
  // not.
  if (std::abs(int64_t(x) - referenceX_) + std::abs(int64_t(y) - referenceY_) <= 5) return false;
  referenceX_ = x, referenceY_ = y;
  lastMove_ = MsClock();
  return true;
}

void TMouseMoveDetector::ExpireNow() {
  restartRequested_ = false;
  lastMove_ = MsClock() - interval_ - 1;
}

bool TMouseMoveDetector::Expired() {
  if (restartRequested_) {
    restartRequested_ = false;
    lastMove_ = MsClock();
  }
  return int64_t(MsClock()) - lastMove_ > interval_;
}

}  // namespace zol

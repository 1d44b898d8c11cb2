// TMouseMoveDetector: tells a real movement of the mouse from jitter (more
// than 5 pixels, in x plus y, from the last reference point), and keeps the
// time of the last movement for the navigation panel's inactivity timer.
// Main thread.
#pragma once

#include <cstdint>

#include "foundation/ref.h"

namespace zol {

class TMouseMoveDetector : public TRefObject {
 public:
  // INTERVAL: the inactivity time (ms) after which Expired says so.
  explicit TMouseMoveDetector(int32_t interval = 0) : interval_(interval) {}

  // Whether the pointer at (X, Y) moved; the first position seen is only
  // the reference.
  bool Moved(int x, int y);
  // The panel's timer: starts over at the next Expired.
  void RequestRestart() { restartRequested_ = true; }
  // Makes the next Expired report expiry at once.
  void ExpireNow();
  // Whether more than the interval passed since the last movement.
  bool Expired();
  void SetInterval(int32_t ms) { interval_ = ms; }

 private:
  bool restartRequested_ = false;
  int referenceX_ = 0, referenceY_ = 0;
  int pointsSeen_ = 0;
  int32_t lastMove_ = 0;
  int32_t interval_;
};

}  // namespace zol

// TPanelRestTimer: when the mouse last moved, for hiding the navigation
// panel after a rest: a move of more than 5 pixels (Manhattan) from the
// last reference starts the rest over, and the panel may ask for a restart
// (while the pointer is over it) or for expiry at once (at start, so that a
// hiding panel starts hidden). Times are the overlay's clock, ms. Engine
// thread.
#pragma once

#include <cstdint>

namespace zol {

class TPanelRestTimer {
 public:
  void SetInterval(double ms) { interval_ = ms; }
  double Interval() const { return interval_; }
  // The pointer at (X, Y) at NOW; true when it moved.
  bool Moved(int x, int y, double now);
  void RequestRestart() { restart_ = true; }
  void ExpireNow() { expireNow_ = true; }
  // Ms since the last movement (restarted on request).
  double Inactivity(double now);
  bool Expired(double now) { return Inactivity(now) > interval_; }

 private:
  double interval_ = 0;
  double lastMove_ = 0;
  bool seen_ = false;
  int x_ = 0, y_ = 0;
  bool restart_ = false;
  bool expireNow_ = false;
};

}  // namespace zol

// TMouseMonitor: the window's cursor watch. It notices the cursor entering
// and leaving the client area, hides the cursor after it has rested for the
// hide delay, shows it again when it moves, and gives the window a tick to
// refresh the cursor's shape. It knows no window system: the window feeds
// it the cursor's position and whether it is inside, on every mouse event
// and on a tick of about 20 ms while the cursor is inside. Main thread.
#pragma once

#include <cstdint>
#include <functional>

namespace zol {

class TMouseMonitor {
 public:
  struct TRoutines {
    std::function<void(bool hidden)> hideState;  // the cursor is to be hidden or shown
    std::function<void(bool inside)> insideChanged;
    std::function<void()> tick;  // refresh the cursor's shape
  };
  // How often the window re-checks while the cursor is inside, ms.
  static constexpr int32_t kTickMs = 20;
  // A move this far (in x or in y) shows a hidden cursor again.
  static constexpr int kShowDistance = 4;

  explicit TMouseMonitor(TRoutines routines) : routines_(std::move(routines)) {}

  // 0: never hidden by itself; a negative delay counts as 0.
  void SetHideDelay(int32_t ms, int32_t now);
  int32_t HideDelay() const { return hideDelay_; }
  // Starts the rest period over at the cursor's position (X, Y) and hides
  // or shows the cursor.
  void Reset(bool hidden, int x, int y, int32_t now);
  // A tick or a change of the window's state.
  void Recheck(bool inside, int x, int y, int32_t now);
  // A mouse event at (X, Y).
  void MouseEvent(bool inside, int x, int y, int32_t now);

  bool Hidden() const { return hidden_; }
  bool Inside() const { return inside_; }

 private:
  TRoutines routines_;
  bool inside_ = false;
  int32_t hideDelay_ = 0;
  bool hidden_ = false;
  int x_ = 0, y_ = 0;
  int32_t lastReset_ = 0;
};

}  // namespace zol

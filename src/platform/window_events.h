// The main window's input as the program sees it: keys as virtual-key codes
// with the modifier byte, mouse moves, presses, releases and double clicks
// in client pixels, wheel notches, the request to close, and wake-ups that
// other threads post to make the message loop look at their work. SDL's
// events are translated here. Main thread, except PostWakeUp (any thread).
#pragma once

#include <cstdint>
#include <optional>

namespace zol::platform {

// Exposed: the window's contents were lost (shown, uncovered, restored) and
// must be drawn again.
enum class TInputKind { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, DoubleClick, Wheel, Close, WakeUp, Exposed };

struct TInputEvent {
  TInputKind kind = TInputKind::WakeUp;
  uint16_t key = 0;       // virtual-key code (keys)
  uint8_t modifiers = 0;  // Win, Shift, Alt, Ctrl and the held buttons
  int32_t x = 0, y = 0;   // client pixels (mouse and wheel)
  uint8_t button = 0;     // 1 left, 4 right, 5 middle (presses and releases)
  int32_t steps = 0;      // wheel notches, positive away from the user
};

// The next event, waiting up to TIMEOUTMS for one; none when none came.
std::optional<TInputEvent> WaitInputEvent(int timeoutMs);
// Makes a waiting WaitInputEvent return a WakeUp; any thread.
void PostWakeUp();

}  // namespace zol::platform

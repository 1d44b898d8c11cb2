// The -events script of headless runs: timed inputs, one a line, that the
// -render command feeds to the show's controls on the virtual clock as if
// the user had pressed, clicked, turned the wheel or moved the mouse. Read
// and checked on the main thread before anything is drawn.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zol {

enum class TRenderInput : uint8_t {
  Key,    // a key pressed (key down)
  Click,  // the left button pressed and released at (x, y)
  Wheel,  // the wheel turned by steps notches (positive: away from the user)
  Move,   // the mouse moved to (x, y)
  Type,   // text typed into the show's password prompt (time 0, before the show starts)
};

struct TRenderEvent {
  // Ms of the virtual clock since the show started.
  int64_t time = 0;
  TRenderInput input = TRenderInput::Key;
  uint16_t key = 0;       // Key: the virtual-key code
  uint8_t modifiers = 0;  // Key, Wheel: Windows, Shift, Alt, Ctrl bits
  int32_t x = 0, y = 0;   // Click, Move: pixels of the frame
  int32_t steps = 0;      // Wheel
  std::string text;       // Type: UTF-8, spaces inside kept
  int line = 0;           // where it stands in the script, 1-based

  bool operator==(const TRenderEvent&) const = default;
};

// Bounds of what a script may ask for.
inline constexpr int32_t kMaxEventCoordinate = 100000;
inline constexpr int32_t kMaxWheelSteps = 1000;
// A script is typed by hand: anything larger is not one.
inline constexpr int64_t kMaxEventsFileBytes = 1 << 20;

// The script TEXT read from the file NAME: `<ms> key <vk> [modifiers]`,
// `<ms> click <x> <y>`, `<ms> wheel <steps> [modifiers]`, `<ms> move <x> <y>`,
// `<ms> type <text>` (the rest of the line),
// one a line; keywords, key names and modifier names (shift, ctrl, alt,
// win) in any case; blank lines and lines that start with '#' skipped. The
// events sorted by time, those of the same time in the script's order. None,
// with MESSAGE naming the file and the line ("events.txt:3: unknown input
// \"jump\""), for the first line that does not parse.
std::optional<std::vector<TRenderEvent>> ParseRenderEvents(std::string_view text, std::string_view name,
                                                           std::string& message);
// The script in the file PATH; none, with MESSAGE, when it cannot be read,
// is larger than kMaxEventsFileBytes or does not parse.
std::optional<std::vector<TRenderEvent>> ReadRenderEvents(const std::string& path, std::string& message);

// The virtual-key code of NAME: a decimal number from 1 to 255, a letter,
// F1 to F24, or a key's name (Left, PageUp, Escape, ...) in any case.
std::optional<uint16_t> VirtualKeyByName(std::string_view name);

}  // namespace zol

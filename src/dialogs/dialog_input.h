// TDialogEvent: one input a running dialog gets (a key, typed characters, a
// mouse event in client pixels, the request to close its window), from the
// desktop window or from a test's script. Plain value.
#pragma once

#include <cstdint>
#include <string>

namespace zol {

enum class TDialogEventKind : uint8_t { KeyDown, Text, MouseMove, MouseDown, MouseUp, Close };

struct TDialogEvent {
  TDialogEventKind kind = TDialogEventKind::Close;
  uint16_t key = 0;       // virtual-key code (KeyDown)
  uint8_t modifiers = 0;  // Win 1, Shift 2, Alt 4, Ctrl 8 (the key events' bits)
  std::string text;       // UTF-8 (Text)
  int32_t x = 0, y = 0;   // client pixels
  uint8_t button = 1;     // 1 left, 4 right, 5 middle

  static TDialogEvent Key(uint16_t key, uint8_t modifiers = 0) {
    TDialogEvent e;
    e.kind = TDialogEventKind::KeyDown, e.key = key, e.modifiers = modifiers;
    return e;
  }
  static TDialogEvent Type(std::string text) {
    TDialogEvent e;
    e.kind = TDialogEventKind::Text, e.text = std::move(text);
    return e;
  }
  static TDialogEvent Mouse(TDialogEventKind kind, int32_t x, int32_t y, uint8_t button = 1) {
    TDialogEvent e;
    e.kind = kind, e.x = x, e.y = y, e.button = button;
    return e;
  }
  static TDialogEvent CloseWindow() { return {}; }
};

// Virtual-key codes the kit acts on.
namespace dialog_key {
constexpr uint16_t kBack = 8, kTab = 9, kReturn = 13, kEscape = 27, kSpace = 32, kEnd = 35, kHome = 36, kLeft = 37,
                   kRight = 39, kDelete = 46;
constexpr uint8_t kShift = 2, kAlt = 4;
}  // namespace dialog_key

}  // namespace zol

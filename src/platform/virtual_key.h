// The keyboard as the player's key bindings see it: virtual-key codes of the
// keyboard model shows were authored for (letters and digits are their
// upper-case character codes, media keys included), and the modifier byte.
// SDL's key codes and modifier state are translated here, the only place
// that knows them. Pure functions; any thread.
#pragma once

#include <cstdint>

namespace zol::platform {

namespace vk {
constexpr uint16_t kBack = 8, kTab = 9, kReturn = 13, kShift = 16, kControl = 17, kMenu = 18, kPause = 19,
                   kCapital = 20, kEscape = 27, kSpace = 32, kPrior = 33, kNext = 34, kEnd = 35, kHome = 36,
                   kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kSnapshot = 44, kInsert = 45, kDelete = 46,
                   kLeftWin = 91, kRightWin = 92, kApps = 93, kNumpad0 = 96, kMultiply = 106, kAdd = 107,
                   kSubtract = 109, kDecimal = 110, kDivide = 111, kF1 = 112, kF24 = 135, kNumLock = 144,
                   kScroll = 145, kBrowserBack = 166, kBrowserForward = 167, kVolumeMute = 173,
                   kVolumeDown = 174, kVolumeUp = 175, kMediaNext = 176, kMediaPrevious = 177,
                   kMediaStop = 178, kMediaPlayPause = 179;
}  // namespace vk

// Bits of the modifier byte of key and mouse events.
namespace modifier {
constexpr uint8_t kWindows = 1;
constexpr uint8_t kShift = 2;
constexpr uint8_t kAlt = 4;
constexpr uint8_t kCtrl = 8;
constexpr uint8_t kLeftButton = 16;
constexpr uint8_t kRightButton = 32;
constexpr uint8_t kMiddleButton = 64;
}  // namespace modifier

// The virtual-key code of SDL key code KEY; 0 for keys the model has none for.
uint16_t VirtualKeyFromSdl(int32_t key);
// The modifier byte (Win, Shift, Alt, Ctrl) of SDL modifier state MODS.
uint8_t ModifiersFromSdl(uint16_t mods);

}  // namespace zol::platform

/*
 * Appends little-endian words and dwords (low byte first, e.g. 0x12345678 as 78 56 34 12), UTF-16
 * text, and zero padding up to a 4-byte boundary.
 */
#include "dialogs/dialog_stream.h"

#include "foundation/utf8.h"

namespace zol {

void TDialogStream::WriteWord(uint16_t value) {
  const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
  Write(bytes, 2);
}

void TDialogStream::WriteDword(uint32_t value) {
  WriteWord(uint16_t(value));
  WriteWord(uint16_t(value >> 16));
}

void TDialogStream::WriteText(std::string_view text) {
  for (char16_t unit : utf8::ToUtf16(text)) WriteWord(uint16_t(unit));
}

void TDialogStream::AlignDword() {
  while (GetPosition() % 4 != 0) {
    const uint8_t zero = 0;
    Write(&zero, 1);
  }
}

}  // namespace zol

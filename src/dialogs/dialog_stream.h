// TDialogStream: the memory in which a dialog's in-memory template is
// written: little-endian numbers, UTF-16 texts, items aligned to 4 bytes
// from the template's start. Owned by the dialog that writes it.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/memory_stream.h"

namespace zol {

class TDialogStream : public TMemoryStream {
 public:
  void WriteWord(uint16_t value);
  void WriteDword(uint32_t value);
  // TEXT (UTF-8) as UTF-16 code units, without the closing zero.
  void WriteText(std::string_view text);
  // Zero bytes up to the next multiple of 4 from the start.
  void AlignDword();
};

}  // namespace zol

// TCompositeItem2: a composite item as the composite renderer plays it: its
// opened stream and converter and where it starts inside the current
// block. Owned by its TCompositeConverter; the converter's thread only.
#pragma once

#include <memory>

#include "audio/composite_item.h"
#include "audio/media_info.h"
#include "audio/wav_converter.h"

namespace zol {

class TCompositeItem2 : public TCompositeItem {
 public:
  TRef<TStream> stream;
  std::unique_ptr<TWavConverter> converter;
  TMediaInfo info;
  int64_t blockOffset = -1;  // byte offset of its start inside the current block, -1 none
};

}  // namespace zol

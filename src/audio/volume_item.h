// TVolumeItem: one point of a volume envelope (ms relative to the item's
// start on the composite time line, volume 0..1000), and TVolumeItem2, one
// prepared segment the mixer walks while it renders. Plain values.
#pragma once

#include <cstdint>

namespace zol {

struct TVolumeItem {
  int32_t time = 0;
  int32_t volume = 0;
};

struct TVolumeItem2 {
  int64_t endByte = 0;  // internal-format byte offset where the segment ends
  double step = 0;      // gain change per frame
  bool constant = true;
  bool last = false;
  double target = 1;  // gain at the segment's end
};

}  // namespace zol

// THLines: the gates and page wipe that opens from the vertical line
// x = centre x, its two bands spanning the full height. Owned by the slide's
// TZolFilter; drawing thread.
#pragma once

#include "transitions/lines_filter.h"

namespace zol {

class THLines : public TLinesFilter {
 public:
  THLines(float cx, float cy, bool reverse) : TLinesFilter(true, cx, cy, reverse) {}
};

}  // namespace zol

// TVLines: the gates and page wipe that opens from the horizontal line
// y = centre y, its two bands spanning the full width. Owned by the slide's
// TZolFilter; drawing thread.
#pragma once

#include "transitions/lines_filter.h"

namespace zol {

class TVLines : public TLinesFilter {
 public:
  TVLines(float cx, float cy, bool reverse) : TLinesFilter(false, cx, cy, reverse) {}
};

}  // namespace zol

/*
 * Defines starting a contour and the error for points added before a start.
 */
#include "text/outline.h"

#include "text/text_error.h"

namespace zol {

void TOutline::Start(float x, float y) {
  points_.clear();
  points_.push_back({x, y});
  closed_ = false;
}

void TOutline::FailNoStart() {
  throw ETextError("TOutline.AddPoint Error: No Start Point or Closed Outline");
}

}  // namespace zol

// TAlphaFilter: the cross-fade: the incoming picture drawn whole with an
// opacity growing with the progress. Also the fallback of every effect a
// factory cannot draw. Owned by the slide's TZolFilter; drawing thread.
#pragma once

#include "model/catalog/draw_filter.h"

namespace zol {

class TAlphaFilter : public TDrawFilter {
 public:
  void DrawWith(TD3DTriController& controller) override;

  // The opacity at progress P: P x 255 truncated, within 0 .. 255.
  static int AlphaAt(double p);
};

}  // namespace zol

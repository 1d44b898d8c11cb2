// TBroomEffect: the hour hand's edge and corner variants: codes 1 Up, 2
// Right, 3 Down, 4 Left, 5 UpRight, 6 DownRight, 7 DownLeft, 8 UpLeft say
// where the broom pivots; codes 9 - 16 are the same reversed. The broom is
// made on the first frame. A code outside 1 - 16 is an internal-check
// failure. Owned by the slide's TZolFilter; drawing thread.
#pragma once

#include <vector>

#include "model/catalog/draw_filter.h"
#include "transitions/broom.h"

namespace zol {

class TBroomEffect : public TDrawFilter {
 public:
  TBroomEffect(int code, float reach);

  void DrawWith(TD3DTriController& controller) override;

  int Code() const { return code_; }
  float Reach() const { return reach_; }
  // The broom (made on first use).
  const TBroom& Broom();

 private:
  int code_;
  float reach_;
  TRef<TBroom> broom_;
};

}  // namespace zol

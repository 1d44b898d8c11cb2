// TDrawerStats: what the scene drawer has done, counted for tests,
// benchmarks and the log: off-screen effects run or skipped, and the shape
// of the last blur. A plain value the drawer keeps; drawing thread.
#pragma once

#include "render/geometry.h"

namespace zol {

struct TDrawerStats {
  int offscreenEffects = 0;  // blurs, sharpens and masks drawn through targets
  int effectsSkipped = 0;    // effects left out because no target could be had
  int blurs = 0;
  int sharpens = 0;
  int masks = 0;
  // The last blur: its doubling passes and the strength of its last pass,
  // or whether it mixed the sharp and half-size copies instead; and the
  // rectangle (target pixels) its item covered.
  int lastBlurPasses = -1;
  double lastBlurFrac = 0;
  bool lastBlurMixed = false;
  TRect lastDirty;
};

}  // namespace zol

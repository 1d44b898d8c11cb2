// Golden frames: a drawn frame compared with its expected picture in
// tests/golden/expected, within a tolerance. On a mismatch the frame is
// written beside the expected picture as NAME.actual.png (with NAME.diff.png
// marking the pixels that differ); scripts/promote-golden makes the actual
// pictures the expected ones after a deliberate change.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "render/pixel_image.h"

namespace zol::test {

struct TGoldenTolerance {
  // Largest difference of one colour channel that still counts as equal:
  // rasterisers may round a gradient or an edge differently.
  int channel = 8;
  // Share of the pixels that may differ by more (antialiased edges).
  double share = 0.002;
};

// The folder of the expected pictures.
std::string GoldenFolder();

// Whether FRAME matches the expected picture NAME.png (colours only; a frame
// has no transparency).
::testing::AssertionResult MatchesGolden(const TPixelImage& frame, const std::string& name,
                                         TGoldenTolerance tolerance = {});

// Writes FRAME as PNG to PATH (for looking at it); false when that fails.
bool SavePng(const TPixelImage& frame, const std::string& path);

}  // namespace zol::test

/*
 * Builds the colour cube the video shaders sample. VideoToRgb turns one Y, U, V triple into an
 * opaque ARGB word, and FillVideoCube runs it over every (V, U, Y) step, writing one table row per
 * (V, U) pair.
 */
#include "render/drawer/video_cube.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/assertion.h"
#include "render/color.h"
#include "render/lookup_cube.h"

namespace zol {

uint32_t VideoToRgb(int y, int u, int v) {
  // Y is offset by 16 before scaling, so Y 16 with U = V = 128 gives 0 in every channel (black),
  // and Y 235 gives about 255 (white).
  const double l = 1.1643835616438356 * (y - 16);
  auto channel = [](double value) { return uint8_t(std::clamp(std::lround(value), 0l, 255l)); };
  return PackColor(channel(l + 1.596 * (v - 128)), channel(l - 0.813 * (v - 128) - 0.391 * (u - 128)),
                   channel(l + 2.018 * (u - 128)), 255);
}

void FillVideoCube(TPixelImage& table) {
  ZOL_CHECK(IsCubeTable(table), "Video cube of the wrong shape");
  std::vector<uint32_t> row(kCubeSteps);
  // Row (red step V) * 32 + (green step U), column blue step Y.
  for (int v = 0; v < kCubeSteps; ++v)
    for (int u = 0; u < kCubeSteps; ++u) {
      for (int y = 0; y < kCubeSteps; ++y)
        row[size_t(y)] = VideoToRgb(CubeStepValue(y), CubeStepValue(u), CubeStepValue(v));
      table.WriteRow(CubeRow(v, u), 0, kCubeSteps, row.data());
    }
}

}  // namespace zol

#include "render/lookup_cube.h"

#include "foundation/assertion.h"

namespace zol {

bool IsCubeTable(const TPixelImage& table) {
  return table.Width() == kCubeWidth && table.Height() == kCubeHeight && BytesPerPixel(table.Format()) == 4;
}

void FillIdentityCube(TPixelImage& table) {
  ZOL_CHECK(IsCubeTable(table), "Not a colour cube");
  for (int r = 0; r < kCubeSteps; ++r)
    for (int g = 0; g < kCubeSteps; ++g) {
      uint8_t* p = table.ScanLine(CubeRow(r, g));
      for (int b = 0; b < kCubeSteps; ++b, p += 4)
        p[0] = CubeStepValue(b), p[1] = CubeStepValue(g), p[2] = CubeStepValue(r), p[3] = 255;
    }
}

void CopyCubeToVolume(const TPixelImage& table, TPixelImage& volume) {
  ZOL_CHECK(IsCubeTable(table) && volume.Width() == kCubeSteps &&
                volume.Height() == kCubeSteps * kCubeSteps && BytesPerPixel(volume.Format()) == 4,
            "Not a colour cube");
  // Texel (x red, y green, z blue) of the volume is entry (r, g, b) of the
  // table: a transpose of red and blue. Alpha is always opaque, whatever the
  // table's format stores there.
  for (int b = 0; b < kCubeSteps; ++b)
    for (int g = 0; g < kCubeSteps; ++g) {
      uint8_t* out = volume.ScanLine(b * kCubeSteps + g);
      for (int r = 0; r < kCubeSteps; ++r, out += 4) {
        const uint8_t* in = table.ScanLine(CubeRow(r, g)) + b * 4;
        out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = 255;
      }
    }
}

}  // namespace zol

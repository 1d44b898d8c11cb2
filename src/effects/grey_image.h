// TGreyImage: an 8-bit picture in memory (one byte a pixel, rows top
// down), the working form of shadow silhouettes and their blur. Plain value.
#pragma once

#include <cstdint>
#include <vector>

namespace zol {

struct TGreyImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  TGreyImage() = default;
  TGreyImage(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h)) {}
  uint8_t* Row(int y) { return pixels.data() + size_t(y) * size_t(width); }
  const uint8_t* Row(int y) const { return pixels.data() + size_t(y) * size_t(width); }
  uint8_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

}  // namespace zol

/*
 * Resizes a grey image by factor z with a cubic B-spline, one axis at a time. Taps works out once
 * per axis which source samples and weights feed each target position. The horizontal pass writes
 * 16-bit intermediate rows, and the vertical pass reduces them to bytes, optionally through a
 * 4096-entry contour table. A cancel callback is polled after every row of both passes.
 */
#include "effects/bspline_resampler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace zol {
namespace {

struct TTap {
  int index;
  double weight;
};

// The source taps of every target position along one axis of N source samples.
std::vector<std::vector<TTap>> Taps(int targetSize, int n, double z) {
  std::vector<std::vector<TTap>> taps(size_t(std::max(targetSize, 0)));
  for (int x = 0; x < targetSize; ++x) {
    const double c = x / z;
    // Target x maps to source x/z; when shrinking, the kernel is widened to 2/z so every source
    // sample under the footprint counts. For z = 0.5 the half-width is 4.
    const double w = z >= 1 ? 2 : 2 / z;
    const int first = int(std::floor(c - w)), last = int(std::ceil(c + w));
    for (int i = first; i <= last; ++i) {
      // When shrinking, both the argument and the weight are scaled by z, so the weights still add
      // up to about 1.
      const double weight = z >= 1 ? BSplineKernel(c - i) : BSplineKernel((c - i) * z) * z;
      if (weight == 0) continue;
      // Indices outside the source mirror back inside: -1 becomes 1, and n becomes n - 1.
      int j = i < 0 ? -i : i >= n ? 2 * n - i - 1 : i;
      j = std::clamp(j, 0, n - 1);  // mirroring a far tap may still leave the picture
      taps[size_t(x)].push_back({j, weight});
    }
  }
  return taps;
}

}  // namespace

double BSplineKernel(double x) {
  x = std::fabs(x);
  // Kernel(0) is 2/3 and kernel(1) is 1/6, so whole-pixel taps weigh 1/6, 2/3 and 1/6, adding up
  // to 1.
  if (x < 1) return x * x * x / 2 - x * x + 2.0 / 3;
  if (x < 2) return (2 - x) * (2 - x) * (2 - x) / 6;
  return 0;
}

void ResampleBSpline(const TGreyImage& source, TGreyImage& target, double z,
                     const std::array<uint8_t, 4096>* contour, const std::function<bool()>& cancel) {
  // Sources smaller than 2x2 throw; a non-positive z or an empty target returns with the target
  // untouched.
  if (source.width < 2 || source.height < 2) throw std::runtime_error("Source bitmap too small");
  if (!(z > 0) || target.width <= 0 || target.height <= 0) return;
  const auto columns = Taps(target.width, source.width, z);
  const auto rows = Taps(target.height, source.height, z);

  // Horizontal: every source row to target width, 16-bit.
  std::vector<uint16_t> middle(size_t(target.width) * size_t(source.height));
  for (int y = 0; y < source.height; ++y) {
    const uint8_t* in = source.Row(y);
    uint16_t* out = middle.data() + size_t(y) * size_t(target.width);
    for (int x = 0; x < target.width; ++x) {
      double sum = 0;
      for (const TTap& tap : columns[size_t(x)]) sum += tap.weight * in[tap.index];
      // Clamped to the byte range, then widened to 16 bits, so the second pass keeps fractional
      // precision.
      out[x] = uint16_t(std::nearbyint(std::clamp(sum, 0.0, 255.0) * 256.9608));
    }
    // A cancel here leaves the target untouched, while a cancel in the vertical pass leaves only
    // the rows above written.
    if (cancel && cancel()) return;
  }
  // Vertical.
  for (int y = 0; y < target.height; ++y) {
    uint8_t* out = target.Row(y);
    for (int x = 0; x < target.width; ++x) {
      double sum = 0;
      for (const TTap& tap : rows[size_t(y)]) sum += tap.weight * middle[size_t(tap.index) * size_t(target.width) + size_t(x)];
      sum = std::clamp(sum, 0.0, 65535.0);
      // The contour index scales the 16-bit sum to 0..4095, so 65535 maps to 4095; without a
      // table, dividing by 257 maps 65535 to 255.
      out[x] = contour ? (*contour)[size_t(std::nearbyint(sum * 4095 / 65535))] : uint8_t(std::nearbyint(sum / 257));
    }
    if (cancel && cancel()) return;
  }
}

}  // namespace zol

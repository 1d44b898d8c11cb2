// Resampling of 8-bit pictures with the cubic B-spline kernel (support 2),
// the same scale in both directions, in a horizontal then a vertical pass
// through a 16-bit intermediate. The drop shadow uses it to shrink a
// silhouette and blow it up again, which blurs it. Pure function; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "effects/grey_image.h"

namespace zol {

// Resamples SOURCE into TARGET (already sized) at scale Z; the output goes
// through CONTOUR (4096 entries) when given. CANCEL, asked after every row
// of each pass, may stop the work, leaving the rest undone. Throws
// std::runtime_error "Source bitmap too small" when a side of SOURCE is below 2.
void ResampleBSpline(const TGreyImage& source, TGreyImage& target, double z,
                     const std::array<uint8_t, 4096>* contour = nullptr,
                     const std::function<bool()>& cancel = {});

// The kernel: |x|^3/2 - x^2 + 2/3 below 1, (2 - |x|)^3/6 below 2, else 0.
double BSplineKernel(double x);

}  // namespace zol

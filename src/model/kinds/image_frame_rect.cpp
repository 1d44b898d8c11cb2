/*
 * Derives the shown part of a picture in stages on one rectangle: forced aspect first, then zoom
 * and offsets around its centre, then the border width taken from the visible height, then the
 * crop. Any stage may push the rectangle past the picture, and a final check then restores the
 * whole picture while keeping the border already computed.
 */
#include "model/kinds/image_frame_rect.h"

#include <algorithm>
#include <cmath>

#include "model/kinds/image_frame_values.h"

namespace zol {
namespace {

// Rounding of the float arithmetic may put an edge a hair outside.
constexpr double kEdgeTolerance = 0.001;

double Percent(float value) {
  return std::isfinite(value) ? value : 0.0;
}

}  // namespace

TImageFrame ComputeImageFrame(int width, int height, const TBorderParams& params) {
  if (width <= 0 || height <= 0) return {};  // no picture, nothing to frame
  const double w = width, h = height;
  double left = 0, top = 0, right = w, bottom = h;

  if (params.enableAspect) {
    const double own = w / h;
    // An aspect of 0.001 or below means the picture's own, which leaves the rectangle unchanged.
    const double aspect = params.aspect > 0.001 ? double(params.aspect) : own;
    // Example: a 400 x 200 picture (own aspect 2) forced to aspect 1 keeps columns 100..300;
    // forced to aspect 4 it keeps rows 50..150.
    if (aspect > own) {
      // Wider than the picture: full width, a band centred vertically.
      const double areaHeight = w / aspect;
      top = (h - areaHeight) / 2;
      bottom = top + areaHeight;
    } else {
      const double areaWidth = aspect * h;
      left = (w - areaWidth) / 2;
      right = left + areaWidth;
    }
    // Zoom outside (0.001, 100] counts as 100; zoom 50 on the 200 x 200 area above keeps 100 x 100
    // around its centre (200, 100), that is 150..250 by 50..150.
    const double zoom = params.zoom > 0.001 && params.zoom <= 100 ? double(params.zoom) : 100.0;
    const double visibleWidth = (right - left) * zoom / 100, visibleHeight = (bottom - top) * zoom / 100;
    const double centreX = (left + right) / 2, centreY = (top + bottom) / 2;
    // The shift uses the whole picture's free margin, not the area's: offset 100 with 100 of 400
    // visible moves right by 150.
    left = centreX - visibleWidth / 2 + ImageFrameShift(w, visibleWidth, params.offsetX);
    top = centreY - visibleHeight / 2 + ImageFrameShift(h, visibleHeight, params.offsetY);
    right = left + visibleWidth;
    bottom = top + visibleHeight;
  }

  TImageFrame frame;
  if (params.enableBorder) {
    // Measured before the crop, so cropping does not change the border width.
    const double border = (bottom - top) * Percent(params.borderWidth) / 100;
    frame.border = border > 0 ? float(border) : 0.0f;  // a negative border is no border
  }

  if (params.enableCrop) {
    const double visibleWidth = right - left, visibleHeight = bottom - top;
    // Each side is a percent of the size before any cropping; left 10 and right 10 on a width of
    // 200 leave 160.
    left += visibleWidth * Percent(params.cropRect.left) / 100;
    right -= visibleWidth * Percent(params.cropRect.right) / 100;
    top += visibleHeight * Percent(params.cropRect.top) / 100;
    bottom -= visibleHeight * Percent(params.cropRect.bottom) / 100;
  }

  // The tolerance lets float rounding just past an edge through; crops that add up to 100 % or
  // more leave no area and fall back to the whole picture.
  const bool inside = left >= -kEdgeTolerance && top >= -kEdgeTolerance && right <= w + kEdgeTolerance &&
                      bottom <= h + kEdgeTolerance && right > left && bottom > top;
  if (!inside) {
    left = top = 0;
    right = w;
    bottom = h;
  }
  frame.rect = {float(left), float(top), float(right), float(bottom)};
  // Built from the final rectangle, so it follows the fallback when the fallback applied.
  frame.bordered = {float(right - left + 2 * double(frame.border)),
                    float(bottom - top + 2 * double(frame.border))};
  return frame;
}

}  // namespace zol

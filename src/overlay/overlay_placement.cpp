/*
 * Turns a placement name or a logo code plus an edge offset into a point and an anchor in percent
 * coordinates, and then into a pixel rectangle. The point picks a spot in the area, and the anchor
 * picks which spot of the item lands on it.
 */
#include "overlay/overlay_placement.h"

#include <cmath>
#include <string>

#include "foundation/case_fold.h"

namespace zol {

// std::nearbyint follows the default rounding mode, which rounds halves to even: 2.5 gives 2 and
// 3.5 gives 4.
int32_t RoundEven(double v) {
  return int32_t(std::nearbyint(v));
}

TOverlayPlacement PlacementByName(std::string_view name) {
  static constexpr std::pair<const char*, TOverlayPlacement> kNames[] = {
      {"left-top", TOverlayPlacement::LeftTop},         {"top", TOverlayPlacement::Top},
      {"right-top", TOverlayPlacement::RightTop},       {"right", TOverlayPlacement::Right},
      {"right-bottom", TOverlayPlacement::RightBottom}, {"bottom", TOverlayPlacement::Bottom},
      {"left-bottom", TOverlayPlacement::LeftBottom},   {"left", TOverlayPlacement::Left},
      {"center", TOverlayPlacement::Center}};
  for (const auto& [text, placement] : kNames)
    if (EqualNoCase(name, text)) return placement;
  return TOverlayPlacement::Center;
}

// Code 4 and every code not listed fall to Center through the default branch.
TOverlayPlacement PlacementByCode(int code) {
  switch (code) {
    case 0:
      return TOverlayPlacement::Left;
    case 1:
      return TOverlayPlacement::Top;
    case 2:
      return TOverlayPlacement::Right;
    case 3:
      return TOverlayPlacement::Bottom;
    case 5:
      return TOverlayPlacement::LeftTop;
    case 6:
      return TOverlayPlacement::RightTop;
    case 7:
      return TOverlayPlacement::RightBottom;
    case 8:
      return TOverlayPlacement::LeftBottom;
    default:
      return TOverlayPlacement::Center;
  }
}

// OFFSET is measured inward from the edge in the same -100..100 scale. With offset 10, d is -90
// and e is 90, so LeftTop puts the item's top-left corner 5% of the area in from the area's
// top-left corner. Center ignores OFFSET.
TPlacementAnchor PlacementPoints(TOverlayPlacement placement, double offset) {
  const float d = float(offset - 100), e = float(100 - offset);
  switch (placement) {
    case TOverlayPlacement::LeftTop:
      return {{d, d}, {-100, -100}};
    case TOverlayPlacement::Top:
      return {{0, d}, {0, -100}};
    case TOverlayPlacement::RightTop:
      return {{e, d}, {100, -100}};
    case TOverlayPlacement::Right:
      return {{e, 0}, {100, 0}};
    case TOverlayPlacement::RightBottom:
      return {{e, e}, {100, 100}};
    case TOverlayPlacement::Bottom:
      return {{0, e}, {0, 100}};
    case TOverlayPlacement::LeftBottom:
      return {{d, e}, {-100, 100}};
    case TOverlayPlacement::Left:
      return {{d, 0}, {-100, 0}};
    case TOverlayPlacement::Center:
      break;
  }
  return {{0, 0}, {0, 0}};
}

// The point maps -100..100 onto the area's span, and the anchor maps the same range onto the item.
// Example: an area 0..800 wide, an item 100 wide, Right with offset 10: the point 90 gives 760,
// the anchor 100 subtracts the full 100, so the item spans 660..760.
TRect PlaceInArea(const TPlacementAnchor& at, const TRect& area, int32_t w, int32_t h) {
  const int32_t left = RoundEven((at.point.x / 100.0 + 1) * area.Width() / 2) + area.left -
                       RoundEven(w * (at.anchor.x + 100.0) / 200.0);
  const int32_t top = RoundEven((at.point.y / 100.0 + 1) * area.Height() / 2) + area.top -
                      RoundEven(h * (at.anchor.y + 100.0) / 200.0);
  return {left, top, left + w, top + h};
}

}  // namespace zol

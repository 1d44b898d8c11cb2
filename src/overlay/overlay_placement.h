// Placing the logo and the navigation bar by percentages: a placement name
// ("Left-Top" ... "Center") and an offset from the edge give a point and an
// anchor, each a pair of percentages from -100 (left or top) to +100 (right
// or bottom), and an item is placed in an area by them. Pure functions.
#pragma once

#include <string_view>

#include "render/geometry.h"

namespace zol {

enum class TOverlayPlacement { LeftTop, Top, RightTop, Right, RightBottom, Bottom, LeftBottom, Left, Center };

// The name matched without regard to case; anything else is Center.
TOverlayPlacement PlacementByName(std::string_view name);
// The logo's placement codes.
TOverlayPlacement PlacementByCode(int code);

struct TPlacementAnchor {
  TPointF point;
  TPointF anchor;
};
TPlacementAnchor PlacementPoints(TOverlayPlacement placement, double offset);
// An item of W x H placed in AREA.
TRect PlaceInArea(const TPlacementAnchor& at, const TRect& area, int32_t w, int32_t h);

// Round to nearest, halves to even.
int32_t RoundEven(double v);

}  // namespace zol

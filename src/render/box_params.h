// TBoxParams: what a filled rectangle hands the scene drawer (DrawBox): how
// its two colours lie on the corners, the colours, which edges are smoothed,
// its size and opacity. Filled anew for every draw on the drawing thread by
// boxes, slide backgrounds and frame borders; a plain value.
#pragma once

#include <cstdint>

namespace zol {

// Where colour 1 and colour 2 go; the codes are the drawer's corner table,
// so they stay as numbered. "Diagonal" fills put one colour on a corner, the
// other on the opposite corner and their average on the two others.
enum class TBoxFill : uint8_t {
  DiagonalFromTopLeft = 0,      // colour 1 top left, colour 2 bottom right
  DiagonalFromTopRight = 1,     // colour 1 top right, colour 2 bottom left
  DiagonalFromBottomRight = 2,  // colour 1 bottom right, colour 2 top left
  DiagonalFromBottomLeft = 3,   // colour 1 bottom left, colour 2 top right
  BottomToTop = 4,              // colour 1 along the bottom, colour 2 along the top
  TopToBottom = 5,              // colour 1 along the top, colour 2 along the bottom
  LeftToRight = 6,              // colour 1 along the left, colour 2 along the right
  RightToLeft = 7,              // colour 1 along the right, colour 2 along the left
  Solid = 8,                    // colour 1 everywhere
};

// The edges whose outline is smoothed; the bits are the antialiaser's.
enum class TBoxEdges : uint8_t { None = 0, Left = 1, Top = 2, Right = 4, Bottom = 8, All = 15 };

struct TBoxParams {
  TBoxFill fill = TBoxFill::Solid;
  uint32_t color1 = 0xFF000000;  // ARGB
  uint32_t color2 = 0xFF000000;  // ARGB
  TBoxEdges smoothEdges = TBoxEdges::None;
  float width = 0;      // in units of the x axis
  float height = 0;     // in units of the y axis
  float opacity = 100;  // percent; nothing is drawn at 0 or below

  bool Smoothed(TBoxEdges edge) const { return (uint8_t(smoothEdges) & uint8_t(edge)) != 0; }
};

}  // namespace zol

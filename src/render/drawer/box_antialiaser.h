// TBoxAntialiaser: draws a coloured quad (one colour per corner) whose
// selected edges (bit 0 left, 1 top, 2 right, 3 bottom) fade out over one
// screen pixel outside the quad, so rotated boxes and frame bands have
// smooth outlines. A quad too thin or skewed on screen to feather is drawn
// with hard edges. Created by the drawer on first need; drawing thread.
#pragma once

#include <cstdint>

#include "foundation/ref.h"
#include "render/geometry.h"

namespace zol {

class T3DScreen;

class TBoxAntialiaser : public TRefObject {
 public:
  // The quad ORIGIN, +XAXIS, +YAXIS, +XAXIS+YAXIS (canvas units) with
  // COLOURS for its corners in that order.
  void Draw(T3DScreen& screen, const TPoint3F& origin, const TPoint3F& xAxis, const TPoint3F& yAxis,
            const uint32_t colours[4], int edgeFlags);
  // Boxes drawn so far.
  int Drawn() const { return drawn_; }

 private:
  int drawn_ = 0;
};

}  // namespace zol

// TCommonFilter: the base of the shape wipes (circle, rhombus, square, the
// line filters of gates and page): a shape around a centre that grows
// linearly with the progress (or shrinks, reversed), fully opaque inside and
// fading across the soft edge along the soft-edge profile. Subclasses give
// the range the shape grows over and the triangles of one band between two
// distances. Owned by the slide's TZolFilter; drawing thread.
#pragma once

#include <vector>

#include "model/catalog/draw_filter.h"
#include "transitions/eff_vertex.h"

namespace zol {

class TCommonFilter : public TDrawFilter {
 public:
  // CX, CY: the centre as fractions of the draw rectangle's width and height.
  TCommonFilter(bool reverse, float cx, float cy);

  // Also computes the centre point and the range.
  void Setup(const TRect& rect, float softEdgePixels, float duration) override;
  void DrawWith(TD3DTriController& controller) override;

  float RelativeX() const { return relX_; }
  float RelativeY() const { return relY_; }
  TPointF Centre() const { return centre_; }
  // The distance the shape grows over, soft edge included.
  float Range() const { return range_; }

  // The bands the shape is drawn as at progress P: (index, outer alpha,
  // inner alpha, outer distance, inner distance); index -1 is the solid
  // interior. What DrawWith hands to EmitBand.
  struct TBand {
    int index;
    float alphaOuter, alphaInner;
    float outer, inner;
  };
  std::vector<TBand> BandsAt(double p) const;

 protected:
  virtual float ComputeRange() = 0;
  // Appends to Out() the part of the shape between INNERDISTANCE (alpha
  // ALPHAINNER) and OUTERDISTANCE (alpha ALPHAOUTER), in draw coordinates.
  virtual void EmitBand(int index, float alphaOuter, float alphaInner, float outerDistance,
                        float innerDistance) = 0;
  std::vector<TEffVertex>& Out() { return out_; }

  float relX_;
  float relY_;
  TPointF centre_;
  float range_ = 0;

 private:
  std::vector<TEffVertex> out_;
};

}  // namespace zol

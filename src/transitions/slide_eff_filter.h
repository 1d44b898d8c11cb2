// TSlideEffFilter: a drawing filter whose transition is itself a small
// animated slide (a custom transition): the driver captures both slides,
// hands them to the filter as buffers its pictures show, moves the slide to
// the transition's progress and draws it. Owned by the slide's TZolFilter;
// drawing thread.
#pragma once

#include "model/catalog/draw_filter.h"

namespace zol {

class TCustomD3DEffecter;
class TDeviceDrawer;
class TDrawItem;
class TZolSlide;

class TSlideEffFilter : public TDrawFilter {
 public:
  // Shows the effect renderer's slide captures in the pictures that ask
  // for them.
  virtual void AttachBuffers(TCustomD3DEffecter& effecter) = 0;
  virtual void DetachBuffers() = 0;
  // Device preparation of the transition slide.
  virtual void PrepareDevice(TDeviceDrawer& drawer) = 0;
  // Moves the transition slide to progress P.
  virtual void SetProgress(double p) = 0;
  // Takes backgrounds and objects from the two slides as the filter asks.
  virtual void SetSlides(TDrawItem* outgoing, TDrawItem* incoming) = 0;
  // The slide the transition is drawn as.
  virtual TZolSlide* TransitionSlide() const = 0;

  // The captured slides leave their backgrounds out.
  bool TransparentBackground() const { return transparentBackground_; }

 protected:
  bool transparentBackground_ = false;
};

}  // namespace zol

// TSlideTransitionDriver: draws one frame of a slide's transition for the
// scene drawer: makes and times the slide's drawing filter, captures the
// outgoing and incoming slides into the effect renderer's targets in the
// order the filter needs, and draws them through it; a custom transition is
// drawn as its own slide over both captures. Whatever cannot be drawn (no
// filter, no render target) shows the incoming slide, never a black frame.
// Installed once at start-up (InstallTransitions); drawing thread.
#pragma once

#include "render/drawer/transition_driver.h"

namespace zol {

class TCustomD3DEffecter;
class TDrawFilter;
class TSlideEffFilter;
class TZolFilter;

class TSlideTransitionDriver : public TTransitionDriver {
 public:
  void DrawTransition(T3DDrawer& drawer, TDrawItem* outgoing, TDrawItem* incoming,
                      TFilterParams& params) override;
  TRef<T3DEffectRenderer> CreateEffectRenderer(T3DDrawer& drawer) override;

  // What the last DrawTransition did (for tests and the benchmark).
  enum class TOutcome : uint8_t {
    IncomingOnly,  // no filter, outside the transition, or no parameters
    Filtered,      // drawn through a flat or three-dimensional filter
    CustomSlide,   // drawn as a custom transition's slide
    NoTarget,      // no render target: the incoming slide alone
  };
  TOutcome LastOutcome() const { return last_; }

 private:
  void DrawFiltered(T3DDrawer& drawer, TCustomD3DEffecter& effecter, TDrawFilter& filter, TDrawItem* outgoing,
                    TDrawItem* incoming);
  void DrawCustom(T3DDrawer& drawer, TCustomD3DEffecter& effecter, TSlideEffFilter& filter,
                  TDrawItem* outgoing, TDrawItem* incoming);
  static void DrawPlain(T3DDrawer& drawer, TDrawItem* item);

  TOutcome last_ = TOutcome::IncomingOnly;
};

// Registers the family filters and installs the slide transition driver.
void InstallTransitions();

}  // namespace zol

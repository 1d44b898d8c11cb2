// TTransitionDriver: the hook through which the scene drawer draws a slide
// transition (DrawTransition): the transitions module installs one at
// start-up; it captures the outgoing and incoming slides into the drawer's
// targets and combines them through the filter the parameters carry. It
// also makes the drawer's effect renderer. Without a driver, or without
// parameters, the drawer simply draws the incoming slide. Installed once at
// start-up; called on the drawing thread.
#pragma once

#include "foundation/ref.h"
#include "render/drawer/effect_renderer.h"

namespace zol {

class T3DDrawer;
class TDrawItem;
class TFilterParams;

class TTransitionDriver : public TRefObject {
 public:
  // One frame of the transition from OUTGOING to INCOMING (either may be
  // none) as PARAMS describe it, drawn through DRAWER.
  virtual void DrawTransition(T3DDrawer& drawer, TDrawItem* outgoing, TDrawItem* incoming,
                              TFilterParams& params) = 0;
  // The effect renderer for DRAWER; none when the driver draws without one.
  virtual TRef<T3DEffectRenderer> CreateEffectRenderer(T3DDrawer& drawer) = 0;
};

// Installs DRIVER (none removes it) for every drawer; returns the one it replaces.
TRef<TTransitionDriver> SetTransitionDriver(TRef<TTransitionDriver> driver);
TRef<TTransitionDriver> GetTransitionDriver();

}  // namespace zol

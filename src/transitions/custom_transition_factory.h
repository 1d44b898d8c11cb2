// The factory of custom transitions (effects of type 12): a transition
// described by a settings section ("effect_..."), built as a slide by the
// layer that makes slides and drawn through a TRealSlideFilter. Installed at
// start-up by whoever can build slides; any thread.
#pragma once

#include <functional>

#include "foundation/ini_section.h"
#include "foundation/ref.h"
#include "model/catalog/draw_filter.h"
#include "model/catalog/filter_registry.h"
#include "model/objects/zol_slide.h"
#include "render/geometry.h"

namespace zol {

// What building a custom transition's slide needs: the outgoing slide (whose
// producer makes the new one), the section, the design size the section
// names and whether the slide covers the output (else fits it). None when
// the slide cannot be made.
struct TTransitionSlideRequest {
  TZolSlide& outgoing;
  const TIniSection& section;
  TSize designSize;
  bool cover;
};
using TTransitionSlideBuilder = std::function<TRef<TZolSlide>(const TTransitionSlideRequest& request)>;

// The filter of a custom effect: a TRealSlideFilter over the slide BUILDER
// makes from the effect's section; a cross-fade when the effect has no
// section or no slide could be made. OUTGOING must be a slide (an
// internal-check failure otherwise).
TRef<TDrawFilter> MakeCustomTransitionFilter(const TFilterRequest& request,
                                             const TTransitionSlideBuilder& builder);

// Installs the factory of type-12 effects with BUILDER in the process
// registry (an empty builder removes it: custom transitions then
// cross-fade).
void InstallCustomTransitions(TTransitionSlideBuilder builder);

}  // namespace zol

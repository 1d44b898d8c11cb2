// Where the navigation keys, the wheel and the go-to actions take the show:
// the next and previous slide targets, a slide's start time and the slide
// of an id, all computed on the show's time line. Pure functions of the
// show's settings; main thread in practice, safe anywhere.
#pragma once

#include <string_view>

namespace zol {

class TZolSource;

// The time "next slide" goes to from show time T: the next slide's begin
// (past its incoming transition when PAUSED, so a standing show shows the
// slide itself), or just after the begin of a slide without a transition.
int NextSlideTarget(const TZolSource& show, double t, bool paused);
// The time "previous slide" goes to from show time T: the current slide's
// start when more than half a second of it has played, else the one before.
int PreviousSlideTarget(const TZolSource& show, double t);
// The start time of slide INDEX (0-based, clamped to 0): its begin, 1 ms
// later when it has no incoming transition (so the slide, not the end of the
// one before, is shown), except at the end of a show that does not repeat.
int SlideStartTime(const TZolSource& show, int index);
// The first slide whose id is ID exactly; -1 when none is.
int SlideById(const TZolSource& show, std::string_view id);

}  // namespace zol

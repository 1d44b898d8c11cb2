/*
 * Computes navigation targets from the slide timings of a TZolSource, rounding each begin to whole
 * milliseconds. The next-slide search walks forward from the slide at the given time, and the
 * previous-slide rule looks back one or two slides.
 */
#include "shell/navigation_times.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/show/zol_source.h"

namespace zol {
namespace {

int Rounded(double ms) {
  return int(std::lround(ms));
}

}  // namespace

int NextSlideTarget(const TZolSource& show, double t, bool paused) {
  const int count = show.SlideCount();
  // In a repeating show the walk may pass the slide count, up to just below the int32 maximum.
  const int limit = show.Repeats() ? std::numeric_limits<int32_t>::max() - 1 : count - 1;
  int i = std::min(show.SlideAtTime(t), limit);
  int c = 0;
  do {
    ++i;
    c = Rounded(show.GetSlideTiming(i).begin);
  } while (!(c > t || i >= limit));
  const TSlideTiming slide = show.GetSlideTiming(i);
  if (slide.incoming > 0 || (!show.Repeats() && i == count)) return paused ? c + Rounded(slide.incoming) : c;
  return c + 1;
}

int PreviousSlideTarget(const TZolSource& show, double t) {
  int b = show.SlideAtTime(t);
  TSlideTiming slide = show.GetSlideTiming(b);
  if (t < slide.nextBegin) {
    if (b < 2) return 0;
    --b;
    slide = show.GetSlideTiming(b);
  }
  const int r = Rounded(slide.begin + slide.incoming);
  // Suppose the current slide starts at 3000. At t = 3600, 600 ms have played and the target is
  // 3000; at t = 3300 the target is the start of the slide before.
  if (t - r >= 500) return r;
  if (b == 1) return 0;
  const TSlideTiming before = show.GetSlideTiming(b - 1);
  return Rounded(before.begin + before.incoming);
}

int SlideStartTime(const TZolSource& show, int index) {
  index = std::max(index, 0);
  const TSlideTiming slide = show.GetSlideTiming(index);
  int start = Rounded(slide.begin);
  if (slide.incoming == 0 && (show.Repeats() || index != show.SlideCount())) ++start;
  return start;
}

int SlideById(const TZolSource& show, std::string_view id) {
  for (int i = 0; i < show.SlideCount(); ++i)
    if (show.GetSlideTiming(i).slideId == id) return i;
  return -1;
}

}  // namespace zol

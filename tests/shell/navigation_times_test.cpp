// Where next/previous slide, the slide starts and slide ids take the show,
// on a time line with and without transitions, repeating or not.
#include <gtest/gtest.h>

#include <string>

#include "model/model_fixture.h"
#include "shell/navigation_times.h"

namespace zol {
namespace {

using test::MakeSource;

// Three slides ending at 5 s, 10 s and 15 s; the second enters through a
// 1 s cross-fade, the others without a transition.
std::string Show(std::string_view main = "") {
  return "[Main]\n" + std::string(main) + "\n" + test::TimesSection({5000, 10000, 15000}) +
         "[Slide1]\nslideid=intro\nobject TheEffect:AnEffect\nref=quick\nend\n"
         "[Slide2]\nslideid=lake\nobject TheEffect:AnEffect\nref=dissolve\ntime=1000\nend\n"
         "[Slide3]\nslideid=night\nobject TheEffect:AnEffect\nref=quick\nend\n";
}

TEST(NavigationTimes, NextSlide) {
  TRef<TZolSource> show = MakeSource(Show("opt_repeat=stop"));
  ASSERT_EQ(show->SlideCount(), 3);
  struct TCase {
    double t;
    bool paused;
    int target;
  } const cases[] = {
      {1000, false, 5000},                          // into a transition: its begin while playing
      {1000, true, 6000},                           // past it when standing
      {7000, false, 10001},                         // a slide without a transition: just after its begin
      {7000, true, 10001},  {12000, false, 15000},  // the last slide: the end of the show
      {0, false, 5000},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(NextSlideTarget(*show, c.t, c.paused), c.target) << c.t << (c.paused ? " paused" : "");
}

TEST(NavigationTimes, NextSlideOfARepeatingShowGoesOnIntoTheNextPass) {
  TRef<TZolSource> show = MakeSource(Show());
  ASSERT_TRUE(show->Repeats());
  // From the last slide "next" goes to the first slide of the second pass,
  // at 15 s; it has no transition, so 1 ms after its begin.
  EXPECT_EQ(NextSlideTarget(*show, 12000, false), 15001);
}

TEST(NavigationTimes, PreviousSlide) {
  TRef<TZolSource> show = MakeSource(Show("opt_repeat=stop"));
  struct TCase {
    double t;
    int target;
  } const cases[] = {
      {3000, 0},      // in the first slide
      {7000, 0},      // in the second: back to the first, which starts at 0
      {12000, 6000},  // in the third: the second after its transition
      {10000, 6000},  // on a boundary the earlier slide counts
  };
  for (const TCase& c : cases) EXPECT_EQ(PreviousSlideTarget(*show, c.t), c.target) << c.t;
}

TEST(NavigationTimes, SlideStartsAndIds) {
  TRef<TZolSource> show = MakeSource(Show("opt_repeat=stop"));
  EXPECT_EQ(SlideStartTime(*show, -4), 1);     // clamped to the first slide, no transition: 1 ms in
  EXPECT_EQ(SlideStartTime(*show, 1), 5000);   // with a transition: its begin
  EXPECT_EQ(SlideStartTime(*show, 2), 10001);  // without: 1 ms in
  EXPECT_EQ(SlideStartTime(*show, 3), 15000);  // the end of a show that does not repeat
  EXPECT_EQ(SlideById(*show, "lake"), 1);
  EXPECT_EQ(SlideById(*show, "Lake"), -1);
  EXPECT_EQ(SlideById(*show, ""), -1);
}

}  // namespace
}  // namespace zol

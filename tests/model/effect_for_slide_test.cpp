/*
 * Tests how a slide's incoming transition is chosen: a pick from the palette in [Main], a family
 * named directly, a custom effect with its own section, or no transition at all. kShow declares a
 * palette with push checked, hourhand unchecked and a custom effect named myfx, then fifteen slide
 * slots, each using a different kind of reference. kCases gives the type, duration and smoothline
 * expected for each slot, checked in both random and fixed order. The other tests cover a family's
 * flags, the mosaic seeds, a palette with nothing marked, a show without slides, and whether a
 * fixed-order report changes the choice state.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/show/zol_source.h"
#include "model_fixture.h"

namespace zol {
namespace {

using test::MakeSource;

constexpr std::string_view kShow = R"(
[Main]
object TheEffect:AnEffect
  time=1500
  object push:push
    stdidx=9
    checked=1
    direction=1111
  end
  object hourhand:hourhand
    stdidx=4
    checked=0
  end
  object myfx:custom
    sectionfield=dir
    dir=000
  end
end
[Times]
opt_slidescount=15
[Slide1]
[Slide2]
object TheEffect:AnEffect
  ref=quick
  time=900
end
[Slide3]
object TheEffect:AnEffect
  ref=defowntime
  time=800
end
[Slide4]
object TheEffect:AnEffect
  ref=defowntime
end
[Slide5]
object TheEffect:AnEffect
  ref=HourHand
  action=10
  direction=000010000
  time=600
  smoothline=0.2
end
[Slide6]
object TheEffect:AnEffect
  ref=gates
  time=500
end
[Slide7]
object TheEffect:AnEffect
  ref=push
  direction=1000
  time=-300
end
[Slide8]
object TheEffect:AnEffect
  ref=mosaic
  cols=5
  time=900
end
[Slide9]
object TheEffect:AnEffect
  ref=myfx
  dir=011
  time=700
end
[Slide10]
object TheEffect:AnEffect
  ref=otherfx
  time=400
  smoothline=0.3
end
[Slide11]
object TheEffect:AnEffect
  ref=myfx
  dir=000
  time=700
end
[Slide12]
object TheEffect:AnEffect
  ref=default
  time=50
  smoothline=0.05
end
[Slide13]
object TheEffect:AnEffect
  ref=dissolve
  time=abc
end
[Slide14]
object TheEffect:AnEffect
  ref=gates
  direction=1
  smoothline=0.05
  time=100
end
[effect_myfx_slide_1]
CustomEffTime=1200
)";

// Slide numbers start at 0 while sections start at 1, so slide 4 reads [Slide5].
struct TCase {
  int slide;  // 0-based
  TEffectType type;
  double duration;
  double smoothline;
};

// For example, slides 2 and 3 both say defowntime and get push from the pool; slide 2 keeps its
// own 800, while slide 3 has no time and falls back to the palette's 1500. Slide 11 names default
// with smoothline 0.05 and comes out as push at 1500 with 0.001. Slide 8 names myfx with an
// enabled dir and is custom at 700; slide 10 sets every dir bit to 0 and gets nothing.
const TCase kCases[] = {
    // No choice of its own: a pool pick with the project's default time.
    {0, TEffectType::Push, 1500, 0.001},
    {1, TEffectType::None, 0, 0},
    {2, TEffectType::Push, 800, 0.001},
    {3, TEffectType::Push, 1500, 0.001},
    // A family named directly, whether or not the palette offers it.
    {4, TEffectType::HourHand, 600, 0.2},
    {5, TEffectType::None, 0, 0},  // gates without any direction
    {6, TEffectType::None, 0, 0},  // a negative time
    {7, TEffectType::Mosaic, 900, 0},
    {8, TEffectType::Custom, 700, 0},
    {9, TEffectType::Custom, 400, 0.3},
    {10, TEffectType::None, 0, 0},  // every option switched off
    {11, TEffectType::Push, 1500, 0.001},
    {12, TEffectType::None, 0, 0},  // a time that is no number
    {13, TEffectType::Gates, 100, 0.05},
    {14, TEffectType::None, 0, 0},  // no section Slide15
};

TEST(EffectForSlide, ResolvesEachKindOfChoice) {
  // The expected table is identical for random and fixed order, so both passes must give the same
  // results.
  for (bool fixedOrder : {false, true}) {
    TRef<TZolSource> source = MakeSource(kShow);
    source->SetFixedOrder(fixedOrder);
    for (const TCase& c : kCases) {
      SCOPED_TRACE("slide " + std::to_string(c.slide) + (fixedOrder ? " fixed" : " random"));
      const TSlideEffect chosen = source->EffectForSlide(c.slide);
      EXPECT_EQ(chosen.effect ? chosen.effect->type : TEffectType::None, c.type);
      EXPECT_DOUBLE_EQ(chosen.duration, c.duration);
      EXPECT_DOUBLE_EQ(chosen.smoothline, c.smoothline);
      // The time line uses the same durations, before any cut.
      EXPECT_DOUBLE_EQ(source->IncomingDuration(c.slide), c.duration);
      // Slides beyond the count wrap around.
      const TSlideEffect wrapped = source->EffectForSlide(c.slide + 15);
      EXPECT_EQ(wrapped.effect ? wrapped.effect->type : TEffectType::None, c.type);
      EXPECT_DOUBLE_EQ(wrapped.duration, c.duration);
    }
  }
}

TEST(EffectForSlide, FamilyAndCustomDetails) {
  TRef<TZolSource> source = MakeSource(kShow);
  source->SetFixedOrder(true);
  // With a fixed seed, the mosaic seed is the slide index XORed with it; slide 7 gives 7 ^ 0x55 =
  // 82.
  source->SetFixedSeed(0x55);

  const TSlideEffect hand = source->EffectForSlide(4);
  // action=10 sets the first action flag, and grid cell 4 (the centre) is flag 2 + 4 = 6.
  EXPECT_EQ(hand.effect->flags, (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0})) << "the clock";
  EXPECT_DOUBLE_EQ(hand.effect->smoothline, 0.2);

  const TSlideEffect mosaic = source->EffectForSlide(7);
  // The ints are cols 5, then the defaults: rows 1 and appearence 0, then the seed.
  EXPECT_EQ(mosaic.effect->ints, (std::vector<int32_t>{5, 1, 0, 7 ^ 0x55})) << "seed from the index";
  EXPECT_EQ(source->EffectForSlide(22).effect->ints[3], 7 ^ 0x55) << "slide 22 is slide 7 again";

  const TSlideEffect custom = source->EffectForSlide(8);
  EXPECT_EQ(custom.effect->name, "myfx");
  // myfx has a section named for its first enabled combination, and that section is what the test
  // expects to be attached.
  ASSERT_TRUE(custom.effect->section) << "its first enabled combination";
  EXPECT_EQ(custom.effect->section->Name(), "effect_myfx_slide_1");
  EXPECT_EQ(custom.effect->flags, (std::vector<uint8_t>{1}));

  const TSlideEffect unknown = source->EffectForSlide(9);
  EXPECT_EQ(unknown.effect->name, "otherfx");
  EXPECT_FALSE(unknown.effect->section) << "drawn as a cross-fade";

  EXPECT_DOUBLE_EQ(source->EffectForSlide(13).effect->smoothline, 0.001) << "0.05 is stored as no edge";
}

// Random order is left on: the seeds from 50 draws must stay in [0, 4096 × 4096) and include more
// than 40 distinct values.
TEST(EffectForSlide, RandomMosaicSeedsStayInRange) {
  TRef<TZolSource> source = MakeSource(kShow);
  std::set<int32_t> seeds;
  for (int round = 0; round < 50; ++round) {
    const int32_t seed = source->EffectForSlide(7).effect->ints[3];
    EXPECT_GE(seed, 0);
    EXPECT_LT(seed, 4096 * 4096);
    seeds.insert(seed);
  }
  EXPECT_GT(seeds.size(), 40u);
}

TEST(EffectForSlide, NothingMarkedMeansNoDefaultTransition) {
  TRef<TZolSource> source = MakeSource(R"(
[Main]
object TheEffect:AnEffect
  time=1500
  object push:push
    stdidx=9
    direction=1111
  end
end
[Times]
opt_slidescount=3
opt_synchpos1=3000
opt_synchpos2=6000
opt_synchpos3=9000
[Slide1]
[Slide2]
object TheEffect:AnEffect
  ref=defowntime
  time=800
end
[Slide3]
object TheEffect:AnEffect
  ref=push
  time=700
end
)");
  // The palette's push has no checked item, so neither slide 0 (no effect) nor slide 1
  // (defowntime) gets a transition; slide 2 names push itself and keeps its 700. The timing's
  // incoming value must match each time.
  const std::pair<int, double> cases[] = {{0, 0}, {1, 0}, {2, 700}};
  for (auto [slide, duration] : cases) {
    const TSlideEffect chosen = source->EffectForSlide(slide);
    EXPECT_EQ(bool(chosen.effect), duration > 0) << slide;
    EXPECT_DOUBLE_EQ(chosen.duration, duration) << slide;
    EXPECT_DOUBLE_EQ(source->GetSlideTiming(slide).incoming, duration) << slide;
  }
}

TEST(EffectForSlide, ShowWithoutSlidesHasNoTransitions) {
  // A project with only [Main] has no slides, so index 0 and the negative index -3 both give no
  // effect and a zero duration.
  TRef<TZolSource> source = MakeSource("[Main]\n");
  const TSlideEffect chosen = source->EffectForSlide(0);
  EXPECT_FALSE(chosen.effect);
  EXPECT_DOUBLE_EQ(chosen.duration, 0);
  EXPECT_FALSE(source->EffectForSlide(-3).effect);
}

TEST(EffectForSlide, FixedOrderReportLeavesTheChoiceStateAlone) {
  TRef<TZolSource> source = MakeSource(kShow);
  // This call advances the random choice state first, so the snapshot taken after it is not just
  // the starting values.
  source->EffectForSlide(0);
  const bool parity = source->Parity();
  const int counter = source->RunningCounter();
  for (int slide = 0; slide < 15; ++slide) {
    // Asking twice for the same slide must give equal flags, ints and duration, and after all
    // fifteen slides Parity, RunningCounter and the order setting must be as they were.
    const TSlideEffect a = source->EffectInFixedOrder(slide), b = source->EffectInFixedOrder(slide);
    EXPECT_EQ(bool(a.effect), bool(b.effect));
    if (a.effect) {
      EXPECT_EQ(a.effect->flags, b.effect->flags);
      EXPECT_EQ(a.effect->ints, b.effect->ints);
    }
    EXPECT_DOUBLE_EQ(a.duration, b.duration);
  }
  EXPECT_EQ(source->Parity(), parity);
  EXPECT_EQ(source->RunningCounter(), counter);
  EXPECT_FALSE(source->FixedOrder());
}

}  // namespace
}  // namespace zol

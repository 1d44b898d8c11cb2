/*
 * Tests for the process-wide filter registry and the filters it makes. MakeFilter looks up a
 * factory by effect type and uses the Dissolve factory for types that have none; it makes nothing
 * for None, or when no factory and no fallback exist. TFactoryScope swaps factories into
 * TFilterRegistry::Process() for one test and puts the old ones back when it is destroyed, so
 * registrations don't leak into other tests. TProbeFilter records which installed type made it and
 * what the request carried. The remaining tests cover DrawFilter time clamping and TZolFilter
 * making its drawing filter lazily and only once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/catalog/filter_registry.h"
#include "model/catalog/zol_filter.h"
#include "model_fixture.h"

namespace zol {
namespace {

// A filter that remembers what its factory was asked for.
class TProbeFilter : public TDrawFilter {
 public:
  // Keeps the request's section and outgoing pointer so tests can compare them by identity with
  // what was handed to MakeFilter.
  TProbeFilter(TEffectType madeFor, const TFilterRequest& request)
      : madeFor_(madeFor), section_(request.effect.section), outgoing_(request.outgoing) {}
  void DrawWith(TD3DTriController&) override {}

  // This is the type the factory was installed for, not the requested type, so a fallback shows up
  // as a difference between the two.
  TEffectType madeFor_;
  TRef<TIniSection> section_;
  TRefObject* outgoing_;
};

// Installs factories for the life of a test and puts the old ones back.
class TFactoryScope {
 public:
  ~TFactoryScope() {
    // The registry's Set returns the factory it replaced, and each one saved in Set is written
    // back here.
    for (auto& [type, old] : saved_) TFilterRegistry::Process().Set(type, std::move(old));
  }
  void Set(TEffectType type, TFilterFactory factory) {
    saved_.emplace_back(type, TFilterRegistry::Process().Set(type, std::move(factory)));
  }
  // A factory that makes probes and counts its calls.
  void Probe(TEffectType type, int* calls = nullptr) {
    // The type is captured by value so each probe reports the type it was installed under; calls
    // may be null when nobody counts.
    Set(type, [type, calls](const TFilterRequest& request) -> TRef<TDrawFilter> {
      if (calls) ++*calls;
      return MakeRef<TProbeFilter>(type, request);
    });
  }

 private:
  std::vector<std::pair<TEffectType, TFilterFactory>> saved_;
};

// Builds a minimal effect of the given type with one flag and one variant.
TZolEffect Effect(TEffectType type) {
  TZolEffect effect;
  effect.type = type;
  effect.flags = {1};
  effect.variantCount = 1;
  return effect;
}

// Null means the filter was not made by a probe factory, and the tests also use it to mean no
// filter was made.
TProbeFilter* Probe(const TRef<TDrawFilter>& filter) {
  return dynamic_cast<TProbeFilter*>(filter.get());
}

TEST(FilterRegistry, NothingRegisteredMakesNoFilter) {
  TFactoryScope scope;
  // Types 0 to 13 are cleared, the fallback included, so no type can find any factory.
  for (int type = 0; type <= 13; ++type) scope.Set(TEffectType(type), nullptr);
  for (int type = 0; type <= 13; ++type)
    EXPECT_FALSE(MakeFilter({0, 0, 100, 100}, Effect(TEffectType(type)), nullptr, false, 0.5, 1000)) << type;
}

TEST(FilterRegistry, TypesWithoutFactoryAreDrawnAsCrossFade) {
  TFactoryScope scope;
  // Types 1 to 12 are cleared and only Dissolve and Push get probes again. HourHand, Custom and
  // the out-of-range 40 are then made by the Dissolve factory.
  for (int type = 1; type <= 12; ++type) scope.Set(TEffectType(type), nullptr);
  scope.Probe(TEffectType::Dissolve);
  scope.Probe(TEffectType::Push);
  const std::pair<TEffectType, TEffectType> cases[] = {
      {TEffectType::Dissolve, TEffectType::Dissolve}, {TEffectType::Push, TEffectType::Push},
      {TEffectType::HourHand, TEffectType::Dissolve}, {TEffectType::Custom, TEffectType::Dissolve},
      {TEffectType(40), TEffectType::Dissolve},
  };
  for (auto [type, made] : cases) {
    TRef<TDrawFilter> filter = MakeFilter({0, 0, 100, 100}, Effect(type), nullptr, false, 0, 1000);
    ASSERT_TRUE(Probe(filter)) << int(type);
    EXPECT_EQ(Probe(filter)->madeFor_, made) << int(type);
  }
  // None never falls back, even though Dissolve's factory is installed.
  EXPECT_FALSE(MakeFilter({0, 0, 100, 100}, Effect(TEffectType::None), nullptr, false, 0, 1000));
}

TEST(FilterRegistry, AFactoryMayDeclineWithoutFallingBack) {
  TFactoryScope scope;
  scope.Probe(TEffectType::Dissolve);
  // A factory that returns null has decided: MakeFilter passes the null on instead of trying
  // Dissolve.
  scope.Set(TEffectType::Gates, [](const TFilterRequest&) -> TRef<TDrawFilter> { return nullptr; });
  EXPECT_FALSE(MakeFilter({0, 0, 100, 100}, Effect(TEffectType::Gates), nullptr, false, 0, 1000));
}

TEST(FilterRegistry, FiltersAreSetUpFromTheRequest) {
  TFactoryScope scope;
  scope.Probe(TEffectType::Custom);
  TRef<TIniFile> tree = test::ParseProject("[effect_fx_slide_1]\nCustomEffTime=1200\n");
  TZolEffect custom = Effect(TEffectType::Custom);
  custom.section = TRef<TIniSection>(tree->Section("effect_fx_slide_1"));
  TRef<TIniFile> outgoing = MakeRef<TIniFile>();
  // The rectangle is 800 wide, so a smoothline of 0.25 gives a soft edge of 800 x 0.25 = 200.
  TRef<TDrawFilter> filter = MakeFilter({10, 20, 810, 620}, custom, outgoing.get(), true, 0.25, 1500);
  ASSERT_TRUE(Probe(filter));
  EXPECT_EQ(Probe(filter)->section_.get(), custom.section.get());
  EXPECT_EQ(Probe(filter)->outgoing_, outgoing.get());
  EXPECT_EQ(filter->Rect(), (TRect{10, 20, 810, 620}));
  EXPECT_FLOAT_EQ(filter->SoftEdge(), 200) << "draw width x smoothline";
  EXPECT_FLOAT_EQ(filter->Duration(), 1500);
  EXPECT_DOUBLE_EQ(filter->InverseDuration(), 1.0 / 1500);
  EXPECT_FLOAT_EQ(filter->Time(), 0);
}

TEST(DrawFilter, TimeStaysWithinTheDuration) {
  struct TCase {
    float duration;
    double set;
    float time;
    double progress;
  };
  // Negative and NaN times become 0, and times past the duration hold at it with progress 1. A
  // zero, negative or NaN duration keeps time and progress at 0. For example, 250 of 1000 gives
  // progress 0.25.
  const TCase cases[] = {
      {1000, -5, 0, 0},      {1000, NAN, 0, 0}, {1000, 250, 250, 0.25}, {1000, 1000, 1000, 1},
      {1000, 5000, 1000, 1}, {0, 100, 0, 0},    {-50, 100, 0, 0},       {NAN, 10, 0, 0},
  };
  for (const TCase& c : cases) {
    // The probe is built directly, without MakeFilter, so Setup has to be called by hand before
    // times are set.
    TRef<TProbeFilter> filter = MakeRef<TProbeFilter>(
        TEffectType::Dissolve, TFilterRequest{{}, Effect(TEffectType::Dissolve), nullptr, false, 0, 0});
    filter->Setup({0, 0, 10, 10}, 1, c.duration);
    filter->SetTime(c.set);
    EXPECT_FLOAT_EQ(filter->Time(), c.time) << c.duration << " " << c.set;
    EXPECT_DOUBLE_EQ(filter->Progress(), c.progress) << c.duration << " " << c.set;
  }
}

TEST(ZolFilter, MakesItsDrawingFilterOnce) {
  TFactoryScope scope;
  int calls = 0;
  scope.Probe(TEffectType::Dissolve, &calls);
  // The slide effect carries a duration of 1200 and a smoothline of 0.5; on a 400-wide rectangle
  // that gives a soft edge of 200.
  TRef<TZolFilter> filter = MakeRef<TZolFilter>(TSlideEffect{Effect(TEffectType::Dissolve), 1200, 0.5});
  // No drawing filter exists until EnsureDrawFilter asks for one.
  EXPECT_EQ(filter->DrawFilter(), nullptr);
  TDrawFilter* made = filter->EnsureDrawFilter({0, 0, 400, 300}, nullptr, false);
  ASSERT_NE(made, nullptr);
  // A second call returns the same filter, and the factory count stays at 1.
  EXPECT_EQ(filter->EnsureDrawFilter({0, 0, 400, 300}, nullptr, false), made);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(made->SoftEdge(), 200);
  EXPECT_FLOAT_EQ(made->Duration(), 1200);
  filter->SetElapsed(300);
  EXPECT_FLOAT_EQ(filter->Elapsed(), 300);

  // Without effect there is nothing to draw, and no duration.
  TRef<TZolFilter> none = MakeRef<TZolFilter>(TSlideEffect{std::nullopt, 1200, 0.5});
  // Without an effect the duration is 0, although 1200 was given.
  EXPECT_DOUBLE_EQ(none->Duration(), 0);
  EXPECT_EQ(none->EnsureDrawFilter({0, 0, 400, 300}, nullptr, false), nullptr);
  EXPECT_EQ(calls, 1);

  // A factory that declines is not asked again on every frame.
  int declined = 0;
  scope.Set(TEffectType::Page, [&declined](const TFilterRequest&) -> TRef<TDrawFilter> {
    ++declined;
    return nullptr;
  });
  TRef<TZolFilter> page = MakeRef<TZolFilter>(TSlideEffect{Effect(TEffectType::Page), 500, 0});
  EXPECT_EQ(page->EnsureDrawFilter({0, 0, 10, 10}, nullptr, false), nullptr);
  EXPECT_EQ(page->EnsureDrawFilter({0, 0, 10, 10}, nullptr, false), nullptr);
  // The declining factory was asked once across two calls, so a null result is also remembered.
  EXPECT_EQ(declined, 1);
}

TEST(ZolFilter, CarriesTheSlidesChoice) {
  // Slide1's object names hourhand, a time of 900 and a smoothline of 0.4. EffectForSlide(0) reads
  // those from the first slide section.
  TRef<TZolSource> source = test::MakeSource(
      "[Main]\nobject TheEffect:AnEffect\nend\n[Times]\nopt_slidescount=1\nopt_synchpos1=4000\n"
      "[Slide1]\nobject "
      "TheEffect:AnEffect\nref=hourhand\naction=10\ndirection=1\ntime=900\nsmoothline=0.4\nend\n");
  TRef<TZolFilter> filter = MakeRef<TZolFilter>(source->EffectForSlide(0));
  ASSERT_TRUE(filter->Effect());
  EXPECT_EQ(filter->Effect()->type, TEffectType::HourHand);
  EXPECT_DOUBLE_EQ(filter->Duration(), 900);
  EXPECT_FLOAT_EQ(filter->Smoothline(), 0.4f);
}

}  // namespace
}  // namespace zol

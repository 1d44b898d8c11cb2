// The factory table: each family and fixed variant to its filter class with
// the documented arguments, through the process registry as the catalog
// uses it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "frame_fixture.h"
#include "model/catalog/filter_registry.h"
#include "model/catalog/zol_effect.h"
#include "transitions/alpha_filter.h"
#include "transitions/broom_effect.h"
#include "transitions/circle_filter.h"
#include "transitions/clock_effect.h"
#include "transitions/diag_lines.h"
#include "transitions/filter_factory.h"
#include "transitions/h_lines.h"
#include "transitions/overturn_effect.h"
#include "transitions/push_filter.h"
#include "transitions/random_filter.h"
#include "transitions/rhomb_filter.h"
#include "transitions/roll_effect2.h"
#include "transitions/slide_filter.h"
#include "transitions/square_filter.h"
#include "transitions/two_slides_effect.h"
#include "transitions/v_lines.h"

namespace zol::test {
namespace {

// Checks that MakeFilter turns each catalog effect into the expected filter class with the
// expected arguments, using the factories that SetUp registers in the process registry. Each test
// builds a TZolEffect from flags, integers and reals with MakeEffect and passes it through Make on
// this 800 x 600 rectangle. It then casts the result with As and reads the filter's accessors.
// Flags are mostly built with OneHot, which places one set flag after any leading action pair.
// Effects with no direction or position flag set are expected to give no filter.
constexpr TRect kRect{0, 0, 800, 600};

// Appends COUNT cleared flags after BEFORE and sets the one at offset AT among them, so OneHot(9,
// 4, {1, 0}) gives eleven flags with index 6 set. AT must be below COUNT, because the indexing is
// unchecked.
std::vector<uint8_t> OneHot(size_t count, size_t at, std::vector<uint8_t> before = {}) {
  std::vector<uint8_t> flags = std::move(before);
  const size_t first = flags.size();
  flags.resize(first + count, 0);
  flags[first + at] = 1;
  return flags;
}

// Fixture that registers the family filters before every test, so MakeFilter finds a factory for
// each family in the process registry.
class FactoryTableTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterFamilyFilters(); }
  // Builds the filter over kRect with a null fourth argument, false and 1000. Smoothline defaults
  // to 0.001, and the hour-hand cases raise it to 0.35 to make the soft edge measurable.
  TRef<TDrawFilter> Make(const TZolEffect& effect, double smoothline = 0.001) {
    return MakeFilter(kRect, effect, nullptr, false, smoothline, 1000);
  }
  // The filter as a T, kept alive by the returned reference.
  template <class T>
  TRef<T> As(const TRef<TDrawFilter>& filter) {
    // A failed cast records a nonfatal failure and yields a null reference, so every caller
    // follows with ASSERT_TRUE before using the result.
    T* typed = dynamic_cast<T*>(filter.get());
    EXPECT_NE(typed, nullptr) << "wrong filter class";
    return TRef<T>(typed);
  }
};

// One set flag makes a cross-fade and a cleared flag makes nothing. Custom is tried with its
// registry entry cleared, and None never makes a filter.
TEST_F(FactoryTableTest, DissolveAndItsFallbacks) {
  EXPECT_NE(dynamic_cast<TAlphaFilter*>(Make(MakeEffect(TEffectType::Dissolve, {1})).get()), nullptr);
  EXPECT_EQ(Make(MakeEffect(TEffectType::Dissolve, {0})), nullptr);
  // A custom transition without a factory of its own is a cross-fade.
  TFilterFactory saved = TFilterRegistry::Process().Set(TEffectType::Custom, nullptr);
  EXPECT_NE(dynamic_cast<TAlphaFilter*>(Make(MakeEffect(TEffectType::Custom, {1})).get()), nullptr);
  // Puts the saved Custom factory back, so later tests in the same process see the registry
  // unchanged.
  TFilterRegistry::Process().Set(TEffectType::Custom, saved);
  EXPECT_EQ(Make(MakeEffect(TEffectType::None, {1})), nullptr);
}

TEST_F(FactoryTableTest, HourHandCentreIsTheClockAndTheRestBrooms) {
  // Grid positions (row by row, 4 the centre) to broom codes.
  const std::array<int, 9> broom = {8, 1, 5, 4, 0, 2, 7, 3, 6};
  // Every position is tried with both actions. The action pair leads the flags, so each effect
  // carries eleven flags.
  for (size_t position = 0; position < 9; ++position) {
    for (int action : {0, 1}) {
      const std::vector<uint8_t> actions =
          action == 0 ? std::vector<uint8_t>{1, 0} : std::vector<uint8_t>{0, 1};
      TRef<TDrawFilter> filter =
          Make(MakeEffect(TEffectType::HourHand, OneHot(9, position, actions), {}, {0.5f}), 0.35);
      ASSERT_TRUE(filter) << position;
      EXPECT_FLOAT_EQ(filter->SoftEdge(), 800 * 0.35f);
      // Only position 4, the centre, yields a clock, and its centre is expected at 0.5, 0.5.
      if (position == 4) {
        auto clock = As<TClockEffect>(filter);
        ASSERT_TRUE(clock);
        EXPECT_EQ(clock->CounterClockwise(), action == 1);
        EXPECT_FLOAT_EQ(clock->RelativeX(), 0.5f);
        EXPECT_FLOAT_EQ(clock->RelativeY(), 0.5f);
        continue;
      }
      auto b = As<TBroomEffect>(filter);
      ASSERT_TRUE(b);
      // The second action adds 8 to the grid's code, so position 2 gives 5 with the first action
      // and 13 with the second.
      EXPECT_EQ(b->Code(), broom[position] + (action == 1 ? 8 : 0)) << position;
      EXPECT_EQ(b->Reverse(), action == 1);
      // Reach is half of width plus height, times the real: (800 + 600) / 2 x 0.5 = 350.
      EXPECT_FLOAT_EQ(b->Reach(), (800 + 600) / 2.0f * 0.5f);
    }
  }
  // Top-left with the second action: code 16, the reversed up-left broom.
  auto upLeft = As<TBroomEffect>(Make(MakeEffect(TEffectType::HourHand, OneHot(9, 0, {0, 1}), {}, {0})));
  ASSERT_TRUE(upLeft);
  EXPECT_EQ(upLeft->Code(), 16);
  // Eleven cleared flags, with neither action nor position set, give no filter.
  EXPECT_EQ(Make(MakeEffect(TEffectType::HourHand, std::vector<uint8_t>(11, 0))), nullptr);
}

// The three flags after the action pair pick circle, rhomb and square. The integers 25 and 80 are
// the centre in percent of the rectangle.
TEST_F(FactoryTableTest, ShapesCarryModeAndCentre) {
  for (int mode : {0, 1}) {
    // Setting the first action flag is mode 1, which is expected to be reversed.
    const std::vector<uint8_t> actions = mode ? std::vector<uint8_t>{1, 0} : std::vector<uint8_t>{0, 1};
    TRef<TDrawFilter> circle = Make(MakeEffect(TEffectType::Shapes, OneHot(3, 0, actions), {25, 80}));
    TRef<TDrawFilter> rhomb = Make(MakeEffect(TEffectType::Shapes, OneHot(3, 1, actions), {25, 80}));
    TRef<TDrawFilter> square = Make(MakeEffect(TEffectType::Shapes, OneHot(3, 2, actions), {25, 80}));
    // Each shape is first cast to its own class, so a wrong class fails inside As before the
    // shared checks run.
    for (TRef<TCommonFilter> shape :
         {TRef<TCommonFilter>(As<TCircleFilter>(circle)), TRef<TCommonFilter>(As<TRhombFilter>(rhomb)),
          TRef<TCommonFilter>(As<TSquareFilter>(square))}) {
      ASSERT_TRUE(shape);
      EXPECT_EQ(shape->Reverse(), mode == 1);
      EXPECT_FLOAT_EQ(shape->RelativeX(), 0.25f);
      EXPECT_FLOAT_EQ(shape->RelativeY(), 0.8f);
      // The centre is the relative position scaled by kRect: 0.25 x 800 = 200 and 0.8 x 600 = 480.
      EXPECT_FLOAT_EQ(shape->Centre().x, 200);
      EXPECT_FLOAT_EQ(shape->Centre().y, 480);
    }
  }
}

// What a line filter is: its class, centre and reverse flag, or the codes
// of the diagonal one.
struct TLineRow {
  char kind;  // 'H', 'V' or 'D'
  // Expected relative centre; cx is checked only for 'H' rows and cy only for 'V' rows.
  float cx, cy;
  bool reverse;
  // Diagonal expectations, read only when kind is 'D'.
  bool twoSided, diagonal, opposite;
};

// Checks the reverse flag for every row. For 'D' rows it then checks the three flags of a
// TDiagLines. For 'H' and 'V' rows it checks that the filter is exactly the matching line class
// and has the expected centre coordinate.
void ExpectLine(const TRef<TDrawFilter>& filter, const TLineRow& row, const std::string& name) {
  ASSERT_TRUE(filter) << name;
  EXPECT_EQ(filter->Reverse(), row.reverse) << name;
  if (row.kind == 'D') {
    auto* d = dynamic_cast<TDiagLines*>(filter.get());
    ASSERT_TRUE(d) << name;
    EXPECT_EQ(d->TwoSided(), row.twoSided) << name;
    EXPECT_EQ(d->Diagonal(), row.diagonal) << name;
    EXPECT_EQ(d->FromOppositeCorner(), row.opposite) << name;
    return;
  }
  auto* line = dynamic_cast<TCommonFilter*>(filter.get());
  ASSERT_TRUE(line) << name;
  // Both checks run, so an 'H' row also fails if the filter is a TVLines, and the other way round.
  EXPECT_EQ(row.kind == 'H', dynamic_cast<THLines*>(filter.get()) != nullptr) << name;
  EXPECT_EQ(row.kind == 'V', dynamic_cast<TVLines*>(filter.get()) != nullptr) << name;
  if (row.kind == 'H') {
    EXPECT_FLOAT_EQ(line->RelativeX(), row.cx) << name;
  } else if (row.kind == 'V') {
    EXPECT_FLOAT_EQ(line->RelativeY(), row.cy) << name;
  }
}

TEST_F(FactoryTableTest, GatesAndPageHaveTheirEightLineFilters) {
  // Gates keep their lines at 0.5 and are reversed for directions 0 to 3. Directions 2, 3, 6 and 7
  // are two-sided diagonals, and only 3 and 7 have the diagonal flag.
  const std::array<TLineRow, 8> gates = {{
      {'H', 0.5f, 0.5f, true, false, false, false},
      {'V', 0.5f, 0.5f, true, false, false, false},
      {'D', 0, 0, true, true, false, false},  // (8, 1)
      {'D', 0, 0, true, true, true, false},   // (8, 3)
      {'H', 0.5f, 0.5f, false, false, false, false},
      {'V', 0.5f, 0.5f, false, false, false, false},
      {'D', 0, 0, false, true, false, false},  // (8, 2)
      {'D', 0, 0, false, true, true, false},   // (8, 4)
  }};
  // Page rows are all one-sided and only direction 3 is reversed. Their 'H' and 'V' rows put the
  // line at 0, except direction 1 at cy 1.
  const std::array<TLineRow, 8> page = {{
      {'D', 0, 0, false, false, false, true},  // (10, 2)
      {'V', 0, 1, false, false, false, false},
      {'D', 0, 0, false, false, true, false},  // (10, 3)
      {'H', 0, 0, true, false, false, false},
      {'H', 0, 0, false, false, false, false},
      {'D', 0, 0, false, false, true, true},  // (10, 4)
      {'V', 0, 0, false, false, false, false},
      {'D', 0, 0, false, false, false, false},  // (10, 1)
  }};
  for (size_t d = 0; d < 8; ++d) {
    ExpectLine(Make(MakeEffect(TEffectType::Gates, OneHot(8, d))), gates[d], "gates " + std::to_string(d));
    ExpectLine(Make(MakeEffect(TEffectType::Page, OneHot(8, d))), page[d], "page " + std::to_string(d));
  }
  // With no direction flag set, Gates gives no filter.
  EXPECT_EQ(Make(MakeEffect(TEffectType::Gates, std::vector<uint8_t>(8, 0))), nullptr);
}

// The integers are columns, rows, appearance and seed. The cases expect appearance to pass through
// below 100 and become 1000 at 100 or more.
TEST_F(FactoryTableTest, MosaicTakesItsGridSeedAndAppearance) {
  struct Case {
    // appearence is the integer handed to the effect; appearance is the value the filter is
    // expected to hold.
    int32_t appearence;
    float appearance;
  };
  for (const Case& c : {Case{0, 0}, Case{50, 50}, Case{99, 99}, Case{100, 1000}, Case{250, 1000}}) {
    auto mosaic = As<TRandomFilter>(Make(MakeEffect(TEffectType::Mosaic, {1}, {6, 4, c.appearence, 777})));
    ASSERT_TRUE(mosaic);
    EXPECT_EQ(mosaic->Columns(), 6);
    EXPECT_EQ(mosaic->Rows(), 4);
    EXPECT_EQ(mosaic->Seed(), 777);
    EXPECT_FLOAT_EQ(mosaic->Appearance(), c.appearance) << c.appearence;
  }
  // A cleared first flag gives no mosaic, whatever the grid.
  EXPECT_EQ(Make(MakeEffect(TEffectType::Mosaic, {0}, {6, 4, 0, 1})), nullptr);
  // A show may ask for absurd grids; they are kept within bounds.
  auto huge = As<TRandomFilter>(Make(MakeEffect(TEffectType::Mosaic, {1}, {1 << 30, -5, 0, 1})));
  ASSERT_TRUE(huge);
  // 1 << 30 columns are capped at kMaxTiles, and -5 rows end as a single row.
  EXPECT_EQ(huge->Columns(), TRandomFilter::kMaxTiles);
  EXPECT_EQ(huge->Rows(), 1);
}

TEST_F(FactoryTableTest, PushAndSlideCodesNameTheDirectionOfMotion) {
  // Flags are kept left, up, right, down.
  const std::array<int, 4> codes = {2, 4, 1, 3};
  // With the flags in that order, left gives code 2, up 4, right 1 and down 3, for both push and
  // slide.
  for (size_t d = 0; d < 4; ++d) {
    auto push = As<TPushFilter>(Make(MakeEffect(TEffectType::Push, OneHot(4, d))));
    auto slide = As<TSlideFilter>(Make(MakeEffect(TEffectType::Slide, OneHot(4, d))));
    ASSERT_TRUE(push && slide);
    EXPECT_EQ(push->Code(), codes[d]);
    EXPECT_EQ(slide->Code(), codes[d]);
    // The slide must not come out as a push, even though the two share their codes.
    EXPECT_EQ(dynamic_cast<TPushFilter*>(slide.get()), nullptr);
  }
  // With all four direction flags cleared, Push gives no filter.
  EXPECT_EQ(Make(MakeEffect(TEffectType::Push, {0, 0, 0, 0})), nullptr);
}

TEST_F(FactoryTableTest, CurlingMapsItsDirectionStringAndSettings) {
  // Direction string position -> (direction, diagonal).
  struct Row {
    int direction;
    bool diagonal;
  };
  // rows[position] holds the direction code and whether it is diagonal. The second action adds 4
  // to the code.
  const std::array<Row, 8> rows = {
      {{1, true}, {2, false}, {2, true}, {1, false}, {3, false}, {4, true}, {4, false}, {3, true}}};
  for (size_t position = 0; position < 8; ++position) {
    for (int action : {0, 1}) {
      // Action 1 sets the second flag of the leading pair, which is expected to reverse the roll.
      std::vector<uint8_t> flags = action ? std::vector<uint8_t>{0, 1} : std::vector<uint8_t>{1, 0};
      // The flags keep the string from its last character to its first.
      std::vector<uint8_t> directions(8, 0);
      // The string's first character is the last of the eight flags, so position 0 sets
      // directions[7].
      directions[7 - position] = 1;
      flags.insert(flags.end(), directions.begin(), directions.end());
      flags.push_back(1);  // usecolor
      flags.push_back(0);  // usevolume
      auto roll =
          As<TRollEffect2>(Make(MakeEffect(TEffectType::Curling, flags, {0, 0x336699}, {0.0625f, 0.25f})));
      ASSERT_TRUE(roll) << position;
      EXPECT_EQ(roll->Direction(), rows[position].direction + (action ? 4 : 0)) << position;
      EXPECT_EQ(roll->Mode(), rows[position].diagonal ? TRollEffect2::kDiagonal : TRollEffect2::kStraight);
      EXPECT_EQ(roll->Reverse(), action == 1);
      EXPECT_TRUE(roll->ExtendEdges());
      EXPECT_FALSE(roll->Pipe());
      EXPECT_EQ(roll->Radius(), 50);  // 800 x 0.0625
      EXPECT_TRUE(roll->UseColor());
      EXPECT_EQ(roll->Colour(), 0x336699u);
      EXPECT_FALSE(roll->UseVolume());
      EXPECT_FLOAT_EQ(roll->Depth(), 0.25f);
    }
  }
  // The action pair {1, 0} and direction flag 3, followed by usecolor off and usevolume on.
  std::vector<uint8_t> pipe = OneHot(8, 3, {1, 0});
  pipe.push_back(0);
  pipe.push_back(1);
  auto roll = As<TRollEffect2>(Make(MakeEffect(TEffectType::Curling, pipe, {1, 0}, {0.013f, 0.125f})));
  ASSERT_TRUE(roll);
  EXPECT_TRUE(roll->Pipe());
  EXPECT_EQ(roll->Radius(), 10);  // 800 x 0.013 = 10.4, truncated
  EXPECT_TRUE(roll->UseVolume());
}

TEST_F(FactoryTableTest, FlipAndSwapTakeTheirDirectionsAndParameters) {
  const std::array<int, 4> codes = {2, 4, 1, 3};
  for (size_t d = 0; d < 4; ++d) {
    for (int spin : {0, 1}) {
      for (int nonlinear : {0, 1}) {
        std::vector<uint8_t> flags = OneHot(4, d);
        // Spin and nonlinear follow the four direction flags, and spin adds 4 to the code: right
        // with spin gives 5.
        flags.push_back(uint8_t(spin));
        flags.push_back(uint8_t(nonlinear));
        auto flip = As<TOverturnEffect>(Make(MakeEffect(TEffectType::Flip, flags, {}, {0.75f})));
        ASSERT_TRUE(flip);
        EXPECT_EQ(flip->Code(), codes[d] + (spin ? 4 : 0));
        EXPECT_EQ(flip->SpinCentre(), spin == 1);
        EXPECT_EQ(flip->Nonlinear(), nonlinear == 1);
        EXPECT_FLOAT_EQ(flip->Depth(), 0.75f);
      }
    }
    // Swap takes three reals, read back as depth, distance and angle in degrees.
    auto swap = As<TTwoSlidesEffect>(Make(MakeEffect(TEffectType::Swap, OneHot(4, d), {}, {3, 0.5f, 45})));
    ASSERT_TRUE(swap);
    EXPECT_EQ(swap->Code(), codes[d]);
    EXPECT_FLOAT_EQ(swap->Depth(), 3);
    EXPECT_FLOAT_EQ(swap->Distance(), 0.5f);
    EXPECT_FLOAT_EQ(swap->AngleDegrees(), 45);
  }
  // With no direction flag, neither effect makes a filter, even when the later flags are set.
  EXPECT_EQ(Make(MakeEffect(TEffectType::Flip, {0, 0, 0, 0, 1, 1}, {}, {0.5f})), nullptr);
  EXPECT_EQ(Make(MakeEffect(TEffectType::Swap, {0, 0, 0, 0}, {}, {4, 1, 60})), nullptr);
}

TEST_F(FactoryTableTest, DamagedParametersStillMakeAFilter) {
  // Missing integers and reals fall back; values that do not fit are kept in bounds.
  auto shape = As<TCircleFilter>(Make(MakeEffect(TEffectType::Shapes, OneHot(3, 0, {1, 0}))));
  ASSERT_TRUE(shape);
  EXPECT_FLOAT_EQ(shape->RelativeX(), 0.5f);
  auto roll =
      As<TRollEffect2>(Make(MakeEffect(TEffectType::Curling, OneHot(8, 0, {1, 0}), {}, {1e30f, NAN})));
  ASSERT_TRUE(roll);
  EXPECT_EQ(roll->Radius(), 0);
  EXPECT_FLOAT_EQ(roll->Depth(), 0.125f);
  auto swap =
      As<TTwoSlidesEffect>(Make(MakeEffect(TEffectType::Swap, OneHot(4, 0), {}, {NAN, INFINITY, 1e9f})));
  ASSERT_TRUE(swap);
  EXPECT_FLOAT_EQ(swap->Depth(), 4);
  EXPECT_FLOAT_EQ(swap->Distance(), 1);
  EXPECT_FLOAT_EQ(swap->AngleDegrees(), 180);
  // A NaN reach real gives reach 0 instead of propagating.
  auto broom = As<TBroomEffect>(Make(MakeEffect(TEffectType::HourHand, OneHot(9, 0, {1, 0}), {}, {NAN})));
  ASSERT_TRUE(broom);
  EXPECT_FLOAT_EQ(broom->Reach(), 0);
}

}  // namespace
}  // namespace zol::test

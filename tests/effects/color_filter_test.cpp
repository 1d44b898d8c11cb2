// Colour filters: each filter's per-pixel formula, the chain's rules and
// grading class, parameters clamped to their ranges, reuse when a key frame
// is read again, and the grade the key-frame reader hands the drawer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "effects/color_filter_registry.h"
#include "effects/color_filters.h"
#include "effects/filter_chain.h"
#include "effects/hsl_color.h"
#include "effects/object_effects.h"
#include "foundation/ini_file.h"
#include "foundation/ini_value.h"
#include "model/kinds/color_grades.h"
#include "model/object_test_support.h"
#include "render/lookup_cube.h"

namespace zol {
namespace {

using test::ParseText;

// The filter objects "object NAME:Filter" with ITEMS under one key frame.
struct TFilterRig {
  TRef<TIniFile> project;
  std::vector<TRef<TIniObject>> objects;

  explicit TFilterRig(const std::string& filters) {
    project = ParseText("[S]\nobject :KeyPoint\n" + filters + "end\n");
    for (TIniObject* o = project->Section("S")->FirstObject()->FirstObject(); o; o = o->NextObject())
      objects.emplace_back(o);
  }
  TRef<TFilterChain> Chain(const TFilterChain* previous = nullptr) const {
    return TFilterChain::Read(objects, previous);
  }
};

std::string Filter(const std::string& type, const std::string& items = "") {
  return "object " + type + ":Filter\n" + items + "end\n";
}

uint32_t Rgb(int r, int g, int b) {
  return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

class ColorFilters : public ::testing::Test {
 protected:
  void SetUp() override { InstallObjectEffects(); }
};

TEST_F(ColorFilters, EachFilterFollowsItsFormula) {
  struct TCase {
    std::string filter;
    uint32_t in;
    uint32_t out;
  } cases[] = {
      // Brightness 50 at contrast 0 adds 50 and stops at 255.
      {Filter("BrightContrast", "Bright=50\n"), Rgb(0, 100, 230), Rgb(50, 150, 255)},
      {Filter("BrightContrast", "Bright=-30\n"), Rgb(10, 100, 230), Rgb(0, 70, 200)},
      // Contrast -100: k near 0, everything grey.
      {Filter("BrightContrast", "Contrast=-100\n"), Rgb(0, 100, 255), Rgb(127, 127, 127)},
      // Contrast 100: a step at the middle.
      {Filter("BrightContrast", "Contrast=100\n"), Rgb(127, 128, 200), Rgb(0, 255, 255)},
      {Filter("Invert"), Rgb(0, 100, 255), Rgb(255, 155, 0)},
      // Levels with Min = Max = 100: scale 1, a step above 100.
      {Filter("Levels", "Min=100\nMax=100\n"), Rgb(100, 101, 250), Rgb(0, 255, 255)},
      {Filter("Levels", "Min=50\nMax=150\n"), Rgb(50, 100, 200), Rgb(0, 127, 255)},
      // A positive "Med" brightens the middle: gamma (100-50)/(150) = 1/3.
      {Filter("Levels", "Med=50\n"), Rgb(0, 32, 128), Rgb(0, int(std::pow(32 / 255.0, 1 / 3.0) * 255),
                                                           int(std::pow(128 / 255.0, 1 / 3.0) * 255))},
      // Hue 180 turns red into (nearly) cyan: the hue circle has 255 steps
      // in the conversion and 256 in the shift. Lightness -100 makes black.
      {Filter("HSL", "Hue=180\n"), Rgb(255, 0, 0), Rgb(1, 252, 255)},
      {Filter("HSL", "Hue=-180\n"), Rgb(255, 0, 0), Rgb(1, 252, 255)},
      {Filter("HSL", "Hue=60\nSaturation=20\n"), Rgb(30, 160, 90), Rgb(11, 98, 179)},
      {Filter("HSL", "Lightness=-100\n"), Rgb(200, 100, 50), Rgb(0, 0, 0)},
      {Filter("HSL", "Saturation=-100\n"), Rgb(200, 100, 50), Rgb(125, 125, 125)},
      // Colourisations at full amount.
      {Filter("Colorization", "Color=16711680\n"), Rgb(255, 255, 255), Rgb(255, 0, 0)},
      {Filter("Colorisation2", "Color=#808080\n"), Rgb(200, 100, 50), Rgb(100, 50, 25)},
      {Filter("Colorisation3", "Color=128,128,128\n"), Rgb(200, 100, 50), Rgb(200, 100, 50)},
      {Filter("Colorisation3", "Color=255,0,128\nAmount=50\n"), Rgb(200, 100, 50), Rgb(227, 50, 50)},
      // Out-of-range parameters are clamped.
      {Filter("BrightContrast", "Bright=900\n"), Rgb(0, 100, 230), Rgb(100, 200, 255)},
      {Filter("Colorisation2", "Color=#000000\nAmount=-50\n"), Rgb(200, 100, 50), Rgb(200, 100, 50)},
      {Filter("Levels", "Min=-20\nMax=400\n"), Rgb(0, 100, 255), Rgb(0, 100, 255)},
      {Filter("Levels"), Rgb(33, 37, 244), Rgb(33, 37, 244)},
  };
  for (const TCase& c : cases) {
    const TRef<TFilterChain> chain = TFilterRig(c.filter).Chain();
    EXPECT_EQ(chain->ApplyPixel(c.in), c.out) << c.filter << std::hex << " in " << c.in << " got "
                                              << chain->ApplyPixel(c.in);
  }
}

TEST_F(ColorFilters, HslRoundTripsAndShiftsByQuarterTurns) {
  // Without a shift every colour comes back within the rounding of the
  // 0..255 hue circle.
  for (int r = 0; r < 256; r += 17)
    for (int g = 0; g < 256; g += 51)
      for (int b = 0; b < 256; b += 85) {
        const uint32_t back = HslToRgb(RgbToHsl(r, g, b));
        EXPECT_NEAR(int(back >> 16 & 0xFF), r, 4);
        EXPECT_NEAR(int(back >> 8 & 0xFF), g, 4);
        EXPECT_NEAR(int(back & 0xFF), b, 4);
      }
  EXPECT_EQ(ShiftHsl({200, 10, 10}, 128, 0, 0).h, 72);   // wrapped by one turn
  EXPECT_EQ(ShiftHsl({10, 10, 10}, -128, 0, 0).h, 138);
  EXPECT_EQ(ShiftHsl({10, 250, 10}, 0, 100, -100).s, 255);
  EXPECT_EQ(ShiftHsl({10, 250, 10}, 0, 100, -100).l, 0);
}

TEST_F(ColorFilters, ChainsApplyInOrderAndKnowTheirGradingClass) {
  struct TCase {
    std::string filters;
    int grading;
  } cases[] = {
      {Filter("HSL", "Disable=1\n"), 0},
      {Filter("HSL"), 3},
      {Filter("Levels"), 2},
      {Filter("Invert") + Filter("Levels"), 2},
      {Filter("Invert") + Filter("Colorisation2", "Disable=1\n"), 2},
      {Filter("NoSuchFilter") + Filter("Invert"), 2},
      {Filter("NoSuchFilter"), 0},
      {"", 0},
  };
  for (const TCase& c : cases) EXPECT_EQ(TFilterRig(c.filters).Chain()->ChainGradingClass(), c.grading) << c.filters;

  // Invert, then +50: order matters.
  TFilterRig rig(Filter("Invert") + Filter("BrightContrast", "Bright=50\n"));
  EXPECT_EQ(rig.Chain()->ApplyPixel(Rgb(0, 100, 255)), Rgb(255, 205, 50));
  // A type given by item rather than name.
  EXPECT_EQ(TFilterRig("object f1:Filter\nType=invert\nend\n").Chain()->ApplyPixel(Rgb(0, 0, 0)),
            Rgb(255, 255, 255));
}

TEST_F(ColorFilters, ReadingAgainKeepsUnchangedFilters) {
  TFilterRig rig(Filter("Invert", "id=a\n$rev=2\n") + Filter("HSL", "id=b\n$rev=5\nHue=90\n"));
  const TRef<TFilterChain> first = rig.Chain();
  EXPECT_EQ(first->ChainKey(), 7u);
  const TRef<TFilterChain> again = rig.Chain(first.get());
  ASSERT_EQ(again->Filters().size(), 2u);
  EXPECT_EQ(again->Filters()[0], first->Filters()[0]);
  EXPECT_EQ(again->Filters()[1], first->Filters()[1]);
  // A new revision of the first makes it and everything after it new.
  SetInt64(rig.objects[0]->FindOrCreate("$rev"), 3);
  const TRef<TFilterChain> changed = rig.Chain(again.get());
  EXPECT_NE(changed->Filters()[0], first->Filters()[0]);
  EXPECT_NE(changed->Filters()[1], first->Filters()[1]);
  EXPECT_EQ(changed->ChainKey(), 8u);
}

TEST_F(ColorFilters, SettingAParameterRaisesTheRevisionOnlyWhenItChanges) {
  TFilterRig rig(Filter("BrightContrast", "Bright=10\n"));
  TRef<TFilterChain> chain = rig.Chain();
  TObjectFilter& filter = *chain->Filters()[0];
  EXPECT_EQ(filter.GetParamText(0), "10");
  filter.SetParamText(0, "10");
  EXPECT_EQ(filter.Revision(), 0);
  filter.SetParamText(0, "20");
  EXPECT_EQ(filter.Revision(), 1);
  EXPECT_EQ(filter.ApplyPixel(Rgb(0, 0, 0)), Rgb(20, 20, 20));
  // A colourisation preset names the colour for display and goes when a parameter is set.
  TFilterRig sepia(Filter("Colorization", "Preset=Sepia;155,130,99\nColor=10170979\n"));
  const TRef<TFilterChain> sepiaChain = sepia.Chain();
  TObjectFilter& colour = *sepiaChain->Filters()[0];
  EXPECT_EQ(colour.DisplayName(), "Colorization: Sepia");
  colour.SetParamText(1, "50");
  EXPECT_EQ(colour.DisplayName(), "Colorization");
}

TEST_F(ColorFilters, TheCubeRunThroughAChainHoldsEachFilteredNode) {
  TFilterRig rig(Filter("HSL", "Hue=60\nSaturation=20\n") + Filter("Colorisation3", "Color=200,220,255\n"));
  const TRef<TFilterChain> chain = rig.Chain();
  auto cube = MakeRef<TPixelImage>(kCubeWidth, kCubeHeight, TPixelFormat::kARGB32);
  FillIdentityCube(*cube);
  chain->ApplyToTable(*cube);
  for (int r = 0; r < kCubeSteps; r += 5)
    for (int g = 0; g < kCubeSteps; g += 3)
      for (int b = 0; b < kCubeSteps; b += 7) {
        const uint32_t want = chain->ApplyPixel(Rgb(CubeStepValue(r), CubeStepValue(g), CubeStepValue(b)));
        EXPECT_EQ(cube->GetPixel(b, CubeRow(r, g)) | 0xFF000000u, want);
      }
}

TEST_F(ColorFilters, TheKeyFrameReaderHandsTheSameChainUntilItChanges) {
  test::TNodeRig rig(test::Obj("Image", "A", "",
                               test::Key("Time=0\n" + Filter("HSL", "id=h\nHue=30\n")) + test::Key("Time=1000\n")));
  const TKeyFrameGrade first = ReadKeyFrameGrade(rig.KeyFrame(0));
  EXPECT_EQ(first.gradingClass, 3);
  ASSERT_TRUE(first.filters);
  EXPECT_EQ(ReadKeyFrameGrade(rig.KeyFrame(0)).filters, first.filters);
  EXPECT_EQ(ReadKeyFrameGrade(rig.KeyFrame(1)).gradingClass, 0);
  TIniObject* filter = rig.project->Section("S")->FirstObject()->FirstObject()->FirstObject();
  SetInt64(filter->FindOrCreate("$rev"), 1);
  const TKeyFrameGrade changed = ReadKeyFrameGrade(rig.KeyFrame(0));
  EXPECT_NE(changed.filters, first.filters);
  EXPECT_EQ(changed.key, 1u);
}

}  // namespace
}  // namespace zol

// Colour grading in the scene drawer: a picture's colours are brought to the
// display exactly once (through the grade, which includes the picture's
// colour-management cube, or through that cube alone), cubes keep hues,
// ramps grade per channel, and the weight blends two key frames' grades.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "drawer_support.h"
#include "render/color.h"
#include "render/color_grade_lookup.h"
#include "render/image_draw_params.h"
#include "render/image_texture.h"
#include "render/lookup_cube.h"

namespace zol::test {
namespace {

// A cube (in the program's cube layout) made by FN from each step's colour.
template <class Fn>
TRef<TPixelImage> CubeOf(Fn fn) {
  auto table = MakeRef<TPixelImage>(kCubeWidth, kCubeHeight, TPixelFormat::kARGB32);
  for (int r = 0; r < kCubeSteps; ++r)
    for (int g = 0; g < kCubeSteps; ++g)
      for (int b = 0; b < kCubeSteps; ++b)
        table->SetPixel(b, CubeRow(r, g), fn(CubeStepValue(r), CubeStepValue(g), CubeStepValue(b)));
  return table;
}

uint8_t Clamp(double v) {
  return uint8_t(std::clamp(std::lround(v), 0l, 255l));
}

// The colour management of the tests: every channel to 80 %.
uint32_t Managed(int r, int g, int b) {
  return PackColor(Clamp(r * 0.8), Clamp(g * 0.8), Clamp(b * 0.8), 255);
}

// A filter chain standing for a key frame's filters.
class TFunctionFilter : public TLookupTableFilter {
 public:
  explicit TFunctionFilter(uint32_t (*fn)(uint32_t)) : fn_(fn) {}
  void ApplyToTable(TPixelImage& table) override {
    std::vector<uint32_t> row(size_t(table.Width()));
    for (int y = 0; y < table.Height(); ++y) {
      table.ReadRow(y, 0, table.Width(), row.data());
      for (uint32_t& p : row) p = fn_(p);
      table.WriteRow(y, 0, table.Width(), row.data());
    }
  }

 private:
  uint32_t (*fn_)(uint32_t);
};

uint32_t Same(uint32_t c) {
  return c;
}
uint32_t Inverted(uint32_t c) {
  return (c & 0xFF000000u) | (~c & 0x00FFFFFFu);
}

class DrawerGradingTest : public DrawerTest {
 protected:
  TRef<TPixelImage> Draw(TDrawerPicture& picture, const TImageDrawParams& params) {
    return Frame([&](TDeviceDrawer& d) { d.DrawImage(picture, {0, 0, 0}, params, kX, kY, {0, 0}); });
  }
};

TEST_F(DrawerGradingTest, AManagedPictureIsManagedOnceWithOrWithoutColourKeyFrames) {
  Open(32, 32);
  TRef<TPixelImage> cms = CubeOf(Managed);
  auto picture = MakeRef<TTestPicture>(SolidPicture(32, 32, kRed));
  picture->SetColorLookup(cms);
  const uint32_t once = PackColor(204, 0, 0, 255);  // 255 x 0.8; twice would be 163

  // Without colour key frames: no grade; the drawer applies the picture's cube.
  TImageDrawParams plain;
  auto frame = Draw(*picture, plain);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(PixelNear(*frame, 16, 16, once, 2));

  // With colour key frames: their grades are baked over the picture's cube,
  // and the drawer must not apply the cube a second time. Red stays red.
  auto filters = MakeRef<TFunctionFilter>(Same);
  TImageDrawParams graded;
  graded.gradeMode = TColorGradeMode::Cube;
  graded.lookup1 = MakeRef<TColorGradeLookup>(TColorGradeMode::Cube, cms, filters);
  graded.lookup2 = MakeRef<TColorGradeLookup>(TColorGradeMode::Cube, cms, filters);
  graded.gradeWeight = 0.5f;
  frame = Draw(*picture, graded);
  ASSERT_TRUE(frame);
  Keep(*frame, "grading_managed");
  EXPECT_TRUE(PixelNear(*frame, 16, 16, once, 2));

  // A picture that needs no management is drawn as it is.
  auto unmanaged = MakeRef<TTestPicture>(SolidPicture(32, 32, kRed));
  frame = Draw(*unmanaged, plain);
  EXPECT_TRUE(PixelNear(*frame, 16, 16, kRed, 0));
}

TEST_F(DrawerGradingTest, ACubeKeepsAManagedPicturesHue) {
  Open(64, 16);
  // A display profile's kind of change: a gamma curve on every channel.
  auto gamma = [](int r, int g, int b) {
    auto f = [](int c) { return Clamp(255 * std::pow(c / 255.0, 1.4)); };
    return PackColor(f(r), f(g), f(b), 255);
  };
  auto pixels = MakeRef<TPixelImage>(64, 16, TPixelFormat::kARGB32);
  const uint32_t colours[4] = {PackColor(200, 100, 50, 255), PackColor(30, 160, 220, 255),
                               PackColor(250, 250, 10, 255), PackColor(128, 128, 128, 255)};
  for (int i = 0; i < 4; ++i) pixels->FillRect({16 * i, 0, 16 * i + 16, 16}, colours[i]);
  auto picture = MakeRef<TTestPicture>(pixels);
  picture->SetColorLookup(CubeOf(gamma));
  auto frame = Draw(*picture, TImageDrawParams());
  ASSERT_TRUE(frame);
  for (int i = 0; i < 4; ++i) {
    const uint32_t c = colours[i];
    const uint32_t expected = gamma(ColorR(c), ColorG(c), ColorB(c));
    EXPECT_TRUE(PixelNear(*frame, 16 * i + 8, 8, expected, 4)) << i;
    // The order of the channels (the hue) is kept.
    const uint32_t got = frame->GetPixel(16 * i + 8, 8);
    EXPECT_EQ(ColorR(got) >= ColorG(got), ColorR(c) >= ColorG(c)) << i;
    EXPECT_EQ(ColorG(got) >= ColorB(got), ColorG(c) >= ColorB(c)) << i;
  }
}

TEST_F(DrawerGradingTest, TheWeightBlendsTwoKeyFramesGrades) {
  Open(32, 32);
  auto picture = MakeRef<TTestPicture>(SolidPicture(32, 32, PackColor(200, 60, 20, 255)));
  for (TColorGradeMode mode : {TColorGradeMode::Cube, TColorGradeMode::Ramp}) {
    TImageDrawParams params;
    params.gradeMode = mode;
    params.lookup1 = MakeRef<TColorGradeLookup>(mode, nullptr, MakeRef<TFunctionFilter>(Same));
    params.lookup2 = MakeRef<TColorGradeLookup>(mode, nullptr, MakeRef<TFunctionFilter>(Inverted));
    struct Case {
      float weight;
      uint32_t expected;
    } cases[] = {{0, PackColor(200, 60, 20, 255)},
                 {1, PackColor(55, 195, 235, 255)},
                 {0.5f, PackColor(128, 128, 128, 255)}};
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(int(mode)) + " weight " + std::to_string(c.weight));
      params.gradeWeight = c.weight;
      auto frame = Draw(*picture, params);
      ASSERT_TRUE(frame);
      EXPECT_TRUE(PixelNear(*frame, 16, 16, c.expected, 3));
    }
  }
  EXPECT_EQ(drawer_->ShaderDepth(), 0u);
}

TEST_F(DrawerGradingTest, WithoutPixelShadersPicturesAreNotGraded) {
  Open(32, 32);
  drawer_->LimitShaderLevel(0);
  auto picture = MakeRef<TTestPicture>(SolidPicture(32, 32, kRed));
  TImageDrawParams params;
  params.gradeMode = TColorGradeMode::Cube;
  params.lookup1 = params.lookup2 =
      MakeRef<TColorGradeLookup>(TColorGradeMode::Cube, nullptr, MakeRef<TFunctionFilter>(Inverted));
  auto frame = Draw(*picture, params);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(PixelNear(*frame, 16, 16, kRed, 0));
}

TEST_F(DrawerGradingTest, APictureWithItsOwnTextureIsDrawnFromIt) {
  Open(48, 32);
  auto picture = MakeRef<TTestPicture>(SolidPicture(8, 8, kBlack));
  picture->SetOwnTexture(MakeRef<TImageTexture>(drawer_->Screen(), PatternPicture(40, 20)));
  TImageDrawParams params;
  params.filtering = TTextureFiltering::Nearest;
  auto frame = Draw(*picture, params);
  ASSERT_TRUE(frame);
  EXPECT_EQ(picture->bitmapsFetched, 0);
  TRef<TPixelImage> expected = PatternPicture(40, 20);
  for (int y = 0; y < 20; y += 3)
    for (int x = 0; x < 40; x += 3) EXPECT_TRUE(PixelNear(*frame, x, y, expected->GetPixel(x, y), 1));
  EXPECT_TRUE(PixelNear(*frame, 44, 10, kBlack, 0));
  EXPECT_EQ(picture->OwnTexture()->Opacity(), 255);
  EXPECT_TRUE(picture->OwnTexture()->PointFilter());
}

// A texture of premultiplied colour (a capture, a transition's frame) fades
// like any picture: at half opacity over black, half its brightness, and
// its feathered edge fades to nothing rather than to a bright seam.
TEST_F(DrawerGradingTest, AnOwnPremultipliedTextureFadesWithTheOpacity) {
  Open(48, 32);
  auto picture = MakeRef<TTestPicture>(SolidPicture(8, 8, kBlack));
  auto texture = MakeRef<TImageTexture>(drawer_->Screen(), SolidPicture(40, 20, kRed));
  texture->SetPremultiplied(true);
  picture->SetOwnTexture(texture);
  for (bool feather : {false, true}) {
    TImageDrawParams params;
    params.opacity = 50;
    params.featherEdges = feather;
    auto frame = Draw(*picture, params);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(PixelNear(*frame, 20, 10, PackColor(127, 0, 0, 255), 2)) << "feathered " << feather;
    EXPECT_TRUE(PixelNear(*frame, 44, 10, kBlack, 0)) << "feathered " << feather;
    for (int x : {39, 40}) EXPECT_LE(ColorR(frame->GetPixel(x, 10)), 130) << "edge " << x;
  }
}

}  // namespace
}  // namespace zol::test

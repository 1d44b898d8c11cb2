// The scene drawer's off-screen effects: blur (its plan, its confinement to
// what the item covered, the light mix), sharpen, masks over a gradient
// stencil, the shader stack under nesting, and what happens when no render
// target can be had.
#include <gtest/gtest.h>

#include <cmath>

#include "drawer_support.h"
#include "render/box_params.h"
#include "render/color.h"
#include "render/drawer/blur_plan.h"
#include "render/gl/gl_engine.h"
#include "render/image_draw_params.h"

namespace zol::test {
namespace {

// A blur value for a radius of G half-size texels on a drawer whose view
// matches its draw rectangle (scale 1): r = b / 1000, g = r / 2.
float BlurFor(double g) {
  return float(g * 2 * 1000);
}

int Sum(const TPixelImage& image, int channelShift) {
  int sum = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) sum += int((image.GetPixel(x, y) >> channelShift) & 0xFF);
  return sum;
}

TEST(BlurPlanTest, PassesAndStrengthFollowTheRadius) {
  struct Case {
    double g;
    int passes;
    double frac;
    bool mix;
  } cases[] = {
      {7, 0, 1, false},                     // no doubling, full strength
      {14, 1, 1, false},                    // exactly one doubling
      {10, 1, std::log2(10.0 / 7), false},  // one pass, the fraction left
      {28, 2, 1, false},
      {4, 0, 0.5, false},  // (g - 1) / 6
      {1, 0, 0, false},
      {0.5, 0, 0, true},
      {0.000001, 0, 0, false},  // below the minimum: a copy through strength 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.g);
    const TBlurPlan plan = TBlurPlan::For(c.g);
    EXPECT_EQ(plan.mix, c.mix);
    if (c.mix) {
      EXPECT_NEAR(plan.mixAmount, (c.g - 0.00001) / 0.99999, 1e-9);
      continue;
    }
    EXPECT_EQ(plan.passes, c.passes);
    EXPECT_NEAR(plan.frac, c.frac, 1e-9);
  }
}

TEST(BlurPlanTest, WeightsSumToOneAtEveryStrength) {
  for (double e : {0.0, 0.25, 0.5, 1.0}) {
    const auto w = TBlurPlan::Weights(e);
    EXPECT_NEAR(w[3] + 2 * (w[0] + w[1] + w[2]), 1.0, 1e-6) << e;
  }
  const auto full = TBlurPlan::Weights(1);
  EXPECT_FLOAT_EQ(full[0], 0.065722f);
  EXPECT_FLOAT_EQ(full[3], 0.294544f);
  EXPECT_FLOAT_EQ(TBlurPlan::Weights(0)[3], 1.0f);
}

class DrawerEffectsTest : public DrawerTest {
 protected:
  // A grey step across a 96 x 64 output: 100 on the left, 150 on the right,
  // with BLUR (a sharpen at amount 100 for -10000).
  static TRef<TLambdaItem> GreyStep(float blur) {
    return MakeRef<TLambdaItem>(
        [](TDeviceDrawer& d) {
          d.FillQuad({0, 0}, {48, 64}, PackColor(100, 100, 100, 255));
          d.FillQuad({48, 0}, {96, 64}, PackColor(150, 150, 150, 255));
        },
        blur);
  }
  // A white square of SIDE pixels at (X, Y), drawn as an item with BLUR.
  TRef<TLambdaItem> Square(float x, float y, float side, float blur) {
    return MakeRef<TLambdaItem>(
        [=](TDeviceDrawer& d) {
          d.FillQuad({x, y}, {x + side, y + side}, kWhite);
        },
        blur);
  }
};

TEST_F(DrawerEffectsTest, ATinyBlurDrawsWithoutAnOffscreenPass) {
  Open(64, 64);
  auto plain = FrameOf(*Square(20, 20, 16, 0));
  auto tiny = FrameOf(*Square(20, 20, 16, 0.000005f));
  EXPECT_EQ(drawer_->Stats().offscreenEffects, 0);
  EXPECT_EQ(drawer_->Stats().blurs, 0);
  ASSERT_TRUE(plain && tiny);
  EXPECT_TRUE(RectNear(*tiny, {20, 20, 36, 36}, kWhite, 0));
  EXPECT_TRUE(PixelNear(*tiny, 19, 19, kBlack, 0));
}

TEST_F(DrawerEffectsTest, TheDrawerRunsThePlanForTheItemsBlur) {
  Open(128, 128);
  struct Case {
    double g;
    int passes;
    double frac;
  } cases[] = {{7, 0, 1}, {10, 1, std::log2(10.0 / 7)}, {14, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.g);
    auto frame = FrameOf(*Square(40, 40, 40, BlurFor(c.g)));
    ASSERT_TRUE(frame);
    EXPECT_EQ(drawer_->Stats().lastBlurPasses, c.passes);
    EXPECT_NEAR(drawer_->Stats().lastBlurFrac, c.frac, 1e-6);
  }
}

TEST_F(DrawerEffectsTest, BlurSoftensTheItemAndStaysWithinItsReach) {
  Open(160, 120);
  // A red marker far from the square, drawn before it, and the blurred square.
  auto square = Square(60, 40, 40, BlurFor(4));
  auto frame = Frame([&](TDeviceDrawer& d) {
    d.FillQuad({2, 2}, {12, 12}, kRed);
    d.DrawItem(*square);
  });
  ASSERT_TRUE(frame);
  Keep(*frame, "effects_blur");
  EXPECT_EQ(drawer_->Stats().blurs, 1);
  EXPECT_EQ(drawer_->Stats().lastDirty, (TRect{60, 40, 100, 80}));
  // Soft edges: light spills outside, the inside of the edge darkens.
  const int outside = ColorG(frame->GetPixel(58, 60)), inside = ColorG(frame->GetPixel(61, 60));
  EXPECT_GT(outside, 20);
  EXPECT_LT(inside, 235);
  EXPECT_GT(inside, outside);
  EXPECT_TRUE(PixelNear(*frame, 80, 60, kWhite, 2));  // the middle stays white
  // Far away nothing changed: the marker and the black around it.
  EXPECT_TRUE(RectNear(*frame, {2, 2, 12, 12}, kRed, 0));
  EXPECT_TRUE(RectNear(*frame, {130, 0, 160, 120}, kBlack, 0));
  // Blurring moves light, it neither makes nor loses it (within rounding).
  auto sharp = FrameOf(*Square(60, 40, 40, 0));
  auto soft = FrameOf(*Square(60, 40, 40, BlurFor(4)));
  EXPECT_NEAR(Sum(*soft, 8), Sum(*sharp, 8), Sum(*sharp, 8) * 0.03);
}

TEST_F(DrawerEffectsTest, TargetsReusedByLaterEffectsShowNothingOfEarlierOnes) {
  Open(128, 96);
  // A big blurred square, a mask over the whole output, a sharpened frame:
  // then a small blurred square must come out alone.
  auto content = MakeRef<TLambdaItem>([](TDeviceDrawer& d) { d.FillQuad({0, 0}, {128, 96}, kGreen); });
  auto stencil = MakeRef<TLambdaItem>([](TDeviceDrawer& d) { d.FillQuad({0, 0}, {128, 96}, kWhite); });
  auto busy = MakeRef<TLambdaItem>(
      [&](TDeviceDrawer& d) {
        d.DrawItem(*Square(10, 10, 100, BlurFor(3)));
        d.DrawMasked(stencil.get(), content.get(), 100, nullptr);
      },
      -5000);
  FrameOf(*busy);
  EXPECT_EQ(drawer_->Stats().sharpens, 1);
  auto frame = FrameOf(*Square(60, 40, 8, BlurFor(2)));
  ASSERT_TRUE(frame);
  EXPECT_GT(ColorG(frame->GetPixel(64, 44)), 100);
  int lit = 0;
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 128; ++x)
      lit += (x < 48 || x > 80 || y < 28 || y > 60) && frame->GetPixel(x, y) != kBlack;
  EXPECT_EQ(lit, 0);
  if (lit) SaveForInspection(*frame, "drawer_effects_reuse");
}

TEST_F(DrawerEffectsTest, WideBlursUseDoublingPasses) {
  Open(256, 256);
  auto frame = FrameOf(*Square(96, 96, 64, BlurFor(28)));
  ASSERT_TRUE(frame);
  Keep(*frame, "effects_blur_wide");
  EXPECT_EQ(drawer_->Stats().lastBlurPasses, 2);
  // The light reaches far beyond the square, fading with distance.
  const int near = ColorG(frame->GetPixel(90, 128)), far = ColorG(frame->GetPixel(70, 128));
  EXPECT_GT(near, far);
  EXPECT_GT(far, 0);
  EXPECT_LT(ColorG(frame->GetPixel(128, 128)), 255);
}

TEST_F(DrawerEffectsTest, ALightBlurMixesTheSharpAndHalfSizeCopies) {
  Open(64, 64);
  auto frame = FrameOf(*Square(21, 21, 20, BlurFor(0.5)));
  ASSERT_TRUE(frame);
  EXPECT_TRUE(drawer_->Stats().lastBlurMixed);
  EXPECT_NEAR(drawer_->Stats().lastBlurFrac, (0.5 - 0.00001) / 0.99999, 1e-9);
  EXPECT_TRUE(PixelNear(*frame, 30, 30, kWhite, 2));
  EXPECT_TRUE(PixelNear(*frame, 5, 5, kBlack, 0));
}

TEST_F(DrawerEffectsTest, BlurredPicturesKeepTheirColours) {
  Open(128, 96);
  auto picture = MakeRef<TTestPicture>(SolidPicture(64, 48, 0xFF2080C0));
  auto item = MakeRef<TLambdaItem>(
      [&](TDeviceDrawer& d) {
        d.DrawImage(*picture, {32, 24, 0}, TImageDrawParams(), kX, kY, {0, 0});
      },
      BlurFor(3));
  auto frame = FrameOf(*item);
  ASSERT_TRUE(frame);
  Keep(*frame, "effects_blur_picture");
  EXPECT_TRUE(PixelNear(*frame, 64, 48, 0xFF2080C0, 2));
}

TEST_F(DrawerEffectsTest, SharpenSteepensEdges) {
  Open(96, 64);
  auto item = GreyStep(-10000);
  auto frame = FrameOf(*item);
  ASSERT_TRUE(frame);
  Keep(*frame, "effects_sharpen");
  EXPECT_EQ(drawer_->Stats().sharpens, 1);
  EXPECT_LT(ColorR(frame->GetPixel(47, 32)), 95);
  EXPECT_GT(ColorR(frame->GetPixel(48, 32)), 155);
  // Away from the edge the levels stay.
  EXPECT_TRUE(PixelNear(*frame, 20, 32, PackColor(100, 100, 100, 255), 1));
  EXPECT_TRUE(PixelNear(*frame, 80, 32, PackColor(150, 150, 150, 255), 1));
}

TEST_F(DrawerEffectsTest, SharpenNeedsTheFullShaderLevel) {
  Open(96, 64);
  drawer_->LimitShaderLevel(1);
  auto item = GreyStep(-10000);
  auto frame = FrameOf(*item);
  ASSERT_TRUE(frame);
  EXPECT_EQ(drawer_->Stats().sharpens, 0);
  EXPECT_TRUE(PixelNear(*frame, 47, 32, PackColor(100, 100, 100, 255), 0));
}

// A mask of white fading to black from left to right over a picture:
// the picture shows fully on the left and not at all on the right.
TEST_F(DrawerEffectsTest, AGradientStencilFadesThePicture) {
  Open(128, 64);
  auto picture = MakeRef<TTestPicture>(SolidPicture(128, 64, kBlue));
  auto content = MakeRef<TLambdaItem>([&](TDeviceDrawer& d) {
    d.DrawImage(*picture, {0, 0, 0}, TImageDrawParams(), kX, kY, {0, 0});
  });
  auto stencil = MakeRef<TLambdaItem>([](TDeviceDrawer& d) {
    d.DrawBox({0, 0, 0}, {0, 0}, Box(TBoxFill::LeftToRight, kWhite, kBlack, 128, 64), kX, kY);
  });
  auto frame =
      Frame([&](TDeviceDrawer& d) { d.DrawMasked(stencil.get(), content.get(), 100, nullptr); }, kRed);
  ASSERT_TRUE(frame);
  Keep(*frame, "effects_mask_gradient");
  EXPECT_EQ(drawer_->Stats().masks, 1);
  EXPECT_TRUE(PixelNear(*frame, 0, 32, kBlue, 3));
  EXPECT_TRUE(PixelNear(*frame, 127, 32, kRed, 3));
  const uint32_t middle = frame->GetPixel(64, 32);
  EXPECT_NEAR(ColorB(middle), 128, 6);
  EXPECT_NEAR(ColorR(middle), 127, 6);
  // Monotonic across the width.
  int last = 256;
  for (int x = 0; x < 128; x += 8) {
    const int blue = ColorB(frame->GetPixel(x, 32));
    EXPECT_LE(blue, last) << x;
    last = blue;
  }
  EXPECT_EQ(drawer_->ShaderDepth(), 0u);
}

TEST_F(DrawerEffectsTest, AColouredStencilTintsTheContent) {
  Open(64, 64);
  auto content = MakeRef<TLambdaItem>([](TDeviceDrawer& d) { d.FillQuad({0, 0}, {64, 64}, kWhite); });
  auto stencil = MakeRef<TLambdaItem>([](TDeviceDrawer& d) {
    d.FillQuad({0, 0}, {32, 64}, kRed);
    d.FillQuad({32, 0}, {64, 64}, PackColor(128, 128, 128, 255));
  });
  auto frame = Frame([&](TDeviceDrawer& d) { d.DrawMasked(stencil.get(), content.get(), 50, nullptr); });
  ASSERT_TRUE(frame);
  // Red stencil: full alpha, tinted red; grey stencil: half alpha, colour
  // kept; both at half opacity (alpha 128 of 255).
  EXPECT_TRUE(PixelNear(*frame, 16, 32, PackColor(128, 0, 0, 255), 3));
  EXPECT_TRUE(PixelNear(*frame, 48, 32, PackColor(64, 64, 64, 255), 3));
}

TEST_F(DrawerEffectsTest, APatternFillsTheContentLayer) {
  Open(64, 64);
  auto pattern = MakeRef<TTestPicture>(SolidPicture(20, 20, kGreen));
  auto stencil = MakeRef<TLambdaItem>([](TDeviceDrawer& d) { d.FillQuad({0, 0}, {64, 64}, kWhite); });
  auto frame = Frame([&](TDeviceDrawer& d) { d.DrawMasked(stencil.get(), nullptr, 100, pattern.get()); });
  ASSERT_TRUE(frame);
  EXPECT_TRUE(RectNear(*frame, {0, 0, 64, 64}, kGreen, 2));
}

TEST_F(DrawerEffectsTest, MasksNeedPixelShaders) {
  Open(64, 64);
  drawer_->LimitShaderLevel(0);
  auto content = MakeRef<TLambdaItem>([](TDeviceDrawer& d) { d.FillQuad({0, 0}, {64, 64}, kWhite); });
  auto stencil = MakeRef<TLambdaItem>([](TDeviceDrawer& d) { d.FillQuad({0, 0}, {64, 64}, kWhite); });
  auto frame = Frame([&](TDeviceDrawer& d) { d.DrawMasked(stencil.get(), content.get(), 100, nullptr); });
  ASSERT_TRUE(frame);
  EXPECT_TRUE(RectNear(*frame, {0, 0, 64, 64}, kBlack, 0));
}

TEST_F(DrawerEffectsTest, AMaskInsideABlurGivesTheOuterEffectItsState) {
  Open(96, 96);
  auto content = MakeRef<TLambdaItem>([](TDeviceDrawer& d) { d.FillQuad({24, 24}, {72, 72}, kWhite); });
  auto stencil = MakeRef<TLambdaItem>([](TDeviceDrawer& d) { d.FillQuad({0, 0}, {96, 96}, kWhite); });
  auto outer = MakeRef<TLambdaItem>(
      [&](TDeviceDrawer& d) { d.DrawMasked(stencil.get(), content.get(), 100, nullptr); }, BlurFor(3));
  auto frame = FrameOf(*outer);
  ASSERT_TRUE(frame);
  Keep(*frame, "effects_mask_in_blur");
  EXPECT_EQ(drawer_->Stats().masks, 1);
  EXPECT_EQ(drawer_->Stats().blurs, 1);
  EXPECT_EQ(drawer_->Stats().lastDirty, (TRect{24, 24, 72, 72}));
  EXPECT_TRUE(PixelNear(*frame, 48, 48, kWhite, 2));
  EXPECT_GT(ColorG(frame->GetPixel(22, 48)), 10);
  EXPECT_EQ(drawer_->ShaderDepth(), 0u);
}

TEST_F(DrawerEffectsTest, WithoutRenderTargetsEffectsAreSkippedNotTheFrame) {
  Open(96, 64);
  FrameOf(*Square(0, 0, 4, 0));  // the back buffer exists
  T3DRenderer& renderer = *drawer_->Screen().Renderer();
  ASSERT_TRUE(SetVideoMemoryLimit(renderer, VideoMemoryUsed(renderer)));
  auto blurred = Square(20, 20, 24, BlurFor(4));
  auto content = MakeRef<TLambdaItem>([](TDeviceDrawer& d) { d.FillQuad({60, 10}, {90, 50}, kWhite); });
  auto frame = Frame([&](TDeviceDrawer& d) {
    d.DrawItem(*blurred);
    d.DrawMasked(content.get(), content.get(), 100, nullptr);
    d.FillQuad({0, 56}, {8, 64}, kRed);
  });
  ASSERT_TRUE(frame);
  EXPECT_EQ(drawer_->Stats().effectsSkipped, 2);
  // The blurred item is drawn sharp, the mask not at all, the rest as usual.
  EXPECT_TRUE(RectNear(*frame, {20, 20, 44, 44}, kWhite, 0));
  EXPECT_TRUE(PixelNear(*frame, 19, 30, kBlack, 0));
  EXPECT_TRUE(PixelNear(*frame, 75, 30, kBlack, 0));
  EXPECT_TRUE(RectNear(*frame, {0, 56, 8, 64}, kRed, 0));
  SetVideoMemoryLimit(renderer, -1);
  FrameOf(*blurred);
  EXPECT_EQ(drawer_->Stats().blurs, 2);
  EXPECT_EQ(drawer_->Stats().effectsSkipped, 2);
}

}  // namespace
}  // namespace zol::test

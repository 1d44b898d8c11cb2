// The scene drawer's frame and its plain drawing: clears, filled quads,
// boxes with every fill, frames, pictures at their pixels, capture and the
// fixed draw size, on the headless device.
#include <gtest/gtest.h>

#include "drawer_support.h"
#include "foundation/assertion.h"
#include "render/box_params.h"
#include "render/color.h"
#include "render/image_draw_params.h"

namespace zol::test {
namespace {

// All setup comes from DrawerTest.
class DrawerFrameTest : public DrawerTest {};

TEST_F(DrawerFrameTest, ClearsFillsAndCapturesTheWholeOutput) {
  Open(160, 120);
  // Frame's second argument is the clear colour: the pixels around the quad read kBlue.
  auto frame = Frame([](TDeviceDrawer& d) { d.FillQuad({10, 10}, {50, 40}, kRed); }, kBlue);
  ASSERT_TRUE(frame);
  Keep(*frame, "frame_fill");
  EXPECT_EQ(frame->Width(), 160);
  EXPECT_EQ(frame->Height(), 120);
  EXPECT_TRUE(RectNear(*frame, {10, 10, 50, 40}, kRed, 0));
  EXPECT_TRUE(PixelNear(*frame, 9, 9, kBlue, 0));
  // The quad's far edges are exclusive: (50, 40) keeps the clear colour, so the fill covers x 10
  // to 49 and y 10 to 39.
  EXPECT_TRUE(PixelNear(*frame, 50, 40, kBlue, 0));
  EXPECT_TRUE(PixelNear(*frame, 159, 119, kBlue, 0));
}

// DrawItem used directly, outside Frame: the item's afterDraws count must go to 1 once it has
// drawn.
TEST_F(DrawerFrameTest, ARootItemIsToldAfterItWasDrawn) {
  Open(64, 64);
  auto item = MakeRef<TLambdaItem>([](TDeviceDrawer& d) { d.ClearAll(kGreen, false); });
  EXPECT_TRUE(drawer_->DrawItem(*item));
  EXPECT_EQ(item->afterDraws, 1);
  auto frame = drawer_->Capture();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(PixelNear(*frame, 32, 32, kGreen, 0));
}

TEST_F(DrawerFrameTest, ShiftMovesEverything) {
  Open(100, 100);
  auto frame = Frame([](TDeviceDrawer& d) {
    // A shift of (20, 30) moves the quad at (0, 0)-(10, 10) to (20, 30)-(30, 40). It is reset so
    // later drawing is not moved.
    d.SetShift({20, 30});
    d.FillQuad({0, 0}, {10, 10}, kRed);
    d.SetShift({0, 0});
  });
  ASSERT_TRUE(frame);
  EXPECT_TRUE(RectNear(*frame, {20, 30, 30, 40}, kRed, 0));
  EXPECT_TRUE(PixelNear(*frame, 5, 5, kBlack, 0));
}

// Corner colours of every fill: top left, top right, bottom right, bottom left.
struct FillCase {
  TBoxFill fill;
  uint32_t tl, tr, br, bl;
};

TEST_F(DrawerFrameTest, BoxFillsPutTheColoursOnTheirCorners) {
  Open(64, 64);
  // Red 255 + 0 = 255, shifted right once is 127 (0x7F); blue likewise, green 0.
  const uint32_t avg = 0xFF7F007F;  // red and blue, each channel's sum shifted right
  // Diagonal fills put colour one on the named corner, colour two on the opposite one and the
  // average on the other two. Linear fills put colour one along the side they start from.
  const FillCase cases[] = {
      {TBoxFill::DiagonalFromTopLeft, kRed, avg, kBlue, avg},
      {TBoxFill::DiagonalFromTopRight, avg, kRed, avg, kBlue},
      {TBoxFill::DiagonalFromBottomRight, kBlue, avg, kRed, avg},
      {TBoxFill::DiagonalFromBottomLeft, avg, kBlue, avg, kRed},
      {TBoxFill::BottomToTop, kBlue, kBlue, kRed, kRed},
      {TBoxFill::TopToBottom, kRed, kRed, kBlue, kBlue},
      {TBoxFill::LeftToRight, kRed, kBlue, kBlue, kRed},
      {TBoxFill::RightToLeft, kBlue, kRed, kRed, kBlue},
      {TBoxFill::Solid, kRed, kRed, kRed, kRed},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(int(c.fill));
    // A 64 x 64 box over the whole output: its corner pixels are within
    // 1/64 of the corner colours.
    auto frame = Frame([&](TDeviceDrawer& d) {
      d.DrawBox({0, 0, 0}, {0, 0}, Box(c.fill, kRed, kBlue, 64, 64), kX, kY);
    });
    ASSERT_TRUE(frame);
    Keep(*frame, "box_fill_" + std::to_string(int(c.fill)));
    EXPECT_TRUE(PixelNear(*frame, 0, 0, c.tl, 6));
    EXPECT_TRUE(PixelNear(*frame, 63, 0, c.tr, 6));
    EXPECT_TRUE(PixelNear(*frame, 63, 63, c.br, 6));
    EXPECT_TRUE(PixelNear(*frame, 0, 63, c.bl, 6));
  }
}

// A 60 x 40 box at (10, 10) has its bottom row at y 49 in red and its top row at y 10 in blue,
// sampled every 7 pixels from x 10 to 66.
TEST_F(DrawerFrameTest, BoxFillBottomToTopHasColourOneAlongTheBottom) {
  Open(80, 60);
  auto frame = Frame([](TDeviceDrawer& d) {
    d.DrawBox({10, 10, 0}, {0, 0}, Box(TBoxFill::BottomToTop, kRed, kBlue, 60, 40), kX, kY);
  });
  ASSERT_TRUE(frame);
  for (int x = 10; x < 70; x += 7) {
    EXPECT_TRUE(PixelNear(*frame, x, 49, kRed, 8)) << x;
    EXPECT_TRUE(PixelNear(*frame, x, 10, kBlue, 8)) << x;
  }
}

TEST_F(DrawerFrameTest, AnUnknownBoxFillIsAnInternalCheckFailure) {
  Open(32, 32);
  EXPECT_THROW(Frame([](TDeviceDrawer& d) {
                 // Fill 9 is none of the known fills; the EAssertion passes out through Frame to
                 // the test.
                 d.DrawBox({0, 0, 0}, {0, 0}, Box(TBoxFill(9), kRed, kBlue, 10, 10), kX, kY);
               }),
               EAssertion);
  // The drawer goes on drawing afterwards.
  auto frame = Frame([](TDeviceDrawer& d) { d.FillQuad({0, 0}, {8, 8}, kRed); });
  ASSERT_TRUE(frame);
  EXPECT_TRUE(PixelNear(*frame, 4, 4, kRed, 0));
}

// Red equals alpha over black. 50 % gives 255 * 0.5 = 127.5, truncated to 127, and 10 % gives
// 25.5, truncated to 25. At 150 % an alpha of 200 stays 200, as at 100 %.
TEST_F(DrawerFrameTest, BoxOpacityScalesAlphaTruncating) {
  Open(64, 32);
  struct Case {
    float opacity;
    uint32_t colour;
    uint8_t expectedRed;  // over black
  } cases[] = {
      {100, 0xFFFF0000, 255},  // unchanged
      {150, 0xC8FF0000, 200},  // above 100 % too
      {50, 0xFFFF0000, 127},   // 255 -> 127
      {10, 0xFFFF0000, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opacity);
    auto frame = Frame([&](TDeviceDrawer& d) {
      d.DrawBox({0, 0, 0}, {0, 0}, Box(TBoxFill::Solid, c.colour, 0, 64, 32, c.opacity), kX, kY);
    });
    ASSERT_TRUE(frame);
    EXPECT_TRUE(PixelNear(*frame, 20, 10, PackColor(c.expectedRed, 0, 0, 255), 1));
  }
  // Nothing at all at zero opacity.
  auto frame = Frame([](TDeviceDrawer& d) {
    d.DrawBox({0, 0, 0}, {0, 0}, Box(TBoxFill::Solid, kRed, 0, 64, 32, 0), kX, kY);
  });
  EXPECT_TRUE(PixelNear(*frame, 20, 10, kBlack, 0));
}

TEST_F(DrawerFrameTest, BoxViewOffsetIsInUnitsOfItsAxes) {
  Open(100, 100);
  // Axes of two pixels: an offset of (-5, -10) puts the corner at (+10, +20).
  auto frame = Frame([](TDeviceDrawer& d) {
    // Corner = position - offset * axis: 20 - (-5 * 2) = 30 and 20 - (-10 * 2) = 40. The 10 x 10
    // unit box spans 20 x 20 pixels, so it covers (30, 40)-(50, 60).
    d.DrawBox({20, 20, 0}, {-5, -10}, Box(TBoxFill::Solid, kGreen, 0, 10, 10), {2, 0, 0}, {0, 2, 0});
  });
  ASSERT_TRUE(frame);
  EXPECT_TRUE(RectNear(*frame, {30, 40, 50, 60}, kGreen, 0));
  EXPECT_TRUE(PixelNear(*frame, 29, 45, kBlack, 0));
  EXPECT_TRUE(PixelNear(*frame, 50, 45, kBlack, 0));
}

TEST_F(DrawerFrameTest, SmoothedBoxEdgesFadeOverAPixel) {
  Open(64, 64);
  TBoxParams p = Box(TBoxFill::Solid, kRed, 0, 40, 40);
  p.smoothEdges = TBoxEdges::All;
  auto frame = Frame([&](TDeviceDrawer& d) { d.DrawBox({12, 12, 0}, {0, 0}, p, kX, kY); });
  ASSERT_TRUE(frame);
  Keep(*frame, "box_smooth");
  EXPECT_TRUE(PixelNear(*frame, 30, 30, kRed, 0));
  // The pixel just outside each edge is part-covered, the next one not.
  const int red = ColorR(frame->GetPixel(11, 30));
  EXPECT_GT(red, 40);
  EXPECT_LT(red, 215);
  EXPECT_TRUE(PixelNear(*frame, 9, 30, kBlack, 0));
  // The bottom edge at y 52 (12 + 40) fades by the same amount as the left edge.
  EXPECT_EQ(ColorR(frame->GetPixel(30, 52)), ColorR(frame->GetPixel(11, 30)));
}

TEST_F(DrawerFrameTest, FrameBandsSurroundTheContent) {
  Open(100, 100);
  auto frame = Frame([](TDeviceDrawer& d) {
    // The bands lie inside the 80 x 60 size at (10, 10): 5 wide left and right (10 to 15, 85 to
    // 90), 4 tall top and bottom (10 to 14, 66 to 70).
    d.DrawFrame({{10, 10, 0}, kX, kY}, {0, 0}, false, 100, kGreen, {80, 60}, {5, 4});
  });
  ASSERT_TRUE(frame);
  Keep(*frame, "frame_bands");
  EXPECT_TRUE(RectNear(*frame, {10, 10, 15, 70}, kGreen, 0));  // left
  EXPECT_TRUE(RectNear(*frame, {85, 10, 90, 70}, kGreen, 0));  // right
  EXPECT_TRUE(RectNear(*frame, {15, 10, 85, 14}, kGreen, 0));  // top
  EXPECT_TRUE(RectNear(*frame, {15, 66, 85, 70}, kGreen, 0));  // bottom
  EXPECT_TRUE(RectNear(*frame, {15, 14, 85, 66}, kBlack, 0));  // inside
  // A border of no width draws nothing.
  auto none = Frame([](TDeviceDrawer& d) {
    // A zero width draws nothing, even with a height of 4.
    d.DrawFrame({{10, 10, 0}, kX, kY}, {0, 0}, false, 100, kGreen, {80, 60}, {0, 4});
  });
  EXPECT_TRUE(RectNear(*none, {0, 0, 100, 100}, kBlack, 0));
}

TEST_F(DrawerFrameTest, APictureLandsPixelForPixel) {
  Open(200, 150);
  auto picture = MakeRef<TTestPicture>(PatternPicture(48, 40));
  for (TTextureFiltering filtering :
       {TTextureFiltering::Nearest, TTextureFiltering::Bilinear, TTextureFiltering::Default}) {
    SCOPED_TRACE(int(filtering));
    TImageDrawParams params;
    params.filtering = filtering;
    // Each filtering mode must land the 48 x 40 picture at (30, 20) to within 1 per channel. x 29
    // and x 78 (30 + 48) lie outside it.
    auto frame = Frame([&](TDeviceDrawer& d) { d.DrawImage(*picture, {30, 20, 0}, params, kX, kY, {0, 0}); });
    ASSERT_TRUE(frame);
    Keep(*frame, "picture_" + std::to_string(int(filtering)));
    TRef<TPixelImage> expected = PatternPicture(48, 40);
    bool same = true;
    for (int y = 0; y < 40 && same; ++y)
      for (int x = 0; x < 48 && same; ++x)
        same = PixelNear(*frame, 30 + x, 20 + y, expected->GetPixel(x, y), 1);
    EXPECT_TRUE(same);
    if (!same) SaveForInspection(*frame, "drawer_picture_pixels");
    EXPECT_TRUE(PixelNear(*frame, 29, 30, kBlack, 0));
    EXPECT_TRUE(PixelNear(*frame, 78, 30, kBlack, 0));
  }
}

TEST_F(DrawerFrameTest, APictureSourceRectangleAndOffsetPlaceThePart) {
  Open(120, 120);
  auto picture = MakeRef<TTestPicture>(PatternPicture(64, 64));
  TImageDrawParams params;
  params.filtering = TTextureFiltering::Nearest;
  params.sourceRect = {16, 8, 48, 40};
  // The drawn part's top-left lies at position - offset (in axis units).
  auto frame = Frame([&](TDeviceDrawer& d) { d.DrawImage(*picture, {10, 10, 0}, params, kX, kY, {-5, -7}); });
  ASSERT_TRUE(frame);
  TRef<TPixelImage> expected = PatternPicture(64, 64);
  for (int y = 0; y < 32; y += 5)
    for (int x = 0; x < 32; x += 5)
      EXPECT_TRUE(PixelNear(*frame, 15 + x, 17 + y, expected->GetPixel(16 + x, 8 + y), 1)) << x << "," << y;
  EXPECT_TRUE(PixelNear(*frame, 14, 20, kBlack, 0));
  EXPECT_TRUE(PixelNear(*frame, 47, 20, kBlack, 0));
}

TEST_F(DrawerFrameTest, PictureOpacityAndTint) {
  Open(64, 64);
  auto picture = MakeRef<TTestPicture>(SolidPicture(32, 32, 0xFFFFFFFF));
  TImageDrawParams params;
  // The tint 0x00FF00 over white keeps only green; at alpha 127 over black that gives green 127.
  params.opacity = 50;  // alpha 127
  params.tintColor = 0x00FF00;
  auto frame = Frame([&](TDeviceDrawer& d) { d.DrawImage(*picture, {0, 0, 0}, params, kX, kY, {0, 0}); });
  ASSERT_TRUE(frame);
  EXPECT_TRUE(PixelNear(*frame, 16, 16, PackColor(0, 127, 0, 255), 1));
  params.opacity = 0;
  auto none = Frame([&](TDeviceDrawer& d) { d.DrawImage(*picture, {0, 0, 0}, params, kX, kY, {0, 0}); });
  EXPECT_TRUE(PixelNear(*none, 16, 16, kBlack, 0));
}

TEST(ImageDrawParamsTest, OpacityBecomesATruncatedAlpha) {
  struct Case {
    float opacity;
    int alpha;
  } cases[] = {{100, 255}, {50, 127}, {1, 2}, {0, 0}, {150, 255}, {-5, 0}, {99.9f, 254}};
  for (const Case& c : cases) {
    TImageDrawParams params;
    params.opacity = c.opacity;
    EXPECT_EQ(params.Alpha(), c.alpha) << c.opacity;
  }
}

TEST_F(DrawerFrameTest, FixedSizeCentresTheDrawRectangleWhenItFits) {
  Open(200, 100);
  struct Case {
    TSize size;
    TRect expected;
  } cases[] = {
      {{100, 50}, {50, 25, 150, 75}},
      {{101, 51}, {50, 25, 151, 76}},  // (0 + 200 - 101) / 2 = 49.5 rounds to 50
      {{300, 50}, {0, 0, 200, 100}},   // larger than the clip: unchanged
      {{200, 100}, {0, 0, 200, 100}},
  };
  for (const Case& c : cases) {
    drawer_->SetFixedSize(c.size);
    // An empty frame is enough for the drawer to work out its draw rectangle.
    auto frame = Frame([](TDeviceDrawer&) {});
    EXPECT_EQ(drawer_->DrawRect(), c.expected) << c.size.width << " x " << c.size.height;
  }
}

TEST_F(DrawerFrameTest, NothingIsDrawnWithoutAnOutput) {
  auto drawer = MakeRef<T3DDrawer>();
  EXPECT_FALSE(drawer->IsReady());
  auto item = MakeRef<TLambdaItem>([](TDeviceDrawer& d) { d.FillQuad({0, 0}, {4, 4}, kRed); });
  // With no output DrawItem fails, yet the item is still told once afterwards.
  EXPECT_FALSE(drawer->DrawItem(*item));
  EXPECT_EQ(item->afterDraws, 1);
  EXPECT_FALSE(drawer->Capture());
}

}  // namespace
}  // namespace zol::test

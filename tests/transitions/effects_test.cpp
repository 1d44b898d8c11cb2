// The three-dimensional effects (hour hand, brooms, flip, swap, curling):
// their motion in numbers, and their frames on a headless GL device at the
// progress values whose pictures are known.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/assertion.h"
#include "frame_fixture.h"
#include "transitions/broom_effect.h"
#include "transitions/clock_effect.h"
#include "transitions/ease.h"
#include "transitions/overturn_effect.h"
#include "transitions/roll_effect2.h"
#include "transitions/two_slides_effect.h"

namespace zol::test {
namespace {

constexpr int kW = 240, kH = 160;
constexpr uint32_t kOutgoing = 0xFF283CC8u;

uint32_t Checker(int x, int y) {
  return ((x / 20 + y / 20) % 2) ? PackColor(240, 200, 40, 255) : PackColor(30, 150, 60, 255);
}

class EffectTest : public FrameFixture {
 protected:
  void SetUp() override {
    Open(kW, kH);
    SetIncoming(Picture(Checker));
  }
  int CountNear(const TPixelImage& image, uint32_t colour, int tolerance = 2) {
    int n = 0;
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) n += ChannelDistance(image.GetPixel(x, y), colour) <= tolerance;
    return n;
  }
  // Pixels equal to the captured picture (within TOLERANCE).
  int CountPicture(const TPixelImage& image, int tolerance = 2) {
    int n = 0;
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x)
        n += ChannelDistance(image.GetPixel(x, y), Checker(x, y)) <= tolerance;
    return n;
  }
};

TEST_F(EffectTest, FlipIsEdgeOnAtHalfAndShadedOnTheWay) {
  // Without non-linear speed, half way is a quarter turn: no width at all.
  for (int code : {1, 2, 3, 4, 5, 6, 7, 8}) {
    TOverturnEffect flip(code, false, false, 0.5f);
    flip.Setup({0, 0, kW, kH}, 0, 1000);
    const auto corners = flip.Corners(0.5);
    const bool vertical = code == 1 || code == 2 || code == 5 || code == 6;
    EXPECT_NEAR(vertical ? corners[1].x - corners[0].x : corners[3].y - corners[0].y, 0, 1e-3) << code;
    TRef<TPixelImage> frame = Render(flip, 0.5, kOutgoing);
    EXPECT_EQ(CountNear(*frame, kOutgoing, 1), kW * kH) << "code " << code;
    if (code == 1) SaveFrame(*frame, "flip_1_50");
  }
  EXPECT_EQ(TOverturnEffect::Shade(std::numbers::pi / 2), 100);
  EXPECT_EQ(TOverturnEffect::Shade(0), 255);
  EXPECT_EQ(TOverturnEffect::Shade(std::numbers::pi / 4), 210);

  // A quarter of the way: turned by 45 degrees, darkened to 210 / 255.
  TOverturnEffect flip(1, false, false, 0.5f);
  TRef<TPixelImage> frame = Render(flip, 0.25, kOutgoing);
  SaveFrame(*frame, "flip_1_25");
  const uint32_t centre = Checker(kW / 2 + 5, kH / 2 + 5);
  const uint32_t shaded = PackColor(uint8_t(std::lround(ColorR(centre) * 210 / 255.0)),
                                    uint8_t(std::lround(ColorG(centre) * 210 / 255.0)),
                                    uint8_t(std::lround(ColorB(centre) * 210 / 255.0)), 255);
  EXPECT_LE(ChannelDistance(frame->GetPixel(kW / 2 + 2, kH / 2 + 2), shaded), 3);
  // The turning edges have come in from the sides: the outgoing colour shows there.
  EXPECT_LE(ChannelDistance(frame->GetPixel(2, kH / 2), kOutgoing), 1);
  EXPECT_LE(ChannelDistance(frame->GetPixel(kW - 3, kH / 2), kOutgoing), 1);
}

TEST_F(EffectTest, FlipTimingAndDepthRules) {
  TOverturnEffect eased(2, true, false, 0.5f);
  EXPECT_NEAR(eased.Angle(0.25), std::numbers::pi * 0.125, 1e-12);
  EXPECT_NEAR(eased.Angle(0.75), std::numbers::pi * 0.875, 1e-12);
  TOverturnEffect linear(2, false, false, 0.5f);
  EXPECT_NEAR(linear.Angle(0.25), std::numbers::pi * 0.25, 1e-12);
  // Turning about the nearer edge nothing comes forward; about the centre
  // one edge does.
  for (bool spin : {false, true}) {
    TOverturnEffect flip(1, false, spin, 0.5f);
    flip.Setup({0, 0, kW, kH}, 0, 1000);
    double nearest = 0;
    for (const TPoint3F& c : flip.Corners(0.3)) nearest = std::min(nearest, double(c.z));
    if (spin) {
      EXPECT_LT(nearest, -1);
    } else {
      EXPECT_GE(nearest, 0);
    }
  }
  // Odd and even codes turn opposite ways.
  TOverturnEffect odd(1, false, true, 0.5f), even(2, false, true, 0.5f);
  odd.Setup({0, 0, kW, kH}, 0, 1000);
  even.Setup({0, 0, kW, kH}, 0, 1000);
  EXPECT_NEAR(odd.Corners(0.3)[0].z, -even.Corners(0.3)[0].z, 1e-3);
}

TEST_F(EffectTest, SwapStartsWithTheOutgoingInPlaceAndEndsWithTheIncoming) {
  TTwoSlidesEffect swap(1, 60, 1, 4);
  swap.Setup({0, 0, kW, kH}, 0, 1000);
  const std::array<TPoint3F, 4> place = {{{0, 0, 0}, {kW, 0, 0}, {kW, kH, 0}, {0, kH, 0}}};
  for (int i = 0; i < 4; ++i) {
    const TPoint3F out = swap.Corners(0, false)[size_t(i)], in = swap.Corners(1, true)[size_t(i)];
    for (const TPoint3F& p : {out, in}) {
      EXPECT_NEAR(p.x, place[size_t(i)].x, 1e-3);
      EXPECT_NEAR(p.y, place[size_t(i)].y, 1e-3);
      EXPECT_NEAR(p.z, 0, 1e-3);
    }
  }
  // The first call of a frame moves the picture drawn first: before half
  // way that is the incoming one (the outgoing lies on top), after it the
  // outgoing one.
  EXPECT_TRUE(TTwoSlidesEffect::CallIsIncoming(0, 0.2));
  EXPECT_FALSE(TTwoSlidesEffect::CallIsIncoming(1, 0.2));
  EXPECT_FALSE(TTwoSlidesEffect::CallIsIncoming(0, 0.7));
  EXPECT_TRUE(TTwoSlidesEffect::CallIsIncoming(1, 0.7));

  // At the start the second call of the frame (the outgoing picture) covers
  // everything; the first (incoming) lies far behind and aside.
  swap.SetTime(0);
  TRef<TPixelImage> first = Render(swap, 0, kOutgoing);
  EXPECT_GT(CountNear(*first, kOutgoing, 1), kW * kH / 2);
  SaveFrame(*first, "swap_0_incoming_call");
  swap.SetTime(0);
  Render(swap, 0, kOutgoing);  // call 0
  TRef<TPixelImage> second = [&] {
    // Call 1 of the same frame, without resetting the count.
    EXPECT_TRUE(screen_->BeginScene());
    screen_->ClearAll(kOutgoing, true);
    controller_->SetCapture(capture_.get(), {0, 0});
    swap.DrawWith(*controller_);
    screen_->EndScene(false);
    auto image = MakeRef<TPixelImage>(kW, kH, TPixelFormat::kARGB32);
    EXPECT_TRUE(screen_->Renderer()->GetBackBuffer()->ReadInto(*image));
    return image;
  }();
  SaveFrame(*second, "swap_0_outgoing_call");
  EXPECT_EQ(CountPicture(*second, 1), kW * kH);
  // Half way the first call moves the outgoing picture: off to the right
  // and back, turned to face the middle, so most of it still shows.
  TTwoSlidesEffect mid(1, 60, 1, 4);
  TRef<TPixelImage> half = Render(mid, 0.5, kOutgoing);
  SaveFrame(*half, "swap_50_outgoing_call");
  int left = 0, right = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      (x < kW / 2 ? left : right) += ChannelDistance(half->GetPixel(x, y), kOutgoing) > 1;
  EXPECT_EQ(left, 0);
  EXPECT_GT(right, kW * kH / 8);
}

TEST_F(EffectTest, CurlShowsNothingAtTheStartAndEverythingAtTheEnd) {
  for (int direction : {1, 2, 3, 4}) {
    for (int mode : {TRollEffect2::kStraight, TRollEffect2::kDiagonal}) {
      for (bool pipe : {false, true}) {
        const std::string name =
            "curl_" + std::to_string(mode) + "_" + std::to_string(direction) + (pipe ? "_pipe" : "");
        TRollEffect2 in(mode, direction, pipe, 0, true, 0xC03030, true, 0.125f);
        EXPECT_EQ(CountNear(*Render(in, 0, kOutgoing), kOutgoing, 1), kW * kH) << name;
        EXPECT_EQ(CountPicture(*Render(in, 1, kOutgoing), 1), kW * kH) << name;
        // Reversed, the captured (outgoing) picture starts whole and is rolled away.
        TRollEffect2 away(mode, direction + 4, pipe, 0, true, 0xC03030, true, 0.125f);
        EXPECT_EQ(CountPicture(*Render(away, 0, kOutgoing), 1), kW * kH) << name;
        EXPECT_EQ(CountNear(*Render(away, 1, kOutgoing), kOutgoing, 1), kW * kH) << name;
        TRef<TPixelImage> mid = Render(in, 0.5, kOutgoing);
        SaveFrame(*mid, name + "_50");
        SaveFrame(*Render(away, 0.5, kOutgoing), name + "_reverse_50");
      }
    }
  }
}

TEST_F(EffectTest, CurlHalfWayLaysTheIncomingPictureUpToTheRoller) {
  // From the left, radius 20, a pipe: the axis is half way from where the
  // roll sits off the left edge to where it has left the right one.
  TRollEffect2 curl(TRollEffect2::kStraight, 1, true, 20, false, 0, false, 0.125f);
  TRef<TPixelImage> frame = Render(curl, 0.5, kOutgoing);
  SaveFrame(*frame, "curl_left_pipe_r20_50");
  // Roll-up coordinates run right to left: axis = (-240 + 20) / 2 = -110,
  // so the picture lies flat for x < 110 - 20, the roll (magnified by its
  // nearness) covers about 80 .. 135, the outgoing colour shows beyond.
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < 75; ++x)
      ASSERT_LE(ChannelDistance(frame->GetPixel(x, y), Checker(x, y)), 1) << x << "," << y;
    for (int x = 145; x < kW; ++x)
      ASSERT_LE(ChannelDistance(frame->GetPixel(x, y), kOutgoing), 1) << x << "," << y;
  }
}

TEST_F(EffectTest, ClockHasSweptHalfATurnAtHalfAndTheCounterClockwiseOneIsItsMirror) {
  soft_ = 0.001f * kW;
  TClockEffect clockwise(false, 0.5f, 0.5f);
  TClockEffect counter(true, 0.5f, 0.5f);
  TRef<TPixelImage> cw = Render(clockwise, 0.5, kOutgoing);
  TRef<TPixelImage> ccw = Render(counter, 0.5, kOutgoing);
  SaveFrame(*cw, "clock_cw_50");
  SaveFrame(*ccw, "clock_ccw_50");
  int wrong = 0, unlike = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const double dx = x + 0.5 - kW / 2.0;
      if (std::abs(dx) < 1.5) continue;
      // Clockwise from twelve o'clock, half a turn is the right half.
      const uint32_t want = dx > 0 ? Checker(x, y) : kOutgoing;
      wrong += ChannelDistance(cw->GetPixel(x, y), want) > 2;
      unlike += ChannelDistance(ccw->GetPixel(kW - 1 - x, y),
                                Blend(kOutgoing, Checker(kW - 1 - x, y), dx > 0 ? 1.0 : 0.0)) > 2;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(unlike, 0);
}

TEST_F(EffectTest, BroomsSweepFromNothingToEverything) {
  for (int code = 1; code <= 16; ++code) {
    TBroomEffect broom(code, code % 3 == 0 ? 30.0f : 0.0f);
    soft_ = 20;
    const bool reverse = code > 8;
    TRef<TPixelImage> start = Render(broom, 0, kOutgoing);
    TRef<TPixelImage> end = Render(broom, 0.9999, kOutgoing);
    EXPECT_EQ(reverse ? CountPicture(*start, 1) : CountNear(*start, kOutgoing, 1), kW * kH) << code;
    EXPECT_EQ(reverse ? CountNear(*end, kOutgoing, 2) : CountPicture(*end, 2), kW * kH) << code;
    TRef<TPixelImage> mid = Render(broom, 0.5, kOutgoing);
    SaveFrame(*mid, "broom_" + std::to_string(code) + "_50");
    EXPECT_GT(CountNear(*mid, kOutgoing, 1), kW * kH / 10) << code;
    EXPECT_GT(CountPicture(*mid, 1), kW * kH / 10) << code;
  }
  // The up-left broom pivots at the top-left corner and turns from the top
  // edge to the left one.
  TBroomEffect upLeft(8, 0);
  upLeft.Setup({0, 0, kW, kH}, 0, 1000);
  const TBroom& b = upLeft.Broom();
  EXPECT_FLOAT_EQ(b.Pivot().x, 0);
  EXPECT_FLOAT_EQ(b.Pivot().y, 0);
  EXPECT_NEAR(b.StartAngle(), 0, 1e-9);
  EXPECT_NEAR(b.EndAngle(), std::numbers::pi / 2, 1e-9);
  EXPECT_THROW(TBroomEffect(17, 0), EAssertion);
  EXPECT_THROW(TOverturnEffect(0, false, false, 0.5f), EAssertion);
}

}  // namespace
}  // namespace zol::test

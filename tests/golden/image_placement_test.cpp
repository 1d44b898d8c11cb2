// An image placed by key frames (position, scale, angle and pivot) and one
// turned in space, drawn headless and checked against where the geometry
// puts the picture's parts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "golden/golden_picture.h"
#include "golden/golden_show.h"
#include "model/object_test_support.h"

namespace zol {
namespace {

using test::GoldenSlide;
using test::Key;
using test::Obj;
using test::PixelIs;

constexpr uint32_t kBackground = 0x202020;
constexpr uint32_t kRed = 0xFFE0201C, kGreen = 0xFF1CB040, kBlue = 0xFF2040E0, kYellow = 0xFFF0D020;

// The animated values of the card at one moment.
struct TPlacementValues {
  double posX, posY;        // percent of half the slide
  double scaleX, scaleY;    // percent
  double angle;             // degrees, clockwise on screen
  double centerX, centerY;  // pivot, percent of half the picture
};

// Where the picture point (U, V) (picture pixels) of a W x H picture lands
// on a slide of SLIDEW x SLIDEH drawn 1:1: the picture is fitted into the
// slide, scaled, turned about its pivot, and its pivot put at the position.
TPointF Project(const TPlacementValues& v, double u, double w, double width, double height, double slideW,
                double slideH) {
  const double fit = std::min(slideW / width, slideH / height);
  const double kx = v.scaleX * fit * 0.01, ky = v.scaleY * fit * 0.01;
  const double a = v.angle * M_PI / 180;
  const double originX = -v.centerX * width * 0.005 - width * 0.5;
  const double originY = -v.centerY * height * 0.005 - height * 0.5;
  const double lx = originX + u, ly = originY + w;
  const double pivotX = slideW / 2 + v.posX * slideW * 0.005, pivotY = slideH / 2 + v.posY * slideH * 0.005;
  return {float(pivotX + lx * kx * std::cos(a) - ly * ky * std::sin(a)),
          float(pivotY + lx * kx * std::sin(a) + ly * ky * std::cos(a))};
}

std::string CardKey(int time, const TPlacementValues& v) {
  char items[256];
  std::snprintf(items, sizeof items,
                "Time=%d\nPosition=%g,%g\nScaleX=%g\nScaleY=%g\nAngle=%g\nCenterPos=%g,%g\n", time, v.posX,
                v.posY, v.scaleX, v.scaleY, v.angle, v.centerX, v.centerY);
  return Key(items);
}

TEST(GoldenImage, KeyFramesPlaceTheImageWhereTheGeometrySays) {
  constexpr int kW = 400, kH = 300, kPictureW = 100, kPictureH = 50;
  const TPlacementValues first{0, 0, 50, 50, 0, 0, 0};
  const TPlacementValues last{30, -20, 40, 40, 90, -100, -100};
  test::TGoldenShow show;
  show.AddPicture("card.png", *test::QuadrantPicture(kPictureW, kPictureH, kRed, kGreen, kBlue, kYellow));
  show.SetProject(
      {kW, kH}, "opt_scr_hidercolor=2105376\n", 1, 10000,
      GoldenSlide(1, "bstyle=1\nbcolor=2105376\n",
                  Obj("Image", "Card", "ImageName=card.png\n", CardKey(1000, first) + CardKey(3000, last))));

  struct TMoment {
    double time;
    double fraction;  // between the two key frames
    std::string golden;
  };
  const TMoment moments[] = {
      {0, 0, "image_keyframe_first"},  // before the first key frame: its values
      {2000, 0.5, "image_keyframe_between"},
      {3000, 1, "image_keyframe_last"},
      {6000, 1, ""},  // after the last key frame: its values stay
  };
  for (const TMoment& m : moments) {
    SCOPED_TRACE("at " + std::to_string(m.time) + " ms");
    const double f = m.fraction;
    auto lerp = [f](double a, double b) { return a + (b - a) * f; };
    const TPlacementValues v{lerp(first.posX, last.posX),      lerp(first.posY, last.posY),
                             lerp(first.scaleX, last.scaleX),  lerp(first.scaleY, last.scaleY),
                             lerp(first.angle, last.angle),    lerp(first.centerX, last.centerX),
                             lerp(first.centerY, last.centerY)};
    TRef<TPixelImage> frame = show.FrameAt(m.time);
    ASSERT_TRUE(frame);
    // The middle of each quadrant, and points just outside the picture's sides.
    const struct {
      double u, v;
      uint32_t colour;
    } probes[] = {
        {25, 12.5, kRed},      {75, 12.5, kGreen},    {25, 37.5, kBlue},     {75, 37.5, kYellow},
        {50, -8, kBackground}, {50, 58, kBackground}, {-8, 25, kBackground}, {108, 25, kBackground},
    };
    for (const auto& probe : probes) {
      const TPointF at = Project(v, probe.u, probe.v, kPictureW, kPictureH, kW, kH);
      EXPECT_TRUE(PixelIs(*frame, int(std::floor(at.x)), int(std::floor(at.y)), probe.colour, 10))
          << "picture point (" << probe.u << ", " << probe.v << ")";
    }
    if (!m.golden.empty()) {
      EXPECT_TRUE(test::MatchesGolden(*frame, m.golden));
    }
  }
}

// HideMode: bit 0 hides the back, 2 and above the front. AngleY 180 shows
// the back, mirrored left to right.
TEST(GoldenImage, TurnedImagesAreHiddenByHideMode) {
  struct TCase {
    double angleY;
    int hideMode;
    bool shown;
  };
  const TCase cases[] = {
      {0, 0, true},   {0, 1, true},    {0, 2, false},  {0, 3, false},
      {180, 0, true}, {180, 1, false}, {180, 2, true}, {180, 3, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("AngleY " + std::to_string(c.angleY) + ", HideMode " + std::to_string(c.hideMode));
    test::TGoldenShow show;
    show.AddPicture("card.png", *test::QuadrantPicture(100, 50, kRed, kGreen, kBlue, kYellow));
    char keyItems[96];
    std::snprintf(keyItems, sizeof keyItems, "Time=0\nScaleX=50\nScaleY=50\nAngleY=%g\n", c.angleY);
    show.SetProject(
        {400, 300}, "", 1, 4000,
        GoldenSlide(1, "bstyle=1\nbcolor=2105376\n",
                    Obj("Image", "Card", "ImageName=card.png\nHideMode=" + std::to_string(c.hideMode) + "\n",
                        Key(keyItems))));
    TRef<TPixelImage> frame = show.FrameAt(1000);
    ASSERT_TRUE(frame);
    // The card is 200 x 100 around the centre; its left upper quadrant is
    // red from the front and green from the back.
    if (!c.shown) {
      EXPECT_TRUE(PixelIs(*frame, 150, 125, kBackground));
      EXPECT_TRUE(PixelIs(*frame, 250, 175, kBackground));
    } else if (c.angleY == 0) {
      EXPECT_TRUE(PixelIs(*frame, 150, 125, kRed, 10));
      EXPECT_TRUE(PixelIs(*frame, 250, 175, kYellow, 10));
    } else {
      EXPECT_TRUE(PixelIs(*frame, 150, 125, kGreen, 10));
      EXPECT_TRUE(PixelIs(*frame, 250, 175, kBlue, 10));
    }
  }
}

// A card turned 50 degrees about its vertical axis, seen through the
// slide's camera: the near side is taller than the far one.
TEST(GoldenImage, ACardTurnedInSpaceIsSeenInPerspective) {
  test::TGoldenShow show;
  show.AddPicture("card.png", *test::QuadrantPicture(100, 50, kRed, kGreen, kBlue, kYellow));
  show.SetProject({400, 300}, "", 1, 4000,
                  GoldenSlide(1, "bstyle=1\nbcolor=2105376\n",
                              Obj("Image", "Card", "ImageName=card.png\n",
                                  Key("Time=0\nScaleX=80\nScaleY=80\nAngleY=50\n"))));
  TRef<TPixelImage> frame = show.FrameAt(1000);
  ASSERT_TRUE(frame);
  // Along each vertical edge, count the rows the card covers.
  auto coveredRows = [&](int x) {
    int rows = 0;
    for (int y = 0; y < frame->Height(); ++y)
      rows += !test::ColourNear(frame->GetPixel(x, y), kBackground, 10);
    return rows;
  };
  const int left = coveredRows(150), right = coveredRows(250);
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
  EXPECT_NE(left, right) << "a turned card is no longer a rectangle";
  EXPECT_TRUE(test::MatchesGolden(*frame, "image_turned_in_space"));
}

}  // namespace
}  // namespace zol

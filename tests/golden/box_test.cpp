// Boxes drawn headless: every fill mode with its corner colours, colours
// with alpha, the box opacity and the opacity below which nothing is drawn.
#include <gtest/gtest.h>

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

constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;
constexpr uint32_t kAverage = 0x7F007F;  // per channel (a + b) >> 1

// A 60 x 60 box (Size 60,60 fitted into the 400 x 300 slide is 300 x 300;
// scale 20 makes it 60 x 60) centred at (200 + 2 X, 150 + 1.5 Y).
std::string BoxAt(const std::string& name, double x, double y, const std::string& items,
                  const std::string& keyItems = "") {
  char position[64];
  std::snprintf(position, sizeof position, "Position=%g,%g\nScaleX=20\nScaleY=20\n", x, y);
  return Obj("Box", name, "Size=60,60\nColor1=16711680\nColor2=255\n" + items, Key(position + keyItems));
}

TEST(GoldenBox, FillModesOpacityAndTheThreshold) {
  const std::string boxes =
      BoxAt("Solid", -75, -40, "FillMode=Solid\n") + BoxAt("H", -37.5, -40, "FillMode=HGradient\n") +
      BoxAt("V", 0, -40, "FillMode=VGradient\n") + BoxAt("TLBR", 37.5, -40, "FillMode=TLBRGradient\n") +
      BoxAt("TRBL", 75, -40, "FillMode=TRBLGradient\n") +
      // Row two: colour alpha, box opacity, the opacity threshold, no alpha at all.
      BoxAt("HalfAlpha", -75, 40, "FillMode=Solid\nAlpha1=128\n") +
      BoxAt("HalfOpacity", -37.5, 40, "FillMode=Solid\n", "Opacity=50\n") +
      BoxAt("BelowThreshold", 0, 40, "FillMode=Solid\n", "Opacity=0.001\n") +
      BoxAt("AboveThreshold", 37.5, 40, "FillMode=Solid\n", "Opacity=0.002\n") +
      BoxAt("Invisible", 75, 40, "FillMode=HGradient\nAlpha1=0\nAlpha2=0\n") +
      BoxAt("UnknownFill", 0, 0, "FillMode=Plaid\nColor1=65280\n");
  test::TGoldenShow show;
  show.SetProject({400, 300}, "", 1, 4000, GoldenSlide(1, "bstyle=1\nbcolor=8421504\n", boxes));
  TRef<TPixelImage> frame = show.FrameAt(1000);
  ASSERT_TRUE(frame);

  // Corner probes 6 pixels inside each box: (centre x, centre y).
  struct TCorners {
    int x, y;
    uint32_t topLeft, topRight, bottomRight, bottomLeft;
  };
  const TCorners corners[] = {
      {50, 90, kRed, kRed, kRed, kRed},                    // Solid: colour 1 everywhere
      {125, 90, kRed, kBlue, kBlue, kRed},                 // HGradient: 1 on the left, 2 on the right
      {200, 90, kRed, kRed, kBlue, kBlue},                 // VGradient: 1 at the top, 2 at the bottom
      {275, 90, kRed, kAverage, kBlue, kAverage},          // TLBRGradient
      {350, 90, kAverage, kRed, kAverage, kBlue},          // TRBLGradient
      {200, 150, 0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00},  // an unknown fill mode reads as Solid
  };
  for (const TCorners& c : corners) {
    SCOPED_TRACE("box at " + std::to_string(c.x) + ", " + std::to_string(c.y));
    EXPECT_TRUE(PixelIs(*frame, c.x - 26, c.y - 26, c.topLeft, 24));
    EXPECT_TRUE(PixelIs(*frame, c.x + 25, c.y - 26, c.topRight, 24));
    EXPECT_TRUE(PixelIs(*frame, c.x + 25, c.y + 25, c.bottomRight, 24));
    EXPECT_TRUE(PixelIs(*frame, c.x - 26, c.y + 25, c.bottomLeft, 24));
    // Just outside: the background.
    EXPECT_TRUE(PixelIs(*frame, c.x - 34, c.y, kGrey, 4));
    EXPECT_TRUE(PixelIs(*frame, c.x + 33, c.y, kGrey, 4));
  }
  // Half the alpha of red over grey, and half the opacity, are the same blend.
  EXPECT_TRUE(PixelIs(*frame, 50, 210, 0xBF4040, 4));
  EXPECT_TRUE(PixelIs(*frame, 125, 210, 0xBF4040, 4));
  // Below 0.00196 percent a box is not drawn; at 0.002 it is, with an alpha
  // that rounds to nothing: both leave the background as it was.
  EXPECT_TRUE(PixelIs(*frame, 200, 210, kGrey, 1));
  EXPECT_TRUE(PixelIs(*frame, 275, 210, kGrey, 1));
  EXPECT_TRUE(PixelIs(*frame, 350, 210, kGrey, 1));
  EXPECT_TRUE(test::MatchesGolden(*frame, "boxes_fill_modes"));
}

}  // namespace
}  // namespace zol

// Slide backgrounds drawn headless: a colour, the two gradients, the show's
// own background items, and a picture tiled in a grid centred on the slide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden/golden_picture.h"
#include "golden/golden_show.h"

namespace zol {
namespace {

using test::GoldenSlide;
using test::PixelIs;

struct TProbe {
  int x, y;
  uint32_t colour;
};

TEST(GoldenBackground, ColoursAndGradients) {
  struct TCase {
    std::string name;
    std::string mainItems;
    std::string slideItems;
    std::vector<TProbe> probes;
  };
  // A 320 x 180 slide; the background reaches 2 pixels past its edges, so a
  // gradient's first and last rows lie a little inside its two colours.
  const TCase cases[] = {
      {"background_solid",
       "",
       "bstyle=1\nbcolor=3368652\n",  // 0x3366CC
       {{0, 0, 0x3366CC}, {319, 179, 0x3366CC}, {160, 90, 0x3366CC}}},
      // "bcolorstyle" 1: colour 1 at the top, colour 2 at the bottom.
      {"background_vertical_gradient",
       "",
       "bstyle=3\nbcolorstyle=1\nbcolor1=16711680\nbcolor2=255\n",
       {{160, 2, 0xFA0005}, {5, 177, 0x0500FA}, {300, 90, 0x800080}}},
      // "bcolorstyle" 2: colour 1 on the left, colour 2 on the right.
      {"background_horizontal_gradient",
       "",
       "bstyle=3\nbcolorstyle=2\nbcolor1=65280\nbcolor2=16776960\n",
       {{2, 90, 0x03FF00}, {317, 10, 0xFCFF00}, {160, 170, 0x80FF00}}},
      // A slide without its own "bstyle" takes the show's "opt_" items.
      {"background_from_show",
       "opt_bstyle=1\nopt_bcolor=10027161\n",
       "bcolor=255\n",  // 0x990099
       {{0, 0, 0x990099}, {160, 90, 0x990099}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TGoldenShow show;
    show.SetProject({320, 180}, c.mainItems, 1, 4000, GoldenSlide(1, c.slideItems));
    TRef<TPixelImage> frame = show.FrameAt(2000);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Width(), 320);
    EXPECT_EQ(frame->Height(), 180);
    for (const TProbe& probe : c.probes) EXPECT_TRUE(PixelIs(*frame, probe.x, probe.y, probe.colour, 8));
    EXPECT_TRUE(test::MatchesGolden(*frame, c.name));
  }
}

// A 1000 x 1000 picture at size 50 on a 1920 x 1080 slide: the slide is
// wider than the picture, so a tile is half the slide's height, 540 x 540,
// and the grid runs two tiles left and right of the centre tile and one
// above and below it (5 x 3), centred on the slide.
TEST(GoldenBackground, PictureTilesCentredOnTheSlide) {
  constexpr uint32_t kFill = 0xFF2E7D5B, kEdge = 0xFFF5D142;
  test::TGoldenShow show;
  show.AddPicture("tile.png", *test::FramedPicture(1000, 1000, kFill, kEdge, 20));
  show.SetProject({1920, 1080}, "", 1, 4000, GoldenSlide(1, "bstyle=2\nbfn=tile.png\nbsize=50\n"));
  TRef<TPixelImage> frame = show.FrameAt(1000);
  ASSERT_TRUE(frame);

  // Tile edges (20 picture pixels = 10.8 frame pixels) at the centre tile's
  // x = 690 and 1230, y = 270 and 810, and every 540 pixels from there.
  const int columnEdges[] = {150, 690, 1230, 1770};
  const int rowEdges[] = {270, 810};
  for (int x : columnEdges) {
    EXPECT_TRUE(PixelIs(*frame, x - 4, 540, kEdge)) << "left of column edge " << x;
    EXPECT_TRUE(PixelIs(*frame, x + 4, 540, kEdge)) << "right of column edge " << x;
    EXPECT_TRUE(PixelIs(*frame, x - 20, 540, kFill)) << "inside, left of " << x;
    EXPECT_TRUE(PixelIs(*frame, x + 20, 540, kFill)) << "inside, right of " << x;
  }
  for (int y : rowEdges) {
    EXPECT_TRUE(PixelIs(*frame, 960, y - 4, kEdge)) << "above row edge " << y;
    EXPECT_TRUE(PixelIs(*frame, 960, y + 4, kEdge)) << "below row edge " << y;
    EXPECT_TRUE(PixelIs(*frame, 960, y - 20, kFill)) << "inside, above " << y;
    EXPECT_TRUE(PixelIs(*frame, 960, y + 20, kFill)) << "inside, below " << y;
  }
  // The outer tiles reach past the slide: the frame's corners are inside tiles.
  EXPECT_TRUE(PixelIs(*frame, 0, 0, kFill));
  EXPECT_TRUE(PixelIs(*frame, 1919, 1079, kFill));
  EXPECT_TRUE(test::MatchesGolden(*frame, "background_tiles_5x3"));
}

}  // namespace
}  // namespace zol

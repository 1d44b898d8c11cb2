// Slide backgrounds on the drawer: a colour over the slide's rectangle
// widened by two pixels, gradients as boxes, pictures as centred tiles (with
// the halved texture they need), the two-picture cache, capture passes
// without background, and the slide's device preparation.
#include <gtest/gtest.h>

#include <string>

#include "model/objects/slide_background_tiling.h"
#include "object_test_support.h"
#include "picture_test_support.h"
#include "slide_test_support.h"

namespace zol {
namespace {

using test::Obj;
using test::ParseText;
using test::PngOf;
using test::TPictureRig;
using test::TSceneRecorder;
using test::TSlideRig;

// A slide of a 1000 x 800 show with background items ITEMS, shown at SCALE percent.
TRef<TSceneRecorder> DrawBackground(const std::string& items, float scale = 100) {
  TSlideRig rig("");
  // The rig has no objects; the project holds only a [Slide1] section with the background keys,
  // which ReadAt reads.
  TRef<TIniFile> project = ParseText("[Slide1]\n" + items);
  rig.slide->ReadAt({nullptr, project->Section("Slide1"), nullptr}, {0, 10000, 0, 0});
  rig.slide->SetOutputScale(scale, scale);
  rig.At(0);
  auto drawer = MakeRef<TSceneRecorder>();
  drawer->DrawItem(*rig.slide);
  return drawer;
}

TEST(SlideBackground, SolidColourFillsTheWidenedSlide) {
  struct TCase {
    std::string items;
    float scale;
    TPointF p1;
    TPointF p2;
    uint32_t colour;
  };
  // At 100% the 1000 x 800 slide widened by 2 pixels on each side spans -2..1002 by -2..802. At
  // 50% it shrinks about its centre to 250..750 by 200..600, and the 2 pixels stay unscaled,
  // giving 248..752 by 198..602. Colours are read as 0xRRGGBB and drawn opaque, so no keys at all
  // give opaque black.
  const TCase cases[] = {
      {"", 100, {-2, -2}, {1002, 802}, 0xFF000000},
      {"bstyle=1\nbcolor=16711680\n", 100, {-2, -2}, {1002, 802}, 0xFFFF0000},
      {"bstyle=1\nbcolor=255\n", 50, {248, 198}, {752, 602}, 0xFF0000FF},
      // An unknown gradient keeps its first colour, solid.
      {"bstyle=3\nbcolorstyle=9\nbcolor1=65280\nbcolor2=255\n", 100, {-2, -2}, {1002, 802}, 0xFF00FF00},
  };
  for (const TCase& c : cases) {
    const TRef<TSceneRecorder> drawer = DrawBackground(c.items, c.scale);
    // order records each draw call as a letter, and Q is the single fill.
    EXPECT_EQ(drawer->order, "Q") << c.items;
    ASSERT_EQ(drawer->fills.size(), 1u) << c.items;
    EXPECT_EQ(drawer->fills[0].p1, c.p1) << c.items;
    EXPECT_EQ(drawer->fills[0].p2, c.p2) << c.items;
    EXPECT_EQ(drawer->fills[0].colour, c.colour) << c.items;
  }
}

TEST(SlideBackground, GradientsAreBoxesWithTheDrawersGradientCodes) {
  struct TCase {
    std::string items;
    int code;
  };
  // bcolorstyle 2 and 1 map to the drawer's gradient codes 6 and 5.
  const TCase cases[] = {
      {"bstyle=3\nbcolorstyle=2\nbcolor1=16711680\nbcolor2=255\n", 6},  // left to right
      {"bstyle=3\nbcolorstyle=1\nbcolor1=16711680\nbcolor2=255\n", 5},  // top to bottom
  };
  for (const TCase& c : cases) {
    const TRef<TSceneRecorder> drawer = DrawBackground(c.items);
    EXPECT_EQ(drawer->order, "B") << c.items;
    ASSERT_EQ(drawer->boxes.size(), 1u);
    const test::TBoxCall& box = drawer->boxes[0];
    EXPECT_EQ(int(box.params.fill), c.code) << c.items;
    EXPECT_EQ(box.params.color1, 0xFFFF0000u);
    EXPECT_EQ(box.params.color2, 0xFF0000FFu);
    // The box covers the same widened extent as a solid fill: 1004 x 804 from -2, -2, with unit
    // axes.
    test::ExpectNear3(box.TopLeft(), {-2, -2, 0});
    test::ExpectNear3(box.xAxis, {1, 0, 0});
    test::ExpectNear3(box.yAxis, {0, 1, 0});
    EXPECT_FLOAT_EQ(box.params.width, 1004);
    EXPECT_FLOAT_EQ(box.params.height, 804);
    EXPECT_FLOAT_EQ(box.params.opacity, 100);
  }
}

// A 1920 x 1080 slide whose section holds BACKGROUND, over a package
// holding PICTURES.
struct TWideSlide {
  TPictureRig rig;
  TRef<TIniFile> project;

  TWideSlide(const std::vector<std::pair<std::string, std::string>>& pictures, const std::string& background)
      : rig(pictures) {
    // The camera and the camera centre sit over the middle of the 1920 x 1080 design.
    rig.camera = {960, 540, -1080};
    rig.slide->SetDesignSize({1920, 1080});
    rig.slide->SetCameraCentre({960, 540});
    project = ParseText("[Slide1]\n" + background);
    rig.slide->ReadAt({nullptr, project->Section("Slide1"), nullptr}, {0, 10000, 0, 0});
    rig.At(0);
  }
  TRef<TSceneRecorder> Draw() {
    auto drawer = MakeRef<TSceneRecorder>();
    drawer->DrawItem(*rig.slide);
    return drawer;
  }
};

TEST(SlideBackground, PictureTilesACentredGrid) {
  InstallImageLoaders();
  // The square picture fitted to the slide is 1080 tall, and bsize=50 halves it, so each tile is
  // 540 x 540.
  TWideSlide wide({{"bg.png", PngOf(1000, 1000)}}, "bstyle=2\nbfn=bg.png\nbsize=50\n");
  const TRef<TSceneRecorder> drawer = wide.Draw();
  ASSERT_EQ(drawer->images.size(), 15u) << "5 columns of 3 rows";
  EXPECT_EQ(drawer->order, std::string(15, 'I'));
  // The centre tile, 690..1230 by 270..810, sits on the slide's centre at 960, 540. Two more
  // columns on each side and one row above and below cover the slide. Tiles come row by row, so i
  // % 5 is the column and i / 5 the row.
  const float lefts[] = {-390, 150, 690, 1230, 1770};
  const float tops[] = {-270, 270, 810};
  for (size_t i = 0; i < drawer->images.size(); ++i) {
    const test::TTileCall& tile = drawer->images[i];
    test::ExpectNear3(tile.position, {lefts[i % 5], tops[i / 5], 0});
    // One picture pixel is 0.54 canvas pixels: 540 x 540 tiles.
    test::ExpectNear3(tile.xAxis, {0.54f, 0, 0}, 1e-6);
    test::ExpectNear3(tile.yAxis, {0, 0.54f, 0}, 1e-6);
    EXPECT_EQ(tile.viewOffset, (TPointF{0, 0}));
    EXPECT_EQ(tile.params.level, 0);
    EXPECT_FLOAT_EQ(tile.params.opacity, 100);
    EXPECT_EQ(tile.image, drawer->images[0].image) << "one picture for every tile";
  }
  EXPECT_EQ(drawer->images[0].image->PictureWidth(), 1000);
  // The cache key holds the size and the picture's file name.
  EXPECT_EQ(static_cast<TSlideBackgroundPicture*>(drawer->images[0].image)->Key(), "SlideBg: 50:bg.png");
}

TEST(SlideBackground, TilingTable) {
  struct TCase {
    double slideWidth, slideHeight;
    int pictureWidth, pictureHeight;
    double size;
    double tileWidth, tileHeight;
    int level, columns, rows;
  };
  // The tile is the picture fitted inside the slide, then scaled by size percent. Columns and rows
  // count the tiles on each side of the centre one and fit half the slide over the tile, rounded
  // up: 960 / 540 gives 2 and 540 / 540 gives 1. level counts how often the picture is halved
  // while it is at least twice the tile.
  const TCase cases[] = {
      {1920, 1080, 1000, 1000, 50, 540, 540, 0, 2, 1},
      {1920, 1080, 1000, 1000, 100, 1080, 1080, 0, 1, 1},
      {1920, 1080, 4000, 4000, 50, 540, 540, 2, 2, 1},  // 4000 -> 2000 -> 1000 (less than twice 540)
      {1920, 1080, 4001, 4001, 50, 540, 540, 2, 2, 1},  // halving rounds up: 2001, 1001
      {1000, 800, 100, 50, 100, 1000, 500, 0, 1, 1},    // a narrower slide: the width decides
      {1000, 1000, 100, 100, 100, 1000, 1000, 0, 1, 1},
      {1000, 1000, 2000, 100, 100, 1000, 50, 1, 1, 10},  // twice the tile just fits: halved
  };
  for (const TCase& c : cases) {
    const std::optional<TBackgroundTiling> tiling =
        BackgroundTiling(c.slideWidth, c.slideHeight, c.pictureWidth, c.pictureHeight, c.size);
    ASSERT_TRUE(tiling);
    EXPECT_NEAR(tiling->tileWidth, c.tileWidth, 1e-9) << c.pictureWidth << " " << c.size;
    EXPECT_NEAR(tiling->tileHeight, c.tileHeight, 1e-9) << c.pictureWidth << " " << c.size;
    EXPECT_EQ(tiling->level, c.level) << c.pictureWidth << " " << c.size;
    EXPECT_EQ(tiling->columns, c.columns) << c.pictureWidth << " " << c.size;
    EXPECT_EQ(tiling->rows, c.rows) << c.pictureWidth << " " << c.size;
  }
}

TEST(SlideBackground, TilingRefusesNothingToTileAndBoundsTheGrid) {
  // A zero or negative slide, picture or size, or a NaN, gives no tiling.
  EXPECT_FALSE(BackgroundTiling(0, 1080, 100, 100, 50));
  EXPECT_FALSE(BackgroundTiling(1920, 1080, 0, 100, 50));
  EXPECT_FALSE(BackgroundTiling(1920, 1080, 100, 100, 0));
  EXPECT_FALSE(BackgroundTiling(1920, 1080, 100, 100, -5));
  EXPECT_FALSE(BackgroundTiling(1920, std::nan(""), 100, 100, 50));
  const std::optional<TBackgroundTiling> tiny = BackgroundTiling(1920, 1080, 100, 100, 0.0001);
  ASSERT_TRUE(tiny);
  // A tiny size would need a huge grid; the tile count is capped at kMaxBackgroundTiles, yet the
  // capped grid must still cover the slide.
  EXPECT_LE((2 * tiny->columns + 1) * (2 * tiny->rows + 1), kMaxBackgroundTiles);
  // Still covers the slide.
  EXPECT_GE((2 * tiny->columns + 1) * tiny->tileWidth, 1920);
  EXPECT_GE((2 * tiny->rows + 1) * tiny->tileHeight, 1080);
}

TEST(SlideBackground, TwoPicturesAreCachedTheOldestGoes) {
  InstallImageLoaders();
  // Three pictures go through a two-entry cache; each SetBackgroundPicture changes the picture
  // drawn next.
  TWideSlide wide({{"a.png", PngOf(40, 40)}, {"b.png", PngOf(20, 20)}, {"c.png", PngOf(10, 10)}},
                  "bstyle=2\nbfn=a.png\nbsize=50\n");
  TZolSlide& slide = *wide.rig.slide;
  auto pictureDrawn = [&wide] {
    const TRef<TSceneRecorder> drawer = wide.Draw();
    // Returns the picture behind the first tile, or null when no tile was drawn.
    return drawer->images.empty() ? nullptr : static_cast<TSlideBackgroundPicture*>(drawer->images[0].image);
  };
  TSlideBackgroundPicture* a = pictureDrawn();
  ASSERT_TRUE(a);
  EXPECT_EQ(slide.BackgroundPictures().Count(), 1u);
  slide.SetBackgroundPicture("b.png");
  TSlideBackgroundPicture* b = pictureDrawn();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->PictureWidth(), 20);
  EXPECT_EQ(slide.BackgroundPictures().Count(), 2u);
  slide.SetBackgroundPicture("a.png");
  // Drawing a.png again returns the same cached object rather than loading it anew.
  EXPECT_EQ(pictureDrawn(), a) << "still cached";
  slide.SetBackgroundPicture("c.png");
  EXPECT_EQ(pictureDrawn()->PictureWidth(), 10);
  // Loading c.png keeps the count at two, so one older entry was dropped.
  EXPECT_EQ(slide.BackgroundPictures().Count(), 2u);
  slide.SetBackgroundSize(25);
  EXPECT_EQ(pictureDrawn()->Key(), "SlideBg: 25:c.png") << "the size is part of the key";
}

TEST(SlideBackground, CapturePassesWithoutBackgroundDrawOnlyObjects) {
  struct TCase {
    bool capture;
    bool withoutBackground;
    bool boundary;
    std::string order;
  };
  // Q is the background fill and each B is one of the boxes A, Mark and C. The background is left
  // out only when the drawer is capturing and the slide asks for it. Only in that pass does the
  // boundary also skip Mark and everything before it.
  const TCase cases[] = {
      {false, false, false, "QBBB"}, {false, true, true, "QBBB"},  // only a capture pass leaves it out
      {true, false, false, "QBBB"},  {true, true, false, "BBB"},
      {true, true, true, "B"},  // only the children after the boundary
  };
  for (const TCase& c : cases) {
    TSlideRig rig(Obj("Box", "A", "Size=10,10\n") + Obj("Box", "Mark", "Size=10,10\n") +
                  Obj("Box", "C", "Size=10,10\n"));
    rig.slide->SetCaptureWithoutBackground(c.withoutBackground);
    if (c.boundary) rig.slide->SetCaptureBoundary(&rig.Object("Mark"));
    rig.At(0);
    auto drawer = MakeRef<TSceneRecorder>();
    drawer->capture = c.capture;
    drawer->DrawItem(*rig.slide);
    EXPECT_EQ(drawer->order, c.order) << c.capture << c.withoutBackground << c.boundary;
  }
}

TEST(SlideBackground, AfterDrawRunsBetweenBackgroundAndObjects) {
  TSlideRig rig(Obj("Box", "A", "Size=10,10\n"));
  auto drawer = MakeRef<TSceneRecorder>();
  // The callback must receive the drawer that draws the slide, and it marks its turn in the order.
  rig.slide->SetAfterDraw([&drawer](TDeviceDrawer& d) {
    EXPECT_EQ(&d, drawer.get());
    drawer->order += "*";
  });
  rig.At(0);
  drawer->DrawItem(*rig.slide);
  // The callback runs after the background fill and before the box.
  EXPECT_EQ(drawer->order, "Q*B");
}

TEST(SlideBackground, DevicePreparationOncePerDrawerAndRelease) {
  InstallImageLoaders();
  // The 4000 x 4000 picture at bsize 50 is drawn at level 2, as in the tiling table.
  TWideSlide wide({{"bg.png", PngOf(4000, 4000)}}, "bstyle=2\nbfn=bg.png\nbsize=50\n");
  TZolSlide& slide = *wide.rig.slide;
  auto drawer = MakeRef<TSceneRecorder>();
  slide.PrepareDevice(*drawer);
  ASSERT_EQ(drawer->prepared.size(), 1u);
  // Each prepared entry is a pair whose first member is what ReleaseDevice later hands back.
  EXPECT_EQ(drawer->prepared[0].second, 2) << "the level the tiles are drawn at";
  slide.PrepareDevice(*drawer);
  // A second call on the same drawer prepares nothing new.
  EXPECT_EQ(drawer->prepared.size(), 1u) << "once per drawer";
  auto other = MakeRef<TSceneRecorder>();
  slide.PrepareDevice(*other);
  EXPECT_EQ(other->prepared.size(), 1u);
  slide.ReleaseDevice(*other);
  ASSERT_EQ(other->released.size(), 1u);
  EXPECT_EQ(other->released[0], other->prepared[0].first);
  // After a release, the same drawer is prepared again.
  slide.PrepareDevice(*other);
  EXPECT_EQ(other->prepared.size(), 2u) << "prepared again after a release";
}

}  // namespace
}  // namespace zol

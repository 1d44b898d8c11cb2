// Object effects drawn headless: an ease-in modifier moving a dot along its
// curve, colour filters and the blend of two key frames' filters, a text
// whose macros show its slide's values, and golden pictures of shadows,
// masks and themed button faces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/filter_chain.h"
#include "effects/object_effects.h"
#include "foundation/ini_file.h"
#include "golden/golden_picture.h"
#include "golden/golden_show.h"
#include "model/object_test_support.h"
#include "support/ease_curve.h"

namespace zol {
namespace {

using test::GoldenSlide;
using test::Key;
using test::Obj;
using test::PixelIs;

// Draws one-slide and three-slide shows without a display and checks the frames three ways. The
// first way is geometry: where the dot sits along its eased path. The second is arithmetic: each
// on-screen patch is compared with the colour the baked filter chain gives for it. The third is
// golden pictures for shadows, masks and button faces. Each test builds a fresh TGoldenShow, adds
// pictures made in memory, sets the project text from GoldenSlide/Obj/Key pieces and renders the
// frame at a chosen time. The fixture installs the object effects before every test, so each show
// already knows the effect objects it uses.
constexpr int kW = 400, kH = 300;
constexpr uint32_t kRed = 0xFFE0201C;

// InstallObjectEffects runs before each test, so no test relies on another having set the effects
// up.
class GoldenObjectEffects : public ::testing::Test {
 protected:
  void SetUp() override { InstallObjectEffects(); }
};

// Makes a picture of one colour, used as a dot, a main picture or a theme part of the wrong size.
TRef<TPixelImage> Solid(int w, int h, uint32_t argb) {
  auto picture = MakeRef<TPixelImage>(w, h, TPixelFormat::kARGB32);
  picture->Fill(argb);
  return picture;
}

// Packs opaque ARGB with alpha 0xFF, so Rgb(255, 0, 0) is 0xFFFF0000.
uint32_t Rgb(int r, int g, int b) {
  return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// Shift 16 gives red, 8 gives green and 0 gives blue.
int Channel(uint32_t argb, int shift) {
  return int(argb >> shift) & 0xFF;
}

// The mean x of the reddish pixels of row Y.
double RedCentre(const TPixelImage& frame, int y) {
  // Each matching pixel counts at its centre, x + 0.5, so a dot covering columns 190 to 209
  // averages to 200.0. With no match the result is -1, far from any expected centre, so
  // EXPECT_NEAR fails instead of dividing by zero.
  double sum = 0;
  int count = 0;
  for (int x = 0; x < frame.Width(); ++x) {
    const uint32_t p = frame.GetPixel(x, y);
    if (Channel(p, 16) > 150 && Channel(p, 8) < 90) {
      sum += x + 0.5;
      ++count;
    }
  }
  return count ? sum / count : -1;
}

TEST_F(GoldenObjectEffects, AnEaseInModifierMovesTheDotAlongItsCurve) {
  test::TGoldenShow show;
  show.AddPicture("dot.png", *Solid(20, 20, kRed));
  // The modifier is placed in the first key only and drives Pos.T through the spline between the
  // two keys.
  const std::string mod = "object :Mod\ndst=Pos.T\nfn=QSplineGraph(T,0.42,0,1,1)\nend\n";
  show.SetProject({kW, kH}, "", 1, 10000,
                  GoldenSlide(1, "bstyle=1\nbcolor=2105376\n",
                              Obj("Image", "Dot", "ImageName=dot.png\nShadowEnable=0\n",
                                  Key("Time=1000\nPosition=-80,0\nScaleX=5\nScaleY=5\n" + mod) +
                                      Key("Time=2000\nPosition=80,0\nScaleX=5\nScaleY=5\n"))));
  // The frame times are 1250, 1500 and 1750, all strictly between the keys at 1000 and 2000.
  for (double f : {0.25, 0.5, 0.75}) {
    TRef<TPixelImage> frame = show.FrameAt(1000 + 1000 * f);
    ASSERT_TRUE(frame);
    // The test takes one position unit as two pixels around the frame's middle column of 200. At f
    // = 0.5, linear is 200 + 2 * (-80 + 80) = 200, and eased moves off it by twice 160 times the
    // gap between the curve value and 0.5.
    const double eased = kW / 2.0 + 2 * (-80 + 160 * test::ExactEaseCurve(f, 0.42, 0, 1, 1));
    const double linear = kW / 2.0 + 2 * (-80 + 160 * f);
    const double centre = RedCentre(*frame, kH / 2);
    EXPECT_NEAR(centre, eased, 1.0) << "at " << f;
    // The second check proves the modifier took effect. A dot moving linearly could match the
    // eased centre only by coincidence, so the centre must also be more than 10 pixels from the
    // linear one.
    EXPECT_GT(std::fabs(centre - linear), 10) << "at " << f;
  }
}

// Eight patches on the colour cube's nodes, 50 x 50 each when drawn.
const uint32_t kPatches[] = {Rgb(255, 0, 0),    Rgb(0, 255, 0),    Rgb(0, 0, 255),     Rgb(66, 132, 198),
                             Rgb(198, 66, 132), Rgb(255, 255, 255), Rgb(132, 132, 132), Rgb(0, 0, 0)};

// Builds an 80 x 10 strip of eight 10-pixel patches in kPatches order. Across the 400-wide frame
// each one is drawn 50 pixels wide.
TRef<TPixelImage> Patches() {
  auto picture = MakeRef<TPixelImage>(80, 10, TPixelFormat::kARGB32);
  for (int i = 0; i < 8; ++i) picture->FillRect({i * 10, 0, i * 10 + 10, 10}, kPatches[i]);
  return picture;
}

// FILTERS (the text of "Filter" objects) as the chain the player bakes.
TRef<TFilterChain> ChainOf(const std::string& filters) {
  // The parsed files are kept for the rest of the run, so the objects read from them stay alive
  // after this call returns. Each call adds one more file.
  static std::vector<TRef<TIniFile>> keep;
  // The filters are wrapped in a KeyPoint object inside section S, and the loop walks that
  // object's children in order.
  keep.push_back(test::ParseText("[S]\nobject :KeyPoint\n" + filters + "end\n"));
  std::vector<TRef<TIniObject>> objects;
  for (TIniObject* o = keep.back()->Section("S")->FirstObject()->FirstObject(); o; o = o->NextObject())
    objects.emplace_back(o);
  return TFilterChain::Read(objects, nullptr);
}

// Draws the patch strip as object P with the given keys and no shadow, then renders one frame at
// TIME.
TRef<TPixelImage> PatchFrame(const std::string& keys, double time) {
  test::TGoldenShow show;
  show.AddPicture("patches.png", *Patches());
  show.SetProject({kW, kH}, "", 1, 10000,
                  GoldenSlide(1, "bstyle=1\nbcolor=2105376\n",
                              Obj("Image", "P", "ImageName=patches.png\nShadowEnable=0\n", keys)));
  return show.FrameAt(time);
}

TEST_F(GoldenObjectEffects, EachColourFilterGradesThePictureByItsFormula) {
  const std::string filters[] = {
      "object Levels:Filter\nMin=30\nMed=20\nMax=220\nend\n",
      "object BrightContrast:Filter\nBright=40\nContrast=30\nend\n",
      "object HSL:Filter\nHue=90\nSaturation=-30\nLightness=10\nend\n",
      "object Colorization:Filter\nColor=10170979\nAmount=80\nend\n",
      "object Colorisation2:Filter\nColor=#C08040\nend\n",
      "object Colorisation3:Filter\nColor=200,100,160\nAmount=60\nend\n",
      "object Invert:Filter\nend\n",
  };
  // Each filter alone is both drawn by the player and baked by ChainOf. The two must agree on
  // every patch.
  for (const std::string& filter : filters) {
    SCOPED_TRACE(filter);
    // The single key sits at time 0, so the frame at 500 shows that key's filter unblended.
    TRef<TPixelImage> frame = PatchFrame(Key("Time=0\n" + filter), 500);
    ASSERT_TRUE(frame);
    const TRef<TFilterChain> chain = ChainOf(filter);
    for (int i = 0; i < 8; ++i) {
      const uint32_t want = chain->ApplyPixel(kPatches[i]);
      // Patches sit on the cube's nodes, so the table gives the formula's
      // value; the tolerance covers the device's rounding.
      EXPECT_TRUE(PixelIs(*frame, 25 + 50 * i, kH / 2, want, 3)) << "patch " << i;
    }
  }
}

TEST_F(GoldenObjectEffects, TwoKeyFramesFiltersBlendAtTheMidpoint) {
  const std::string invert = "object Invert:Filter\nend\n";
  const std::string bright = "object BrightContrast:Filter\nBright=50\nend\n";
  // Frame 1500 lies halfway between the keys at 1000 and 2000, so each channel is expected to be
  // the mean of the two filters' outputs.
  TRef<TPixelImage> frame = PatchFrame(Key("Time=1000\n" + invert) + Key("Time=2000\n" + bright), 1500);
  ASSERT_TRUE(frame);
  const TRef<TFilterChain> a = ChainOf(invert), b = ChainOf(bright);
  for (int i = 0; i < 8; ++i) {
    const uint32_t x = a->ApplyPixel(kPatches[i]), y = b->ApplyPixel(kPatches[i]);
    // Integer division truncates each mean, so channels of 255 and 0 give 127. The tolerance of 3
    // absorbs rounding the other way.
    const uint32_t mid = Rgb((Channel(x, 16) + Channel(y, 16)) / 2, (Channel(x, 8) + Channel(y, 8)) / 2,
                             (Channel(x, 0) + Channel(y, 0)) / 2);
    EXPECT_TRUE(PixelIs(*frame, 25 + 50 * i, kH / 2, mid, 3)) << "patch " << i;
  }
}

// Slide 2 of 3 with a main picture "beach.png" and a caption TEXT.
TRef<TPixelImage> CaptionFrame(const std::string& text) {
  test::TGoldenShow show;
  // The caption appears only on slide 2, next to the picture beach.png.
  show.AddPicture("beach.png", *Solid(40, 30, 0xFF3080C0));
  const std::string caption = Obj("Text", "Caption",
                                  "Text=" + text + "\nTextColor=16777215\nShadowEnable=0\n",
                                  Key("Time=0\nScaleX=10\nScaleY=10\n"));
  const std::string picture =
      Obj("Image", "Beach", "ImageName=beach.png\nImageIndex=0\nShadowEnable=0\n",
          Key("Time=0\nPosition=-80,-80\nScaleX=10\nScaleY=10\n"));
  std::string slides;
  for (int i = 1; i <= 3; ++i)
    slides += GoldenSlide(i, "bstyle=1\nbcolor=2105376\n", i == 2 ? caption + picture : "");
  show.SetProject({kW, kH}, "", 3, 3000, slides);
  // Time 4500 is taken as a moment inside slide 2, the only slide carrying the caption.
  return show.FrameAt(4500);
}

// Counts pixels whose colours differ by more than 8. B is read at A's coordinates, so it must be
// at least as large as A.
int DifferentPixels(const TPixelImage& a, const TPixelImage& b) {
  int count = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (!test::ColourNear(a.GetPixel(x, y), b.GetPixel(x, y), 8)) ++count;
  return count;
}

TEST_F(GoldenObjectEffects, MacrosShowTheirSlidesValues) {
  // The macro text must draw exactly like the literal "Slide 2 of 3: beach". That requires
  // SlideIndex to give 2, SlidesCount to give 3 and MainImg.FileName to give the picture's name
  // without ".png".
  TRef<TPixelImage> macro = CaptionFrame("Slide <%SlideIndex%> of <%SlidesCount%>: <%MainImg.FileName%>");
  TRef<TPixelImage> literal = CaptionFrame("Slide 2 of 3: beach");
  // This differs from the literal only in one digit. It shows that a zero difference count above
  // could not come from both texts being unreadable.
  TRef<TPixelImage> other = CaptionFrame("Slide 1 of 3: beach");
  ASSERT_TRUE(macro && literal && other);
  EXPECT_EQ(DifferentPixels(*macro, *literal), 0);
  EXPECT_GT(DifferentPixels(*literal, *other), 20);  // the text is drawn large enough to tell
}

// Golden pictures, reviewed by eye when they were made.
TEST_F(GoldenObjectEffects, ShadowsOfATextAndAnImage) {
  test::TGoldenShow show;
  show.AddPicture("card.png", *test::QuadrantPicture(120, 80, 0xFFE0201C, 0xFF1CB040, 0xFF2040E0, 0xFFF0D020));
  show.SetProject(
      {kW, kH}, "", 1, 10000,
      GoldenSlide(1, "bstyle=1\nbcolor=13691088\n",  // 0xD0E8D0: a light background shows the shadows
                  Obj("Text", "Title", "Text=Shadow\nTextColor=3158160\n",  // ShadowEnable defaults to on
                      Key("Time=0\nPosition=0,-60\nScaleX=20\nScaleY=20\n")) +
                      Obj("Image", "Card",
                          "ImageName=card.png\nShadowEnable=1\nShadowSize=20\nShadowDistance=4\n"
                          "ShadowOpacity=80\nShadowColor=0\n",
                          Key("Time=0\nPosition=0,35\nScaleX=45\nScaleY=45\n"))));
  // Every object has only a key at time 0, so the frame at 500 is a still of the slide.
  TRef<TPixelImage> frame = show.FrameAt(500);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(test::MatchesGolden(*frame, "effects_text_and_image_shadows"));
}

TEST_F(GoldenObjectEffects, BoxShadowsFollowTheirFillsAlphas) {
  // Builds a Box object scaled evenly at (x, y). All boxes share a size, two colours and shadow
  // settings, and ITEMS adds or overrides the fill mode.
  auto box = [](const std::string& name, double x, double y, double scale, const std::string& items) {
    char key[96];
    // The key text of %g values fits the 96-byte buffer for the small positions and scales used
    // here.
    std::snprintf(key, sizeof key, "Time=0\nPosition=%g,%g\nScaleX=%g\nScaleY=%g\n", x, y, scale, scale);
    return Obj("Box", name,
               "Size=80,50\nColor1=3162240\nColor2=15765568\nShadowEnable=1\nShadowSize=25\n"
               "ShadowDistance=6\nShadowOpacity=90\n" + items,
               Key(key));
  };
  test::TGoldenShow show;
  show.SetProject({kW, kH}, "", 1, 10000,
                  GoldenSlide(1, "bstyle=1\nbcolor=15263976\n",  // 0xE8E8E8
                              box("Solid", -55, -45, 20, "FillMode=Solid\n") +
                                  box("Fading", 40, -45, 20, "FillMode=HGradient\nAlpha1=255\nAlpha2=0\n") +
                                  box("Large", 0, 50, 35, "FillMode=VGradient\nShadowColor=8388608\n")));
  TRef<TPixelImage> frame = show.FrameAt(500);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(test::MatchesGolden(*frame, "effects_box_shadows"));
}

TEST_F(GoldenObjectEffects, PictureAndPresetMasks) {
  test::TGoldenShow show;
  // A grey ramp from black to white: as a mask it fades the picture in.
  auto ramp = MakeRef<TPixelImage>(100, 60, TPixelFormat::kARGB32);
  // Column x has grey x * 255 / 99, so column 0 is 0, column 50 is 128 and column 99 is 255.
  for (int x = 0; x < 100; ++x) ramp->FillRect({x, 0, x + 1, 60}, Rgb(x * 255 / 99, x * 255 / 99, x * 255 / 99));
  show.AddPicture("ramp.png", *ramp);
  show.SetProject(
      {kW, kH}, "", 1, 10000,
      GoldenSlide(1, "bstyle=1\nbcolor=3162240\n",  // 0x304080
                  Obj("Image", "Ramp", "ImageName=ramp.png\nRestoreAlpha=1\nShadowEnable=0\n",
                      Key("Time=0\nPosition=0,-50\nScaleX=40\nScaleY=40\n")) +
                      Obj("Image", "Disc", "ImageName=PresetedMask:100:100:1:20:0\nShadowEnable=0\n",
                          Key("Time=0\nPosition=-50,50\nScaleX=40\nScaleY=40\n")) +
                      Obj("Image", "Rounded", "ImageName=PresetedMask:160:100:0:60:50\nShadowEnable=0\n",
                          Key("Time=0\nPosition=50,50\nScaleX=40\nScaleY=40\n"))));
  TRef<TPixelImage> frame = show.FrameAt(500);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(test::MatchesGolden(*frame, "effects_masks"));
}

// A 60 x 30 face: an edge of EDGE around FILL, the corners cut.
TRef<TPixelImage> FacePart(uint32_t fill, uint32_t edge) {
  // The picture is first filled with EDGE, then its inside from (3, 3) to (57, 27) is filled with
  // FILL, which leaves a 3-pixel border.
  auto face = MakeRef<TPixelImage>(60, 30, TPixelFormat::kARGB32);
  face->Fill(edge);
  face->FillRect({3, 3, 57, 27}, fill);
  // Each corner loses a small triangle: 3 pixels in row 0, 2 in row 1 and 1 in row 2, mirrored to
  // all four corners and set to fully transparent 0.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3 - y; ++x)
      for (auto [cx, cy] : {std::pair{x, y}, {59 - x, y}, {x, 29 - y}, {59 - x, 29 - y}}) face->SetPixel(cx, cy, 0);
  return face;
}

TEST_F(GoldenObjectEffects, ThemedButtonFacesInEachState) {
  test::TGoldenShow show;
  // Each button state of the theme gets its own face picture with its own fill and edge colours.
  show.AddPicture("buttons/gel/normal.png", *FacePart(0xFF3060C0, 0xFF102040));
  show.AddPicture("buttons/gel/hover.png", *FacePart(0xFF5090F0, 0xFF203060));
  show.AddPicture("buttons/gel/click.png", *FacePart(0xFF204080, 0xFF000000));
  // Cuts a 60 x 30 face into nine parts: 10 x 10 corners, 40 x 10 top and bottom, 10 x 10 sides
  // and a 40 x 10 centre. Each part is given as file, left, top, right, bottom.
  auto parts = [](const std::string& file) {
    return "LeftTop=" + file + ",0,0,10,10\nTop=" + file + ",10,0,50,10\nRightTop=" + file +
           ",50,0,60,10\nRight=" + file + ",50,10,60,20\nRightBottom=" + file + ",50,20,60,30\nBottom=" + file +
           ",10,20,50,30\nLeftBottom=" + file + ",0,20,10,30\nLeft=" + file + ",0,10,10,20\nCenter=" + file +
           ",10,10,50,20\n";
  };
  // A theme whose part is not of the design size shows which part is wrong.
  show.AddPicture("buttons/bad/small.png", *Solid(20, 20, 0xFF808080));
  // The parts here reach to x = 60 and y = 30 of a 20 x 20 picture, so this theme's parts do not
  // match the design size.
  show.Folder().Write("buttons/bad/btn.ini", "[NormalState]\n" + parts("small.png") + "[HoverState]\n" +
                                                 parts("small.png") + "[ClickState]\n" + parts("small.png"));
  show.Folder().Write("buttons/gel/btn.ini", "[NormalState]\n" + parts("normal.png") + "[HoverState]\n" +
                                                 parts("hover.png") + "[ClickState]\n" + parts("click.png") +
                                                 "[TextParams]\nColor=16777215\n");
  std::string faces;
  // Six faces are drawn. The gel ones vary only in their fields, and the last face uses the bad
  // theme.
  const char* names[] = {"gel:0:150:0:0:0", "gel:1:150:0:0:0", "gel:2:150:0:0:0", "gel:0:150:120:0:0",
                         "gel:0:90:0:-50:30", "bad:0:150:0:0:0"};
  for (int i = 0; i < 6; ++i) {
    char key[96];
    // Face i goes in column i % 2 and row i / 2. Face 0 is at (-45, -60), face 3 at (45, -10) and
    // face 5 at (45, 40).
    std::snprintf(key, sizeof key, "Time=0\nPosition=%d,%d\nScaleX=25\nScaleY=25\n", i % 2 ? 45 : -45,
                  -60 + 50 * (i / 2));
    faces += Obj("Image", "Face" + std::to_string(i),
                 "ImageName=Button: " + std::string(names[i]) + "\nShadowEnable=0\n", Key(key));
  }
  // A button of the theme with its label, in its normal state.
  faces += Obj("Button", "Go", "Theme=gel\nShadowEnable=0\n",
               Key("Time=0\nPosition=0,85\nScaleX=12\nScaleY=12\n") +
                   Obj("Text", "GoLabel", "Text=Go on\nTextColor=16777215\nShadowEnable=0\n",
                       Key("Time=0\nScaleX=60\nScaleY=60\n")));
  // PathToButtons=buttons makes the themes gel and bad resolve to the buttons/gel and buttons/bad
  // folders written above.
  show.SetProject({kW, kH}, "PathToButtons=buttons\n", 1, 10000,
                  GoldenSlide(1, "bstyle=1\nbcolor=13691088\n", faces));
  TRef<TPixelImage> frame = show.FrameAt(500);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(test::MatchesGolden(*frame, "effects_button_faces"));
}

}  // namespace
}  // namespace zol

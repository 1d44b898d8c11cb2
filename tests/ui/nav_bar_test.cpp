// The navigation bars on skins and pictures made here: the grid bar's
// buttons (the skin's "Count", background cells on or off, the pressed
// shift, a release outside, faults of the description) and the video bar's
// digits, seek dragging and sound button.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/assertion.h"
#include "overlay/nav_bar.h"
#include "overlay/video_nav_bar.h"

namespace zol {
namespace {

// All colours are fully opaque ARGB, and the checks compare whole GetPixel values, so the alpha
// byte must match too.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kGrey = 0xFF808080,
                   kCell = 0xFF203040;

TRef<TPixelImage> Solid(int w, int h, uint32_t colour) {
  auto p = MakeRef<TPixelImage>(w, h, TPixelFormat::kARGB32);
  p->Fill(colour);
  return p;
}

// faces.png: normal red, hover green, pressed blue, 10 x 10 each side by side.
std::map<std::string, TRef<TPixelImage>> Pictures() {
  // The Action sections pick faces from this strip by x offset: normal at 0, hover at 10, pressed
  // at 20.
  auto faces = MakeRef<TPixelImage>(30, 10, TPixelFormat::kARGB32);
  faces->FillRect({0, 0, 10, 10}, kRed);
  faces->FillRect({10, 0, 20, 10}, kGreen);
  faces->FillRect({20, 0, 30, 10}, kBlue);
  // The keys include the "skin\\" folder that GridBar passes to Load, so only the folder plus the
  // file name finds these pictures.
  return {{"skin\\faces.png", faces}, {"skin\\bg.png", Solid(20, 20, kGrey)}, {"skin\\cells.png", Solid(24, 24, kCell)}};
}

std::string Action(const std::string& name) {
  // Each bounds value is x, y, width, height in its picture: a 10 x 10 face for each state and a
  // 20 x 20 background from bg.png.
  return "[Action-" + name +
         "]\nBtnTextureNormalBounds=0,0,10,10\nflnm_BtnTextureNormal=faces.png\nBtnTextureHoverBounds=10,0,10,10\n"
         "BtnTexturePressedBounds=20,0,10,10\nBgTextureNormalBounds=0,0,20,20\nflnm_BgTextureNormal=bg.png\n";
}

// There are three cells 8 pixels wide and 24 high; cell 2 holds the buttons with 2-pixel margins.
// Count=2 allows only two buttons although three actions exist. Object1 shifts its face by 2 when
// pressed and leaves 4 pixels before the next button.
const std::string kGridSkin =
    "[Common]\nColsCount=3\nRowsCount=1\n[CellWithObjects]\nCell=2,1\nLeftOffset=2\nTopOffset=2\nRightOffset=2\n"
    "BottomOffset=2\n[Cell(1:1)]\nBounds=0,0,8,24\nflnm_Texture=cells.png\n[Cell(2:1)]\nBounds=8,0,8,24\n"
    "flnm_Texture=cells.png\n[Cell(3:1)]\nBounds=16,0,8,24\nflnm_Texture=cells.png\n[Objects]\nCount=2\n"
    "[Object1]\nShiftPressed=2\nSpace=4\n[Object2]\nSpace=0\n" +
    Action("home") + Action("forward") + Action("exit");

TRef<TIniFile> Tree(const std::string& text) {
  auto tree = MakeRef<TIniFile>();
  tree->Load(text);
  return tree;
}

// The lambdas capture this, so a GridBar has to stay where it was built; every test constructs it
// in place.
struct GridBar {
  TRef<TNavBar> bar = MakeRef<TNavBar>();
  std::vector<int> pressed;
  int reports = 0;
  explicit GridBar(bool background, const std::string& skin = kGridSkin) {
    auto pictures = Pictures();
    bar->routines.loadPicture = [pictures](const std::string& name) {
      auto it = pictures.find(name);
      // A name that is not in the table gives a 4 x 4 magenta picture instead of no picture.
      return it == pictures.end() ? Solid(4, 4, 0xFFFF00FF) : it->second;
    };
    bar->routines.buttonPressed = [this](int i) { pressed.push_back(i); };
    bar->routines.barReady = [this](const TRect&) { ++reports; };
    bar->routines.running = [] { return true; };
    // The background switch is set before Load.
    bar->showBackground = background;
    bar->Load(Tree(skin), "skin\\");
  }
};

TEST(GridNavBar, CountLimitsTheButtonsAndTheLayoutFollowsTheSkin) {
  GridBar g(true);
  // The names follow the order of the [Action-...] sections in the skin.
  EXPECT_EQ(g.bar->ActionNames(), (std::vector<std::string>{"home", "forward", "exit"}));
  // Three actions are asked for, but Count=2 keeps only the first two.
  g.bar->SetButtons({0, 1, 2});
  ASSERT_EQ(g.bar->Objects().size(), 2u);
  // Button cell: 2 + (20 + 4) + (20 + 0) + 2 wide, 2 + 20 + 2 high.
  EXPECT_EQ(g.bar->TotalSize(), (TSize{8 + 48 + 8, 24}));
  // 8 (cell 1) + 2 (left offset) = 10; the second button is at 10 + 20 + 4 (Space) = 34.
  EXPECT_EQ(g.bar->Objects()[0].left, 10);
  EXPECT_EQ(g.bar->Objects()[1].left, 34);
  EXPECT_EQ(g.bar->Objects()[0].top, 2);
  ASSERT_TRUE(g.bar->BarPicture());
  // The 20 x 20 background covers 10..30 x 2..22, so the centred face covers 15..25 x 7..17.
  EXPECT_EQ(g.bar->BarPicture()->GetPixel(20, 12), kRed);   // face, centred in its background
  EXPECT_EQ(g.bar->BarPicture()->GetPixel(11, 3), kGrey);   // background
  EXPECT_EQ(g.bar->BarPicture()->GetPixel(3, 3), kCell);    // a background cell
  EXPECT_GT(g.reports, 0);
}

TEST(GridNavBar, WithoutBackgroundOnlyTheButtonsAreDrawn) {
  GridBar g(false);
  // The reversed order still gives a 64-pixel width. With the background off, the cell areas (3,
  // 3) and (60, 20) stay fully transparent.
  g.bar->SetButtons({1, 0});
  ASSERT_TRUE(g.bar->BarPicture());
  EXPECT_EQ(g.bar->BarPicture()->Width(), 64);
  EXPECT_EQ(g.bar->BarPicture()->GetPixel(3, 3) >> 24, 0u);
  EXPECT_EQ(g.bar->BarPicture()->GetPixel(60, 20) >> 24, 0u);
  EXPECT_EQ(g.bar->BarPicture()->GetPixel(20, 12), kRed);
}

TEST(GridNavBar, PressedFaceShiftsAndReleaseOutsidePressesNothing) {
  GridBar g(false);
  g.bar->SetButtons({0, 1});
  // Face of button 1 at (15, 7) .. (25, 17); pressed it moves by 2.
  g.bar->Mouse(1, 0, TMouseEventKind::ButtonDown, 12, 20);
  // The states used here are 2 for pressed, 1 for hover and 0 for normal.
  EXPECT_EQ(g.bar->Objects()[0].state, 2);
  const TPixelImage& bar = *g.bar->BarPicture();
  // Shifted by 2, the face covers 17..27 x 9..19: (26, 18) and (17, 9) are blue, while (15, 7) and
  // (16, 8) now show the background.
  EXPECT_EQ(bar.GetPixel(26, 18), kBlue);
  EXPECT_EQ(bar.GetPixel(15, 7), kGrey);
  EXPECT_EQ(bar.GetPixel(16, 8), kGrey);
  EXPECT_EQ(bar.GetPixel(17, 9), kBlue);
  // x 45 lies inside the second button (34..54); releasing there reports nothing and returns the
  // first button to normal.
  g.bar->Mouse(1, 0, TMouseEventKind::ButtonUp, 12, 45);  // released over the other button
  EXPECT_TRUE(g.pressed.empty());
  EXPECT_EQ(g.bar->Objects()[0].state, 0);
  g.bar->Mouse(1, 0, TMouseEventKind::ButtonDown, 12, 40);
  g.bar->Mouse(1, 0, TMouseEventKind::ButtonUp, 12, 40);
  EXPECT_EQ(g.pressed, std::vector<int>{1});
  // A move with no mouse button held turns the first button to hover and shows the green face.
  g.bar->Mouse(0, 0, TMouseEventKind::Move, 12, 20);
  EXPECT_EQ(g.bar->Objects()[0].state, 1);
  EXPECT_EQ(g.bar->BarPicture()->GetPixel(20, 12), kGreen);
}

TEST(GridNavBar, GridWithoutRowsHasNoCellsAndDrawsNothing) {
  std::string skin = kGridSkin;
  // 11 is the length of "RowsCount=1", so exactly that entry is replaced.
  skin.replace(skin.find("RowsCount=1"), 11, "RowsCount=0");
  GridBar g(true, skin);
  g.bar->SetButtons({0, 1});
  EXPECT_EQ(g.bar->TotalSize(), (TSize{0, 0}));
}

TEST(GridNavBar, HueTurnsTheBarsColours) {
  GridBar plain(false), turned(false);
  // 120 degrees turns pure red into green while grey keeps its colour, as the checks below show.
  turned.bar->hue = 120;
  plain.bar->SetButtons({0});
  turned.bar->SetButtons({0});
  // A third of the way round: red faces turn green, grey stays grey.
  const uint32_t face = turned.bar->BarPicture()->GetPixel(20, 12);
  EXPECT_EQ(plain.bar->BarPicture()->GetPixel(20, 12), kRed);
  EXPECT_GT((face >> 8) & 0xFF, 200u) << std::hex << face;
  EXPECT_LT((face >> 16) & 0xFF, 40u) << std::hex << face;
  EXPECT_EQ(turned.bar->BarPicture()->GetPixel(11, 3), kGrey);
}

TEST(GridNavBar, FaultsGiveTheirInternalCheckTexts) {
  struct Case {
    std::string skin;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"[Common]\nColsCount=1\nRowsCount=1\n[CellWithObjects]\nCell=1\n", "Incorrect number of parameters in field \"Cell\""},
      {"[Common]\nColsCount=1\nRowsCount=1\n[CellWithObjects]\nCell=1,1\n[Cell(1:1)]\nBounds=0,0,4\n",
       "Incorrect number of parameters in field \"Bounds\" in [Cell(1:1)]"},
  };
  for (const Case& c : cases) {
    try {
      GridBar g(true, c.skin);
      ADD_FAILURE() << "no failure for " << c.text;
    } catch (const EAssertion& e) {
      EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
    }
  }
  // This skin loads without a fault; the three-value button bounds are rejected only later, at
  // SetButtons.
  GridBar g(true, "[Common]\nColsCount=0\n[CellWithObjects]\nCell=1,1\n[Objects]\nCount=1\n[Action-home]\n"
                  "BtnTextureNormalBounds=0,0,10\n");
  try {
    g.bar->SetButtons({0});
    ADD_FAILURE() << "no failure for button bounds";
  } catch (const EAssertion& e) {
    EXPECT_NE(std::string(e.what()).find("Bounds should contains 4 values. For example: "
                                         "BtnTextureNormalBounds=0,0,20,20. But ZOL found only 3 values."),
              std::string::npos)
        << e.what();
  }
}

const std::string kVideoSkin =
    "[Common]\nVideoStyle=1\nBgLeft=2\nBgRight=2\nTrackLineLeft=1\nTrackLineRight=1\nflnm_back=back.png\n"
    "[Pixel positions]\nBarSize=100,20\nTrackHeight=4\nBtnSize=16,16\nDigitSize=6,10\nVolumeControlLength=40\n"
    "LeftSpace=4\nButtonsTrackSpace=6\nTrackDigitsSpace=4\nDigitsSoundBtnSpace=4\nSoundBtnTrackSpace=4\nRightSpace=4\n"
    "[Trackbar]\nflnm_Line=line.png\nflnm_Polzun=knob.png\n[Buttons]\nflnm_Normal=strip.png\nflnm_Hover=strip.png\n"
    "flnm_Click=strip.png\n";

struct VideoBar {
  TRef<TVideoNavBar> bar = MakeRef<TVideoNavBar>();
  std::vector<int> pressed;
  std::vector<double> seeks, volumes;
  bool running = true;
  double length;
  explicit VideoBar(double lengthMs) : length(lengthMs) {
    auto strip = MakeRef<TPixelImage>(16 * 7, 16, TPixelFormat::kARGB32);
    // The strip holds seven 16 x 16 glyphs, each with a different blue value (10, 40, ... 190), so
    // a glyph change shows up in the pixels.
    for (int g = 0; g < 7; ++g) strip->FillRect({g * 16, 0, g * 16 + 16, 16}, 0xFF000000u | uint32_t(g * 30 + 10));
    std::map<std::string, TRef<TPixelImage>> pictures = {{"v/back.png", Solid(10, 20, kGrey)},
                                                         {"v/line.png", Solid(10, 4, kCell)},
                                                         {"v/knob.png", Solid(8, 12, kRed)},
                                                         {"v/strip.png", strip}};
    // at() throws for any other name, so the skin may refer only to these four pictures.
    bar->routines.loadPicture = [pictures](const std::string& name) { return pictures.at(name); };
    bar->routines.buttonPressed = [this](int i) { pressed.push_back(i); };
    // This reads the running field on every call; the drag test changes it to false partway
    // through.
    bar->routines.running = [this] { return running; };
    bar->routines.showLength = [this] { return length; };
    bar->routines.seek = [this](double t) { seeks.push_back(t); };
    bar->routines.setVolume = [this](double v) { volumes.push_back(v); };
    bar->Load(Tree(kVideoSkin), "v/");
    // Width, scale, buttons and one Tick are set up before any test reads Geometry or BarPicture.
    bar->SetWidth(800);
    bar->SetScale(1);
    bar->SetButtons({0, 1});
    bar->Tick(0);
  }
};

TEST(VideoNavBar, DigitWidthsAndTextByShowLength) {
  // The first show is 59 minutes long; the second is 1 h 1 min 1 s, long enough to show hours.
  VideoBar shortShow(59 * 60000.0), longShow(3600000.0 + 61000);
  const auto g1 = shortShow.bar->Geometry(), g2 = longShow.bar->Geometry();
  // The digit area is 12 digit widths without hours and 18 with hours.
  EXPECT_EQ(g1.digitsRight - g1.trackEnd, 6 * 12);
  EXPECT_EQ(g2.digitsRight - g2.trackEnd, 6 * 18);
  EXPECT_FALSE(shortShow.bar->HoursShown());
  EXPECT_TRUE(longShow.bar->HoursShown());
  shortShow.bar->Tick(61500);
  EXPECT_EQ(shortShow.bar->DigitText(), "01:01 / 59:00");
  longShow.bar->Tick(3600000.0 + 5000);
  EXPECT_EQ(longShow.bar->DigitText(), "01:00:05 / 01:01:01");
  // The geometry of the parts.
  EXPECT_EQ(g1.trackStart, 16 * 3 + 4 + 6);
  // 800 − RightSpace 4 = 796; the volume control starts 40 (VolumeControlLength) earlier, at 756.
  EXPECT_EQ(g1.volumeEnd, 796);
  EXPECT_EQ(g1.volumeStart, 756);
}

TEST(VideoNavBar, DraggingTheKnobPausesSeeksAndResumes) {
  VideoBar v(100000);
  const auto g = v.bar->Geometry();
  const int centreY = g.height / 2;
  const int x0 = v.bar->KnobCentre();
  // Row before column again: this presses on the knob's centre.
  v.bar->Mouse(1, 0, TMouseEventKind::ButtonDown, centreY, x0);
  // According to the test's own comments, buttonPressed(-1) marks the pause here and the resume at
  // release.
  EXPECT_EQ(v.pressed, std::vector<int>{-1});  // paused
  EXPECT_TRUE(v.bar->DraggingTrack());
  // The player now reports not running, which is the state in which the release below resumes it.
  v.running = false;
  const int mid = (g.trackStart + g.trackEnd) / 2;
  v.bar->Mouse(1, 0, TMouseEventKind::Move, centreY, mid);
  ASSERT_EQ(v.seeks.size(), 1u);
  // The middle of the track corresponds to half of the 100000 ms length, within a 1000 ms
  // tolerance.
  EXPECT_NEAR(v.seeks.back(), 50000, 1000);
  // Releasing 20 pixels further along seeks once more, to a later time, and ends the drag.
  v.bar->Mouse(1, 0, TMouseEventKind::ButtonUp, centreY, mid + 20);
  EXPECT_EQ(v.pressed, (std::vector<int>{-1, -1}));  // resumed
  EXPECT_EQ(v.seeks.size(), 2u);
  EXPECT_GT(v.seeks.back(), v.seeks.front());
  EXPECT_FALSE(v.bar->DraggingTrack());
}

TEST(VideoNavBar, SoundButtonMutesAndRestores) {
  VideoBar v(100000);
  // The volume is set to 0.7 before muting, so unmuting must restore exactly 0.7.
  v.bar->SetVolume(0.7);
  const auto g = v.bar->Geometry();
  // The centre of the sound button, taken from the geometry.
  const int x = g.sound + g.button / 2, y = g.height / 2;
  const uint32_t before = v.bar->BarPicture()->GetPixel(x, y);
  v.bar->Mouse(1, 0, TMouseEventKind::ButtonDown, y, x);
  v.bar->Mouse(1, 0, TMouseEventKind::ButtonUp, y, x);
  EXPECT_EQ(v.volumes, std::vector<double>{0});
  EXPECT_EQ(v.bar->Volume(), 0);
  EXPECT_NE(v.bar->BarPicture()->GetPixel(x, y), before);  // the sound-off glyph
  v.bar->Mouse(1, 0, TMouseEventKind::ButtonDown, y, x);
  v.bar->Mouse(1, 0, TMouseEventKind::ButtonUp, y, x);
  EXPECT_EQ(v.volumes, (std::vector<double>{0, 0.7}));
  EXPECT_EQ(v.bar->BarPicture()->GetPixel(x, y), before);
}

TEST(VideoNavBar, TooSmallDrawsNothingAndIgnoresInput) {
  VideoBar v(100000);
  auto small = MakeRef<TVideoNavBar>();
  // The copied routines still report to v, so v.pressed shows whether the small bar reacted.
  small->routines = v.bar->routines;
  small->Load(Tree(kVideoSkin), "v/");
  // At 150 pixels the bar reports TooSmall, gives no picture, and does not pass the ButtonDown
  // below on to buttonPressed.
  small->SetWidth(150);
  small->SetScale(1);
  small->SetButtons({0});
  EXPECT_TRUE(small->TooSmall());
  EXPECT_EQ(small->BarPicture(), nullptr);
  small->Mouse(1, 0, TMouseEventKind::ButtonDown, 10, 10);
  EXPECT_EQ(v.pressed.size(), 0u);
}

}  // namespace
}  // namespace zol

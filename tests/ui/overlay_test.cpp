// TThirdSlide on a show written here, with its clock in the test's hand:
// the panel's buttons by name (a name the skin lacks is dropped), its
// placement by "opt_cp" and "opt_nav_offset", hiding and fading (start
// hidden, fade in on a move, stay while the pointer is over it, fade out
// after the rest, a reversed fade starting where the other stood), a click
// on the bar's background taken, and a skin with faults giving no panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/image_loaders.h"
#include "image/png_writer.h"
#include "overlay/nav_bar.h"
#include "overlay/third_slide.h"
#include "package/show_locator.h"
#include "support/temp_dir.h"

namespace zol {
namespace {

std::string Action(const std::string& name) {
  return "[Action-" + name +
         "]\nBtnTextureNormalBounds=0,0,10,10\nflnm_BtnTextureNormal=faces.png\nBgTextureNormalBounds=0,0,20,20\n"
         "flnm_BgTextureNormal=bg.png\n";
}

// 64 x 24 grid skin offering home, forward and exit.
const std::string kSkin =
    "[Common]\nColsCount=3\nRowsCount=1\n[CellWithObjects]\nCell=2,1\nLeftOffset=2\nTopOffset=2\nRightOffset=2\n"
    "BottomOffset=2\n[Cell(1:1)]\nBounds=0,0,8,24\nflnm_Texture=cells.png\n[Cell(2:1)]\nBounds=8,0,8,24\n"
    "flnm_Texture=cells.png\n[Cell(3:1)]\nBounds=16,0,8,24\nflnm_Texture=cells.png\n[Objects]\nCount=3\n"
    "[Object1]\nSpace=4\n" +
    Action("home") + Action("forward") + Action("exit");

class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallImageLoaders();
    std::string error;
    for (const char* name : {"faces.png", "bg.png", "cells.png"}) {
      auto p = MakeRef<TPixelImage>(30, 30, TPixelFormat::kARGB32);
      p->Fill(0xFF406080);
      ASSERT_TRUE(WritePngFile(*p, dir_ / name, error)) << error;
    }
    dir_.Write("skin.ini", kSkin);
  }
  TRef<TThirdSlide> Make(const std::string& main) {
    const std::string project = dir_.Write(
        "show.zol", "[Main]\nopt_scr_width=1000\nopt_scr_height=500\nopt_fcp=1\nopt_nav_inifile=skin.ini\n" + main +
                        "[Times]\nopt_slidescount=1\nopt_synchpos1=60000\n[Slide1]\nbstyle=1\n");
    locator_ = OpenProjectShow(project);
    EXPECT_TRUE(locator_ && locator_->Project());
    TOverlaySetup setup;
    setup.accessor = locator_->AccessorRef();
    setup.project = locator_->ProjectRef();
    setup.slideRect = {0, 0, 1000, 500};
    setup.outputSize = {1000, 500};
    setup.running = [] { return true; };
    setup.clock = [this] { return now_; };
    return MakeRef<TThirdSlide>(setup);
  }
  test::TempDir dir_;
  TRef<TZolShowLocator> locator_;
  double now_ = 10000;
};

TEST_F(OverlayTest, ButtonsByNameAndMissingNamesDropped) {
  TRef<TThirdSlide> overlay = Make(
      "opt_newnavbuttons_count=3\nopt_newnavbutton1=Exit\nopt_newnavbutton2=print\nopt_newnavbutton3=home\n");
  ASSERT_TRUE(overlay->Panel() && overlay->Panel()->HasBar());
  const auto* bar = dynamic_cast<const TNavBar*>(overlay->Panel()->Bar());
  ASSERT_TRUE(bar);
  ASSERT_EQ(bar->Objects().size(), 2u);
  EXPECT_EQ(bar->ActionNames()[size_t(bar->Objects()[0].action)], "exit");
  EXPECT_EQ(bar->ActionNames()[size_t(bar->Objects()[1].action)], "home");
}

TEST_F(OverlayTest, Placement) {
  struct Case {
    std::string main;
    TRect expected;
  };
  // One button makes a 44 x 24 grid; 10 % of 500 high: 50 x round(50 * 44 / 24) = 92.
  const std::vector<Case> cases = {
      {"opt_cp=right-bottom\n", {908, 450, 1000, 500}},
      {"opt_cp=nowhere\n", {454, 225, 546, 275}},
      {"opt_cp=Left-Top\nopt_nav_offset=10\n", {50, 25, 142, 75}},
      // 183 wide: the anchor's 91.5 rounds to the even 92.
      {"opt_cp=Top\nopt_nav_viewscale=20\n", {408, 0, 591, 100}},
  };
  for (const Case& c : cases) {
    TRef<TThirdSlide> overlay = Make("opt_newnavbuttons_count=1\nopt_newnavbutton1=home\n" + c.main);
    ASSERT_TRUE(overlay->Panel()) << c.main;
    const TRect r = overlay->Panel()->BarRect();
    EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}),
              std::vector<int>({c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
        << c.main;
  }
}

TEST_F(OverlayTest, HidingAndFading) {
  TRef<TThirdSlide> overlay = Make(
      "opt_newnavbuttons_count=1\nopt_newnavbutton1=home\nopt_cp=bottom\nopt_hidenavbar=1\nopt_nav_hideinterval=3\n");
  ASSERT_TRUE(overlay->Panel());
  const auto tick = [&](double at) {
    now_ = at;
    overlay->Tick(0);
    return overlay->PanelOpacity();
  };
  EXPECT_EQ(tick(10000), 0);
  EXPECT_EQ(tick(10100), 0);
  EXPECT_EQ(overlay->PanelState(), TPanelState::Hidden);
  overlay->MouseEvent(TMouseEventKind::Move, 100, 100, TMouseButton::None, 0);  // the reference
  overlay->MouseEvent(TMouseEventKind::Move, 103, 102, TMouseButton::None, 0);  // 5: no move
  EXPECT_EQ(tick(10200), 0);
  now_ = 10300;
  overlay->MouseEvent(TMouseEventKind::Move, 110, 100, TMouseButton::None, 0);
  tick(10300);                        // the fade in starts
  EXPECT_NEAR(tick(10550), 50, 0.5);  // 500 ms fade in
  EXPECT_NEAR(tick(10800), 100, 0.5);
  EXPECT_EQ(overlay->PanelState(), TPanelState::Shown);
  // The pointer over the bar keeps it.
  now_ = 11000;
  overlay->MouseEvent(TMouseEventKind::Move, 500, 470, TMouseButton::None, 0);
  EXPECT_EQ(overlay->PanelState(), TPanelState::PointerOver);
  EXPECT_NEAR(tick(16000), 100, 0.5);
  now_ = 16100;
  overlay->MouseEvent(TMouseEventKind::Move, 500, 100, TMouseButton::None, 0);
  EXPECT_NEAR(tick(19000), 100, 0.5);
  tick(19200);                        // rest over 3 s: the fade out starts
  EXPECT_NEAR(tick(19600), 60, 0.5);  // 1000 ms fade out, 40 % done
  now_ = 19600;
  overlay->MouseEvent(TMouseEventKind::Move, 400, 100, TMouseButton::None, 0);
  tick(19600);                        // reversed at 40 %: the fade in stands at 60 %
  EXPECT_NEAR(tick(19600), 60, 0.5);
  EXPECT_NEAR(tick(19700), 80, 0.5);
  EXPECT_NEAR(tick(19800), 100, 0.5);
}

TEST_F(OverlayTest, ClickOnTheBarBackgroundIsTaken) {
  TRef<TThirdSlide> overlay = Make("opt_newnavbuttons_count=1\nopt_newnavbutton1=home\nopt_cp=bottom\n");
  ASSERT_TRUE(overlay->Panel());
  const TRect r = overlay->Panel()->BarRect();
  const TOverlayMouseResult down = overlay->MouseEvent(TMouseEventKind::ButtonDown, r.left + 3, r.top + 3, TMouseButton::Left, 0);
  const TOverlayMouseResult up = overlay->MouseEvent(TMouseEventKind::ButtonUp, r.left + 3, r.top + 3, TMouseButton::Left, 0);
  EXPECT_TRUE(down.taken && up.taken);
  EXPECT_EQ(up.action.code, TActionCode::PanelTookMouse);
  // The home button (bar 10..30 x 2..22) gives "first slide".
  const int x = r.left + 20 * r.Width() / 64, y = r.top + 12 * r.Height() / 24;
  overlay->MouseEvent(TMouseEventKind::ButtonDown, x, y, TMouseButton::Left, 0);
  const TOverlayMouseResult home = overlay->MouseEvent(TMouseEventKind::ButtonUp, x, y, TMouseButton::Left, 0);
  EXPECT_EQ(home.action, (TZolActionInfo{TActionCode::GotoSlide, 0, {}}));
  const TOverlayMouseResult away = overlay->MouseEvent(TMouseEventKind::ButtonDown, 5, 5, TMouseButton::Left, 0);
  EXPECT_FALSE(away.taken);
}

TEST_F(OverlayTest, LogoPlacedSizedAndFaded) {
  auto logo = MakeRef<TPixelImage>(400, 200, TPixelFormat::kARGB32);
  logo->Fill(0xFFFFFFFF);
  std::string error;
  ASSERT_TRUE(WritePngFile(*logo, dir_ / "logo.png", error)) << error;
  // 20 % of the slide's 500: 100 high, 200 wide; the picture halved once
  // (400 x 200 -> 200 x 100) and drawn 1:1; right-bottom (7) 10 % in.
  TRef<TThirdSlide> overlay = Make(
      "opt_logo=1\nopt_logo_fn=logo.png\nopt_logo_pos=7\nopt_logo_size=20\nopt_logo_offset=10\n"
      "opt_logo_opacity=60\n");
  ASSERT_TRUE(overlay->HasLogo());
  // The logo is the first entry, below the panel's.
  ASSERT_GE(overlay->Images().size(), 1u);
  const TThirdSlide::TImageEntry& e = overlay->Images()[0];
  EXPECT_EQ(e.picture->PictureSize(), (TSize{200, 100}));
  EXPECT_DOUBLE_EQ(e.scaleX, 1);
  EXPECT_DOUBLE_EQ(e.scaleY, 1);
  EXPECT_EQ(e.left, 1000 - 50 - 200);
  EXPECT_EQ(e.top, 500 - 25 - 100);
  EXPECT_FLOAT_EQ(e.params.opacity, 60);
  EXPECT_FALSE(Make("opt_logo=0\nopt_logo_fn=logo.png\n")->HasLogo());
}

TEST_F(OverlayTest, SkinWithFaultsOrMissingGivesNoPanel) {
  dir_.Write("bad.ini", "[Common]\nColsCount=1\nRowsCount=1\n[CellWithObjects]\nCell=1\n");
  EXPECT_FALSE(Make("opt_nav_inifile=bad.ini\n")->Panel());
  EXPECT_FALSE(Make("opt_nav_inifile=missing.ini\n")->Panel());
}

}  // namespace
}  // namespace zol

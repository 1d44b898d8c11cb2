// The navigation panel in the program's headless playback (-render with an
// -events script): a click on the panel's "forward" button moves to the
// next slide, a click on the bar's background is taken by the panel, the
// panel starts hidden, fades in when the mouse moves, hides after the rest
// interval and comes back on the next move. The show, its skin and the
// skin's pictures are written here; frames are checked by their pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "image/png_decoder.h"
#include "image/png_writer.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace zol {
namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kGrey = 0xFF808080,
                   kCell = 0xFF203040;
constexpr uint32_t kSlide1 = 0xC03020, kSlide2 = 0x30A040, kSlide3 = 0x2040D0;

void WritePicture(const test::TempDir& dir, const std::string& name, int w, int h,
                  const std::vector<std::pair<TRect, uint32_t>>& fills) {
  auto p = MakeRef<TPixelImage>(w, h, TPixelFormat::kARGB32);
  for (const auto& [r, c] : fills) p->FillRect(r, c);
  std::string error;
  ASSERT_TRUE(WritePngFile(*p, dir / name, error)) << error;
}

std::string Action(const std::string& name) {
  return "[Action-" + name +
         "]\nBtnTextureNormalBounds=0,0,10,10\nflnm_BtnTextureNormal=faces.png\nBtnTextureHoverBounds=10,0,10,10\n"
         "BtnTexturePressedBounds=20,0,10,10\nBgTextureNormalBounds=0,0,20,20\nflnm_BgTextureNormal=bg.png\n";
}

// A grid skin 64 x 24: cells 8 + 48 + 8 wide, buttons "home" at 10 and
// "forward" at 34 (20 x 20 each, faces 10 x 10 in their middles).
std::string Skin() {
  return "[Common]\nColsCount=3\nRowsCount=1\n[CellWithObjects]\nCell=2,1\nLeftOffset=2\nTopOffset=2\n"
         "RightOffset=2\nBottomOffset=2\n[Cell(1:1)]\nBounds=0,0,8,24\nflnm_Texture=cells.png\n[Cell(2:1)]\n"
         "Bounds=8,0,8,24\nflnm_Texture=cells.png\n[Cell(3:1)]\nBounds=16,0,8,24\nflnm_Texture=cells.png\n"
         "[Objects]\nCount=2\n[Object1]\nSpace=4\n" +
         Action("home") + Action("forward");
}

// Three one-minute slides; the panel at the bottom, 20 % of the 180 pixel
// height (36 x 96 at 112, 144), hiding after 2 s of rest.
std::string Show() {
  std::string text =
      "[Main]\nopt_scr_width=320\nopt_scr_height=180\nopt_scr_full=0\nopt_fcp=1\nopt_nav_inifile=skin.ini\n"
      "opt_nav_showbg=1\nopt_nav_viewscale=20\nopt_cp=bottom\nopt_newnavbuttons_count=2\nopt_newnavbutton1=home\n"
      "opt_newnavbutton2=forward\nopt_hidenavbar=1\nopt_nav_hideinterval=2\n[Times]\nopt_slidescount=3\n";
  for (int i = 1; i <= 3; ++i) text += "opt_synchpos" + std::to_string(i) + "=" + std::to_string(i * 60000) + "\n";
  const uint32_t colours[3] = {kSlide1, kSlide2, kSlide3};
  for (int i = 0; i < 3; ++i)
    text += "[Slide" + std::to_string(i + 1) + "]\nbstyle=1\nbcolor=" + std::to_string(colours[i]) + "\n";
  return text;
}

uint32_t Rgb(uint32_t argb) { return argb & 0xFFFFFF; }

bool Near(uint32_t a, uint32_t b, int tolerance = 12) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

class PanelRender : public ::testing::Test {
 protected:
  void Run(const std::string& script, const std::string& frames) {
    WritePicture(dir_, "faces.png", 30, 10, {{{0, 0, 10, 10}, kRed}, {{10, 0, 20, 10}, kGreen}, {{20, 0, 30, 10}, kBlue}});
    WritePicture(dir_, "bg.png", 20, 20, {{{0, 0, 20, 20}, kGrey}});
    WritePicture(dir_, "cells.png", 24, 24, {{{0, 0, 24, 24}, kCell}});
    dir_.Write("skin.ini", Skin());
    const std::string project = dir_.Write("show.zol", Show());
    const std::string events = dir_.Write("events.txt", script);
    out_ = dir_.Path() / "out";
    run_ = test::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + test::ShellQuote(test::BuiltProgram("zolviewer")) +
                            " " + test::ShellQuote(project) + " -log -render " + test::ShellQuote(out_.string()) +
                            " -events " + test::ShellQuote(events) + " -frames " + frames);
    ASSERT_EQ(run_.exitCode, 0) << run_.err;
    // The frames stay in "panel_frames/<test>" of the working folder, to be looked at.
    const std::filesystem::path keep = std::filesystem::current_path() / "panel_frames" /
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::error_code error;
    std::filesystem::remove_all(keep, error);
    std::filesystem::create_directories(keep, error);
    for (const auto& entry : std::filesystem::directory_iterator(out_, error))
      if (entry.path().extension() == ".png") std::filesystem::copy_file(entry.path(), keep / entry.path().filename(), error);
  }
  TRef<TPixelImage> Frame(int ms) const {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%08d.png", ms);
    const std::string bytes = test::ReadFile(out_ / name);
    if (bytes.empty()) return nullptr;
    return DecodePng({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, {});
  }
  test::TempDir dir_;
  std::filesystem::path out_;
  test::RunResult run_;
};

// The home button's face (bar 15..25 x 7..17) lies at 134.5 .. 149.5 x 154.5 .. 169.5.
constexpr int kFaceX = 142, kFaceY = 162;
// The forward button's middle, and a point of the bar's background cell.
constexpr int kForwardX = 178, kForwardY = 162, kBarBackX = 118, kBarBackY = 150;

TEST_F(PanelRender, ClickOnForwardHidingAndFadingBack) {
  Run("100 move 10 10\n200 move 160 40\n1000 click 178 162\n1300 move 160 40\n2000 click 118 150\n"
      "2100 move 160 40\n5400 move 100 40\n",
      "50,900,1200,2050,4000,5300,6000");
  struct Check {
    int ms;
    uint32_t background;
    bool panel;
  };
  for (const Check& c : std::vector<Check>{{50, kSlide1, false},
                                           {900, kSlide1, true},
                                           {1200, kSlide2, true},
                                           {2050, kSlide2, true},
                                           {4000, kSlide2, true},
                                           {5300, kSlide2, false},
                                           {6000, kSlide2, true}}) {
    TRef<TPixelImage> frame = Frame(c.ms);
    ASSERT_TRUE(frame) << "no frame at " << c.ms;
    EXPECT_TRUE(Near(Rgb(frame->GetPixel(10, 10)), c.background)) << c.ms << " ms: " << std::hex << frame->GetPixel(10, 10);
    const uint32_t face = Rgb(frame->GetPixel(kFaceX, kFaceY));
    if (c.panel)
      EXPECT_TRUE(Near(face, Rgb(kRed))) << c.ms << " ms: face " << std::hex << face;
    else
      EXPECT_TRUE(Near(face, c.background)) << c.ms << " ms: no panel expected, " << std::hex << face;
  }
  EXPECT_TRUE(Near(Rgb(Frame(900)->GetPixel(kBarBackX, kBarBackY)), Rgb(kCell)));
  (void)kForwardX, (void)kForwardY;
}

}  // namespace
}  // namespace zol

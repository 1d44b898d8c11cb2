// The overlay's dialog stack in headless playback: F1 opens the show's help
// dialog (faded in above the slide), F1 again closes it, and Esc closes an
// open dialog instead of leaving the show.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "image/png_decoder.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace zol {
namespace {

constexpr uint32_t kSlide = 0xC03020;

struct Rendered {
  test::RunResult run;
  std::filesystem::path out;
  // Whether the frame at MS exists and its middle shows the slide's colour.
  std::optional<bool> MiddleIsSlide(int ms) const {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%08d.png", ms);
    const std::string bytes = test::ReadFile(out / name);
    if (bytes.empty()) return std::nullopt;
    TRef<TPixelImage> frame = DecodePng({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, {});
    if (!frame) return std::nullopt;
    const uint32_t p = frame->GetPixel(frame->Width() / 2, frame->Height() / 2) & 0xFFFFFF;
    for (int shift = 0; shift < 24; shift += 8)
      if (std::abs(int((p >> shift) & 0xFF) - int((kSlide >> shift) & 0xFF)) > 12) return false;
    return true;
  }
};

Rendered Render(const test::TempDir& dir, const std::string& script, const std::string& frames) {
  const std::string show = dir.Write(
      "show.zol", "[Main]\nopt_scr_width=320\nopt_scr_height=180\n[Times]\nopt_slidescount=1\nopt_synchpos1=60000\n"
                  "[Slide1]\nbstyle=1\nbcolor=" +
                      std::to_string(kSlide) +
                      "\n[dialog_1_]\nhelp=1\nobject Container:Root\nobject Panel:Box\nGUID=Panel\nSize=150,150\nend\n"
                      "end\n");
  const std::string events = dir.Write("events.txt", script);
  Rendered r;
  r.out = dir.Path() / "out";
  r.run = test::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + test::ShellQuote(test::BuiltProgram("zolviewer")) +
                           " " + test::ShellQuote(show) + " -log -render " + test::ShellQuote(r.out.string()) +
                           " -events " + test::ShellQuote(events) + " " + frames);
  return r;
}

TEST(DialogStackRender, HelpOpensAndClosesWithF1AndEsc) {
  struct Case {
    const char* name;
    std::string script;
  };
  for (const Case& c : {Case{"F1 twice", "100 key F1\n1000 key F1\n"}, Case{"F1 then Esc", "100 key F1\n1000 key Escape\n"}}) {
    test::TempDir dir;
    // Frames all along: a dialog starts fading in once it was drawn.
    const Rendered r = Render(dir, c.script, "-fps 20 -duration 2600");
    ASSERT_EQ(r.run.exitCode, 0) << c.name << ": " << r.run.err;
    EXPECT_EQ(r.MiddleIsSlide(50), std::optional<bool>(true)) << c.name;
    EXPECT_EQ(r.MiddleIsSlide(700), std::optional<bool>(false)) << c.name << ": the help dialog is not shown";
    EXPECT_EQ(r.MiddleIsSlide(1600), std::optional<bool>(true)) << c.name << ": the help dialog did not close";
    EXPECT_EQ(r.MiddleIsSlide(2500), std::optional<bool>(true)) << c.name << ": the show ended";
  }
}

}  // namespace
}  // namespace zol

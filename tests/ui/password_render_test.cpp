// A password-protected show in headless playback (-render): the password
// comes from the -events script (text and keys at time 0, typed into the
// prompt before the show starts); the right one draws the show, a wrong one,
// Escape or none leaves it closed with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace zol {
namespace {

TEST(PasswordRender, ScriptAnswersThePrompt) {
  struct Case {
    const char* name;
    std::string script;
    int exitCode;
  };
  const std::vector<Case> cases = {
      {"right password", "0 type Secret 7\n0 key Return\n", 0},
      {"right password, keys later go to the show", "0 type Secret 7\n0 key Return\n500 key Right\n", 0},
      {"wrong password", "0 type secret 7\n0 key Return\n", 2},
      {"Escape", "0 type Secret 7\n0 key Escape\n", 2},
      {"no answer", "", 2},
      {"typed too late", "100 type Secret 7\n100 key Return\n", 2},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    const std::string show = dir.Write(
        "show.zol", "[Main]\nopt_scr_width=160\nopt_scr_height=90\nopt_usepass=1\nopt_pass=Secret 7\n[Times]\n"
                    "opt_slidescount=1\nopt_synchpos1=60000\n[Slide1]\nbstyle=1\nbcolor=255\n");
    const std::string events = dir.Write("events.txt", c.script);
    const test::RunResult run = test::RunCommand(
        "env -u DISPLAY -u WAYLAND_DISPLAY " + test::ShellQuote(test::BuiltProgram("zolviewer")) + " " +
        test::ShellQuote(show) + " -render " + test::ShellQuote(dir / "out") + " -events " + test::ShellQuote(events) +
        " -frames 1000");
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
    EXPECT_EQ(std::filesystem::exists(dir / "out/frame_00001000.png"), c.exitCode == 0) << c.name;
    if (c.exitCode != 0) {
      EXPECT_NE(run.err.find("The show's password was not given: the show stays closed"), std::string::npos)
          << c.name << ": " << run.err;
    }
  }
}

}  // namespace
}  // namespace zol

// How the program answers questions about itself and options it does not know.
#include <gtest/gtest.h>

#include "shell/usage.h"
#include "support/run_program.h"

namespace zol {
namespace {

// The cd runs in the same shell command, so relative show paths resolve in FOLDER. Unsetting
// DISPLAY and WAYLAND_DISPLAY keeps the program from opening any window.
test::RunResult RunViewer(const std::string& arguments, const std::string& folder = {}) {
  std::string prefix = folder.empty() ? "" : "cd " + test::ShellQuote(folder) + " && ";
  return test::RunCommand(prefix + "env -u DISPLAY -u WAYLAND_DISPLAY " +
                          test::ShellQuote(test::BuiltProgram("zolviewer")) + " " + arguments);
}

TEST(Usage, EveryHelpSpellingPrintsTheUsageAndExitsZero) {
  // "show.zolshow -h" shows that a help switch wins even after a show name.
  for (const char* spelling : {"-help", "--help", "-h", "show.zolshow -h"}) {
    auto result = RunViewer(spelling);
    EXPECT_EQ(result.exitCode, 0) << spelling;
    // Stdout must equal the usage text exactly, and stderr must stay empty.
    EXPECT_EQ(result.out, UsageText()) << spelling;
    EXPECT_EQ(result.err, "") << spelling;
  }
  // Every documented option is in the text.
  for (const char* option :
       {"-filename", "-exename", "-slide",  "-time",    "-startup",      "-cover",  "-log",
        "-filelog",  "-noicc",   "-icc",    "-display", "-desktopalign", "-resize", "/s",
        "-picture",  "-info",    "-render", "-frames",  "-fps",          "-size",   "-events"})
    EXPECT_NE(UsageText().find(std::string("  ") + option), std::string::npos) << option;
}

TEST(Usage, VersionPrintsTheProgramNameAndNumber) {
  auto result = RunViewer("--version");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, VersionText() + "\n");
  // Stdout starts with "zolviewer " and something follows that name.
  EXPECT_EQ(result.out.rfind("zolviewer ", 0), 0u);
  EXPECT_GT(result.out.size(), std::string("zolviewer \n").size());
}

TEST(Usage, KnownOptionsAreTheLowerCaseNamesTheProgramReads) {
  struct Case {
    const char* name;
    bool known;
  };
  for (const Case& c :
       {Case{"filename", true}, Case{"o", true}, Case{"-help", true}, Case{"-version", true},
        Case{"FileName", false}, Case{"fullscreen", false}, Case{"", false}, Case{"-", false}})
    EXPECT_EQ(IsKnownOption(c.name), c.known) << c.name;
}

TEST(Usage, UnknownOptionsAreLoggedAsIgnoredAndTheRunGoesOn) {
  // Only the unknown names -fullscreen and -Slide are logged; -log and -slide 2 are read as
  // options.
  auto result = RunViewer("-log -fullscreen -Slide 2 -slide 2");
  // The run goes on to the show, which this program does not carry: that is
  // what fails, reported as a show that cannot be opened.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("Slideshow Error: "), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("Option -fullscreen ignored"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("Option -Slide ignored"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("Option -slide ignored"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("Option -log ignored"), std::string::npos) << result.err;
}

TEST(Usage, AMissingRelativeShowIsReportedFromTheCurrentFolder) {
  test::TempDir dir;
  auto result = RunViewer("-info missing.zolshow", dir.Path().string());
  // Exit code 2 goes with -info, against 1 for a show that cannot be opened.
  EXPECT_EQ(result.exitCode, 2);
  const std::string meant = dir.Path().string() + "/missing.zolshow";
  // The reported path is in quotes and made of the current folder plus the name given.
  EXPECT_NE(result.err.find("\"" + meant + "\""), std::string::npos) << result.err;
  // Not the program's folder, which the user never named.
  EXPECT_EQ(result.err.find(std::filesystem::path(test::BuiltProgram("zolviewer")).parent_path().string() +
                            "/missing"),
            std::string::npos)
      << result.err;

  // A project file name is reported the same way.
  auto project = RunViewer("-info missing.zol", dir.Path().string());
  EXPECT_EQ(project.exitCode, 2);
  EXPECT_NE(project.err.find(dir.Path().string() + "/missing.zol"), std::string::npos) << project.err;
}

}  // namespace
}  // namespace zol

// The program in its window on a private X server: it draws the show,
// keys and clicks drive it, Esc leaves with exit code 0, a presentation
// opened "and return" comes back to the slide it left, a refused command
// runs nothing, and a show that is missing is reported and fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/x_session.h"

namespace zol {
namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
// Generous: a loaded machine draws the first frame slowly.
constexpr int kPatienceMs = 30000;

// Slides of one minute each in solid colours, without transitions; a slide
// may carry a box in its middle with ACTION.
std::string Show(const std::vector<std::pair<uint32_t, std::string>>& slides, const std::string& main = "") {
  std::string text =
      "[Main]\nopt_scr_width=640\nopt_scr_height=360\nopt_scr_full=0\nopt_scr_caption=Window test\n" + main +
      "[Times]\nopt_slidescount=" + std::to_string(slides.size()) + "\n";
  for (size_t i = 0; i < slides.size(); ++i)
    text += "opt_synchpos" + std::to_string(i + 1) + "=" + std::to_string((i + 1) * 60000) + "\n";
  for (size_t i = 0; i < slides.size(); ++i) {
    text +=
        "[Slide" + std::to_string(i + 1) + "]\nbstyle=1\nbcolor=" + std::to_string(slides[i].first) + "\n";
    if (!slides[i].second.empty())
      text += "object Container:Root\nobject Go:Box\nGUID=Go\nSize=100,100\nAction=" + slides[i].second +
              "\nend\nend\n";
  }
  return text;
}

// PROJECT packed into DIR/NAME.
std::string Pack(const test::TempDir& dir, const std::string& name, const std::string& project) {
  const std::string source = dir.Write(name + ".zol", project);
  const std::string package = dir / (name + ".zolshow");
  const test::RunResult packed =
      test::RunCommand(test::ShellQuote(test::BuiltProgram("zolpack")) + " build " +
                       test::ShellQuote(source) + " -o " + test::ShellQuote(package));
  EXPECT_EQ(packed.exitCode, 0) << packed.err;
  return package;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(x_.Error(), "") << "window tests need an X server"; }

  std::unique_ptr<test::ChildProcess> Start(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {test::BuiltProgram("zolviewer")};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    argv.push_back("-log");
    started_ = std::chrono::steady_clock::now();
    return std::make_unique<test::ChildProcess>(argv, WindowEnvironment(), dir_ / "viewer.log");
  }
  std::string Log() const { return test::ReadFile(dir_ / "viewer.log"); }
  // The program on our X server. In the sanitizer build its leak check is
  // off: the desktop libraries keep their connections to the end, and the
  // GL driver is unloaded before the check, so its blocks cannot even be
  // told apart by library (memory errors are still caught).
  std::vector<std::string> WindowEnvironment() const {
    return {x_.DisplayVariable(), "ASAN_OPTIONS=detect_leaks=0"};
  }
  std::string ShowWindow() const {
    const std::vector<std::string> windows = x_.Windows("^Window test$");
    return windows.empty() ? std::string() : windows.front();
  }
  // Types KEYS into the show's window.
  void Key(const std::string& keys) const { x_.Key(ShowWindow(), keys); }
  // Waits for the show's window to show COLOUR: a point of the slide's
  // background, away from the clickable box in its middle.
  bool WaitForSlide(uint32_t colour) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(kPatienceMs)) {
      // The window is made hidden and placed later: ask where it is each time.
      if (const std::string window = ShowWindow(); !window.empty())
        if ((origin_ = x_.WindowOrigin(window)) &&
            x_.WaitForColour(origin_->first + 40, origin_->second + 40, colour, 0))
          return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // A click in the middle of the show's window, once the program listens
  // to the mouse (it leaves alone what arrives in its first second).
  void ClickMiddle() const {
    std::this_thread::sleep_until(started_ + std::chrono::milliseconds(1500));
    x_.Click(origin_->first + 320, origin_->second + 180);
  }

  test::XSession x_;
  test::TempDir dir_;
  std::optional<std::pair<int, int>> origin_;
  std::chrono::steady_clock::time_point started_;
};

TEST_F(WindowTest, PlaysInAWindowWhereRightGoesOnAndEscLeaves) {
  const std::string show = dir_.Write("show.zol", Show({{kRed, ""}, {kGreen, ""}, {kBlue, ""}}));
  auto viewer = Start({show});
  ASSERT_TRUE(viewer->Started());
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitForSlide(kRed)) << Log();
  const auto firstFrame =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
          .count();
  // What a user sees: kept for a look (the test's own folder goes away).
  x_.Screenshot((std::filesystem::temp_directory_path() / "zolviewer-window-test.png").string());
  RecordProperty("first_frame_ms", int(firstFrame));
  // Outside the window the screen is untouched.
  const std::optional<test::Rgb> outside = x_.PixelAt(origin_->first - 20, origin_->second - 20);
  ASSERT_TRUE(outside);
  EXPECT_NE(outside->Value(), kRed);

  Key("Right");
  EXPECT_TRUE(WaitForSlide(kGreen)) << Log();
  Key("Escape");
  EXPECT_EQ(viewer->WaitExit(kPatienceMs), 0) << Log();
}

TEST_F(WindowTest, StartsAtTheSlideTheCommandLineNames) {
  const std::string show = dir_.Write("show.zol", Show({{kRed, ""}, {kGreen, ""}, {kBlue, ""}}));
  auto viewer = Start({show, "-slide", "3"});
  EXPECT_TRUE(WaitForSlide(kBlue)) << Log();
  Key("Escape");
  EXPECT_EQ(viewer->WaitExit(kPatienceMs), 0) << Log();
}

TEST_F(WindowTest, APresentationOpenedAndReturnComesBackToTheSlideItLeft) {
  Pack(dir_, "second", Show({{kBlue, ""}}));
  const std::string first =
      Pack(dir_, "first", Show({{kRed, ""}, {kGreen, "runpresentationandreturn(\"second.zolshow\")"}}));
  auto viewer = Start({first});
  ASSERT_TRUE(WaitForSlide(kRed)) << Log();
  Key("Right");
  ASSERT_TRUE(WaitForSlide(kGreen)) << Log();
  // The click on the box opens the second show in the same window.
  ClickMiddle();
  ASSERT_TRUE(WaitForSlide(kBlue)) << Log();
  // Leaving it returns to the first show's second slide, not its start.
  Key("Escape");
  EXPECT_TRUE(WaitForSlide(kGreen)) << Log();
  EXPECT_TRUE(viewer->WaitExit(500) == std::nullopt) << "the first show plays on\n" << Log();
  Key("Escape");
  EXPECT_EQ(viewer->WaitExit(kPatienceMs), 0) << Log();
}

TEST_F(WindowTest, ARefusedCommandIsReportedAndRunsNothing) {
  const std::string marker = dir_ / "ran";
  const std::string show = dir_.Write("show.zol", Show({{kRed, "runapp(\"sh -c 'touch " + marker + "'\")"}}));
  // Even a user who allows programs does not get a shell started.
  auto viewer = Start({show, "-allowrun"});
  ASSERT_TRUE(WaitForSlide(kRed)) << Log();
  // The refusal is a message box of its own, with an empty title: the
  // untitled window that was not there before the click. OK closes it.
  const std::vector<std::string> before = x_.Windows("^$");
  ClickMiddle();
  std::string box;
  for (int i = 0; i < 300 && box.empty(); ++i) {
    if (Log().find("Refused command") != std::string::npos)
      for (const std::string& id : x_.Windows("^$"))
        if (std::find(before.begin(), before.end(), id) == before.end()) box = id;
    if (box.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(box.empty()) << Log();
  x_.Key(box, "Return");
  // The show's window has the keys again once the box is gone.
  for (int i = 0; i < 300; ++i) {
    const std::vector<std::string> untitled = x_.Windows("^$");
    if (std::find(untitled.begin(), untitled.end(), box) == untitled.end()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  Key("Escape");
  EXPECT_EQ(viewer->WaitExit(kPatienceMs), 0) << Log();
  EXPECT_FALSE(std::filesystem::exists(marker));
}

// A copy of the program named as a screen saver plays only when the desktop
// asks it to (/s), only once, and leaves at the first key.
TEST_F(WindowTest, AsAScreenSaverItRunsOnlyWhenAskedAndOnlyOnce) {
  const std::string saver = dir_ / "saver.scr";
  std::filesystem::copy_file(test::BuiltProgram("zolviewer"), saver);
  const std::string show = dir_.Write("show.zol", Show({{kRed, ""}}));
  const auto start = [&](const std::string& mode, const std::string& log) {
    return std::make_unique<test::ChildProcess>(std::vector<std::string>{saver, show, mode, "-log"},
                                                WindowEnvironment(), dir_ / log);
  };
  // The desktop's preview and settings switches end it at once, quietly.
  EXPECT_EQ(start("/c", "settings.log")->WaitExit(kPatienceMs), 0);
  EXPECT_EQ(test::ReadFile(dir_ / "settings.log").find("Slideshow Error"), std::string::npos);

  auto running = start("/s", "saver.log");
  // A screen saver fills the screen whatever its show asks for.
  for (int waited = 0; waited < kPatienceMs; waited += 100) {
    if (const std::optional<test::Rgb> pixel = x_.PixelAt(5, 5); pixel && pixel->Value() == kRed) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(x_.PixelAt(5, 5).value_or(test::Rgb{}).Value(), kRed) << test::ReadFile(dir_ / "saver.log");
  EXPECT_EQ(start("/s", "second.log")->WaitExit(kPatienceMs), 0) << "a second one ends at once";
  EXPECT_FALSE(running->WaitExit(200)) << "the first one plays on";
  x_.Key(x_.Windows("^Window test$").front(), "a");
  EXPECT_EQ(running->WaitExit(kPatienceMs), 0) << test::ReadFile(dir_ / "saver.log");
}

TEST_F(WindowTest, AMissingShowIsReportedAndTheProgramFails) {
  auto viewer = Start({dir_ / "missing.zolshow"});
  std::vector<std::string> boxes;
  for (int i = 0; i < 300 && boxes.empty(); ++i) {
    boxes = x_.Windows("^Slideshow Error$");
    if (boxes.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(boxes.empty()) << Log();
  x_.Key(boxes.front(), "Return");
  EXPECT_EQ(viewer->WaitExit(kPatienceMs), 1) << Log();
  EXPECT_NE(Log().find("Slideshow File not Found"), std::string::npos) << Log();
}

}  // namespace
}  // namespace zol

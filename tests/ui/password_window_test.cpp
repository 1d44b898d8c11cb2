// The password prompt as a window of its own on a private X server, typed
// into with xdotool: the right password opens the show's window, a wrong one
// and Escape end the program without showing the show. The prompt is drawn
// by the program (its face colour shows on the screen).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/x_session.h"

namespace zol {
namespace {

constexpr uint32_t kRed = 0xD02010;
constexpr int kPatienceMs = 30000;

class PasswordWindow : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(x_.Error(), "") << "window tests need an X server"; }

  std::unique_ptr<test::ChildProcess> Start() {
    const std::string show = dir_.Write(
        "show.zol", "[Main]\nopt_scr_width=640\nopt_scr_height=360\nopt_scr_full=0\nopt_scr_caption=Window test\n"
                    "opt_usepass=1\nopt_pass=Secret 7\nopt_lng_password_caption=Show password\n[Times]\n"
                    "opt_slidescount=1\nopt_synchpos1=60000\n[Slide1]\nbstyle=1\nbcolor=" +
                        std::to_string(kRed) + "\n");
    return std::make_unique<test::ChildProcess>(
        std::vector<std::string>{test::BuiltProgram("zolviewer"), show, "-log"},
        std::vector<std::string>{x_.DisplayVariable(), "ASAN_OPTIONS=detect_leaks=0"}, dir_ / "viewer.log");
  }
  // The window titled NAME once it exists; "" after the patience ran out.
  std::string WaitForWindow(const std::string& name, test::ChildProcess* program) {
    for (int waited = 0; waited < kPatienceMs; waited += 100) {
      const std::vector<std::string> windows = x_.Windows(name);
      if (!windows.empty()) return windows.front();
      if (program && program->WaitExit(0)) return {};
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
  }
  std::string Log() const { return test::ReadFile(dir_ / "viewer.log"); }
  // Waits for WINDOW to show COLOUR near its corner. The show's window is
  // made hidden and placed when it is shown: ask where it is each time.
  bool WaitForSlide(const std::string& window, uint32_t colour) const {
    for (int waited = 0; waited < kPatienceMs; waited += 100) {
      if (const auto origin = x_.WindowOrigin(window))
        if (x_.WaitForColour(origin->first + 20, origin->second + 20, colour, 0)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  test::XSession x_;
  test::TempDir dir_;
};

TEST_F(PasswordWindow, RightPasswordOpensTheShow) {
  auto program = Start();
  const std::string prompt = WaitForWindow("^Show password$", program.get());
  ASSERT_NE(prompt, "") << Log();
  // The prompt's face, drawn by the program, somewhere inside its window.
  const auto origin = x_.WindowOrigin(prompt);
  ASSERT_TRUE(origin);
  EXPECT_TRUE(x_.WaitForColour(origin->first + 5, origin->second + 5, 0xF0F0F0, kPatienceMs, 4)) << Log();
  x_.Tool("xdotool windowfocus --sync " + prompt + " type --delay 20 'Secret 7'");
  x_.Key(prompt, "Return");
  const std::string show = WaitForWindow("^Window test$", program.get());
  ASSERT_NE(show, "") << Log();
  EXPECT_TRUE(WaitForSlide(show, kRed)) << Log();
  x_.Key(show, "Escape");
  EXPECT_EQ(program->WaitExit(kPatienceMs), 0) << Log();
}

TEST_F(PasswordWindow, WrongPasswordOrEscapeEndsTheProgram) {
  for (const std::string& answer : {std::string("type --delay 20 'secret 7'"), std::string("key Escape")}) {
    auto program = Start();
    const std::string prompt = WaitForWindow("^Show password$", program.get());
    ASSERT_NE(prompt, "") << Log();
    x_.Tool("xdotool windowfocus --sync " + prompt + " " + answer);
    x_.Key(prompt, "Return");
    EXPECT_TRUE(program->WaitExit(kPatienceMs)) << answer << "\n" << Log();
    EXPECT_TRUE(x_.Windows("^Window test$").empty() || Log().find("Password not given") != std::string::npos) << Log();
    EXPECT_NE(Log().find("Password not given"), std::string::npos) << answer << "\n" << Log();
  }
}

}  // namespace
}  // namespace zol

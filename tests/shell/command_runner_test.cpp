// The programs a show asks to start: splitting the list, the refused
// programs, the program and its arguments, and starting them for real
// (touch into a scratch folder) only with the user's consent.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/command_runner.h"
#include "shell/command_text.h"
#include "support/captured_log.h"
#include "support/temp_dir.h"

namespace zol {
namespace {

TEST(CommandText, ListsSplitAtCommasOutsideQuotes) {
  using TList = std::vector<std::string>;
  // Spaces around each entry are trimmed, and a comma inside quotes does not split. The quotes
  // stay in the entry, and an empty entry between two commas is kept.
  EXPECT_EQ(SplitCommands("gimp a.png"), TList{"gimp a.png"});
  EXPECT_EQ(SplitCommands(" a x ,b,  c "), (TList{"a x", "b", "c"}));
  EXPECT_EQ(SplitCommands("\"my, program\" x, y"), (TList{"\"my, program\" x", "y"}));
  EXPECT_EQ(SplitCommands("a,,b"), (TList{"a", "", "b"}));
}

TEST(CommandText, InterpretersAndSystemToolsAreRefused) {
  struct TCase {
    const char* command;
    bool refused;
  } const cases[] = {
      {"cmd /c del *.*", true},
      {"C:\\WINDOWS\\SYSTEM32\\CMD.EXE /c dir", true},
      {"\"c:\\program files\\x\\Format.com\" c:", true},
      {"@cmd", true},
      {"notepad > out.txt", true},
      {"/bin/SH -c 'rm -rf ~'", true},
      {"bash", true},
      {"sudo gimp", true},
      {"  rm -r pictures", true},
      {"gimp picture.png", false},
      {"\"c:\\program files\\viewer\\viewer.exe\" a b", false},
      {"xdg-open manual.pdf", false},
      {"commander", false},
  };
  // Names match whatever their case, path or extension, and after a leading @ or spaces. A >
  // redirect is refused too. "commander" is allowed, so "cmd" is matched as a whole name, not as a
  // prefix.
  for (const TCase& c : cases) EXPECT_EQ(IsRefusedCommand(c.command), c.refused) << c.command;
  // The name is lowercased, with the folder and everything from its first dot removed:
  // "Tool.Portable.exe" gives "tool".
  EXPECT_EQ(ProgramNameOf("\"C:\\Program Files\\Tool.Portable.exe\" /x"), "tool");
}

TEST(CommandText, ProgramsAndArguments) {
  // Quotes group words and are dropped, from the program and from each argument alike.
  TProgramCommand c = SplitProgramCommand("\"my prog\" -a \"b c\" d");
  EXPECT_EQ(c.program, "my prog");
  EXPECT_EQ(c.arguments, (std::vector<std::string>{"-a", "b c", "d"}));
  // Backslashes in the program path become slashes.
  c = SplitProgramCommand("tools\\view.sh picture.png");
  EXPECT_EQ(c.program, "tools/view.sh");
  EXPECT_EQ(c.arguments, std::vector<std::string>{"picture.png"});
  c = SplitProgramCommand("gimp");
  EXPECT_EQ(c.program, "gimp");
  EXPECT_TRUE(c.arguments.empty());
}

bool AppearsSoon(const std::filesystem::path& path) {
  // Polls up to 500 times 10 ms, five seconds in all, since Run is not expected to wait for the
  // program to finish.
  for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return std::filesystem::exists(path);
}

class CommandRunnerTest : public ::testing::Test {
 protected:
  // The first hook records the list it is asked about and answers with `consent` as it stands at
  // that moment. The second records each message shown to the user.
  TCommandRunner::THooks Hooks() {
    return {[this](std::string_view commands) {
              asked.emplace_back(commands);
              return consent;
            },
            [this](std::string_view message) { messages.emplace_back(message); }};
  }
  std::string Touch(const std::string& name) { return "touch \"" + (dir / name) + "\""; }

  test::TempDir dir;
  // Read only when the hook is called, so changing it affects only later questions.
  bool consent = true;
  std::vector<std::string> asked, messages;
};

TEST_F(CommandRunnerTest, TheUserIsAskedOnceAndTheAnswerHolds) {
  TCommandRunner runner(TProgramStarts::Ask, Hooks());
  EXPECT_TRUE(runner.Run(Touch("a") + ", " + Touch("b"), dir.Path().string()));
  EXPECT_TRUE(AppearsSoon(dir.Path() / "a"));
  EXPECT_TRUE(AppearsSoon(dir.Path() / "b"));
  // The answer given for the first list still holds for this one, so `asked` stays at a single
  // entry. An empty folder is allowed.
  EXPECT_TRUE(runner.Run(Touch("c"), {}));
  EXPECT_TRUE(AppearsSoon(dir.Path() / "c"));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], Touch("a") + ", " + Touch("b"));

  consent = false;
  // A new runner asks again, once: the refusal holds for its second Run too, which brings `asked`
  // to 2 in all.
  TCommandRunner refusing(TProgramStarts::Ask, Hooks());
  EXPECT_FALSE(refusing.Run(Touch("d"), {}));
  EXPECT_FALSE(refusing.Run(Touch("e"), {}));
  EXPECT_EQ(asked.size(), 2u);
  // Gives anything that was wrongly started time to create its file before its absence is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "d"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "e"));
}

TEST_F(CommandRunnerTest, ARefusedCommandBlocksTheWholeList) {
  TCommandRunner runner(TProgramStarts::Allowed, Hooks());
  // One refused entry blocks the allowed touch beside it. The user is told once and is never
  // asked.
  EXPECT_FALSE(runner.Run(Touch("a") + ", cmd /c del x", {}));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Command line contains prohibited command and will not be performed.");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "a"));
  EXPECT_TRUE(asked.empty());
}

TEST_F(CommandRunnerTest, HeadlessRunsOnlyLogWhatTheyWouldStart) {
  test::CapturedLog log;
  TCommandRunner runner(TProgramStarts::Never, Hooks());
  // In this mode nothing starts, Run returns false, and the command is only logged.
  EXPECT_FALSE(runner.Run(Touch("a"), {}));
  EXPECT_NE(log.Text().find("Would start: " + Touch("a")), std::string::npos);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "a"));
  EXPECT_TRUE(asked.empty());
}

TEST_F(CommandRunnerTest, ProgramsBesideTheShowAreFoundInItsFolder) {
  // A program named without arguments that is not on the search path is
  // looked for in the show's folder, and runs there.
  {
    std::ofstream script(dir / "make-marker");
    script << "#!/bin/sh\ntouch marker\n";
  }
  // Without owner execute permission the script could not be run.
  std::filesystem::permissions(dir / "make-marker", std::filesystem::perms::owner_all);
  TCommandRunner runner(TProgramStarts::Allowed, Hooks());
  // The script runs in the show's folder, so its relative `touch marker` creates the marker there.
  EXPECT_TRUE(runner.Run("make-marker", dir.Path().string()));
  EXPECT_TRUE(AppearsSoon(dir.Path() / "marker"));
  // A name found neither on the search path nor in the folder fails.
  EXPECT_FALSE(runner.Run("no-such-program-anywhere", dir.Path().string()));
}

}  // namespace
}  // namespace zol

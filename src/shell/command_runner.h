// TCommandRunner: starts the programs a show names (runapp, runappandexit,
// the program run on exit, programs at slide ends). A show comes from
// someone else, so the first time it asks, the user is asked whether it may
// start programs at all, and the answer holds for the rest of the run;
// headless runs never start anything and only log what they would start.
// Refused commands block their whole list with a message. Main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zol {

enum class TProgramStarts {
  Ask,      // ask the user the first time (the window's default)
  Allowed,  // the user allowed it on the command line
  Never,    // headless: log what would start
};

class TCommandRunner {
 public:
  struct THooks {
    // Whether the show may start programs, asked once with the first
    // COMMANDS it wants to run. None: refuse.
    std::function<bool(std::string_view commands)> askConsent;
    // Shows MESSAGE to the user (the refused-command text).
    std::function<void(std::string_view message)> showMessage;
  };

  TCommandRunner(TProgramStarts mode, THooks hooks) : mode_(mode), hooks_(std::move(hooks)) {}

  // Runs the commands of TEXT, relative names found in DEFAULTFOLDER too.
  // False when nothing was started: a refused command in the list, the
  // user's refusal, a headless run, or no program found.
  bool Run(std::string_view text, const std::string& defaultFolder);
  // Opens a web or mail ADDRESS with the desktop's program for it, without
  // asking (it starts no program the show chose); headless runs only log it.
  void OpenAddress(const std::string& address);

 private:
  bool MayStart(std::string_view text);
  bool StartOne(const std::string& command, const std::string& defaultFolder);

  TProgramStarts mode_;
  THooks hooks_;
  std::optional<bool> consent_;
};

}  // namespace zol

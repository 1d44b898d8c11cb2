/*
 * Starts the programs named in a show's command text, under the program-start mode. Run splits the
 * text and stops the whole list if any command is refused. It then asks MayStart once for the
 * whole text before starting each command. In Ask mode, MayStart caches the answer in consent_, so
 * the user is asked only the first time. StartOne falls back to the show's folder for names it
 * cannot find.
 */
#include "shell/command_runner.h"

#include <filesystem>
#include <vector>

#include "foundation/log.h"
#include "platform/program_start.h"
#include "shell/command_text.h"

namespace zol {

void TCommandRunner::OpenAddress(const std::string& address) {
  if (mode_ == TProgramStarts::Never) {
    LogText("Would open: " + address);
    return;
  }
  platform::OpenWithDesktop(address);
}

bool TCommandRunner::Run(std::string_view text, const std::string& defaultFolder) {
  const std::vector<std::string> commands = SplitCommands(text);
  for (const std::string& command : commands)
    if (IsRefusedCommand(command)) {
      LogText("Refused command: " + command);
      if (hooks_.showMessage) hooks_.showMessage(kRefusedCommandMessage);
      return false;
    }
  if (!MayStart(text)) return false;
  bool started = false;
  for (const std::string& command : commands)
    if (!command.empty()) started = StartOne(command, defaultFolder) || started;
  return started;
}

bool TCommandRunner::MayStart(std::string_view text) {
  switch (mode_) {
    case TProgramStarts::Allowed:
      return true;
    case TProgramStarts::Never:
      LogText("Would start: " + std::string(text));
      return false;
    case TProgramStarts::Ask:
      if (!consent_) {
        // A missing hook counts as a refusal, and that refusal is kept just like a user's answer.
        consent_ = hooks_.askConsent && hooks_.askConsent(text);
        LogText(std::string("Starting programs ") + (*consent_ ? "allowed" : "refused") + " by the user");
      }
      if (!*consent_) LogText("Not started: " + std::string(text));
      return *consent_;
  }
  return false;
}

bool TCommandRunner::StartOne(const std::string& command, const std::string& defaultFolder) {
  const TProgramCommand parsed = SplitProgramCommand(command);
  if (parsed.program.empty()) return false;
  std::vector<std::string> argv{parsed.program};
  argv.insert(argv.end(), parsed.arguments.begin(), parsed.arguments.end());
  platform::TStartResult result = platform::StartProgram(argv);
  // Only a program that was not found and has no arguments gets the folder fallbacks.
  if (result == platform::TStartResult::NotFound && parsed.arguments.empty() && !defaultFolder.empty()) {
    // A program given by a relative name may live beside the show: first its
    // file name in that folder, then the name as written below it.
    argv[0] = std::filesystem::path(parsed.program).filename().string();
    result = platform::StartProgram(argv, defaultFolder);
    if (result == platform::TStartResult::NotFound) {
      std::string folder = defaultFolder;
      // A trailing slash is dropped so the join has one: "/shows/" and "app/run" give
      // "/shows/app/run". A lone "/" is kept as it is.
      if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
      argv[0] = folder + "/" + parsed.program;
      result = platform::StartProgram(argv, defaultFolder);
    }
  }
  LogText("Start \"" + command + "\": " +
          (result == platform::TStartResult::Started    ? "started"
           : result == platform::TStartResult::NotFound ? "not found"
                                                        : "failed"));
  return result == platform::TStartResult::Started;
}

}  // namespace zol

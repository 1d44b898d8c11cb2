// What the program says about itself: the usage text of -help, the version
// of --version, and the log line for options it does not know. Main thread,
// at start-up.
#pragma once

#include <string>
#include <string_view>

namespace zol {

class TCommandLine;

// The usage text: the command form and every option with its effect.
const std::string& UsageText();
// "zolviewer " and the version number.
std::string VersionText();
// Whether NAME (an option as typed, without its leading "-") is one the
// program reads.
bool IsKnownOption(std::string_view name);
// Writes "Option -NAME ignored" to the log for every option token the
// program does not read.
void LogIgnoredOptions(const TCommandLine& commandLine);

}  // namespace zol

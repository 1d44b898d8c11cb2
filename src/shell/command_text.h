// Reading the program commands a show asks to run ("runapp(...)", the
// program started on exit): the list split at commas outside double quotes,
// each command's program and parameters, and the programs that are refused
// outright (command interpreters, file and system tools, anything with an
// output redirection). Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zol {

// The commands of TEXT: split at commas outside double quotes (each quote
// toggles), each trimmed of spaces.
std::vector<std::string> SplitCommands(std::string_view text);

// The name a command's program is checked by: lower case, without folder
// and extension ("C:\\WINDOWS\\CMD.EXE /c" gives "cmd").
std::string ProgramNameOf(std::string_view command);
// Whether COMMAND may not run: it holds ">" or its program is on the list.
bool IsRefusedCommand(std::string_view command);
// The text shown when a list holds a refused command; nothing runs then.
inline constexpr std::string_view kRefusedCommandMessage =
    "Command line contains prohibited command and will not be performed.";

// A command's program and its arguments: the program ends at the first
// space (or, when it starts with a double quote, at the next quote), the
// arguments are the rest split at blanks outside double quotes. Backslashes
// in the program become slashes (shows are written with Windows paths).
struct TProgramCommand {
  std::string program;
  std::vector<std::string> arguments;
};
TProgramCommand SplitProgramCommand(std::string_view command);

}  // namespace zol

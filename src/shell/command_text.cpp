/*
 * Splits a show's command text into single commands, reduces a command to a bare lower-case
 * program name, refuses it when that name is on a fixed list or the text holds '>', and splits one
 * command into its program and argument tokens. The functions keep no state; the only shared data
 * is the constant refusal table, which IsRefusedCommand reads through ProgramNameOf.
 */
#include "shell/command_text.h"

#include <algorithm>
#include <iterator>

#include "foundation/command_line.h"

namespace zol {
namespace {

// Strips spaces only; tabs and other blanks at either end are kept.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The command interpreters and system tools a show may never start, as
// Windows names them and as this system does (the same kinds of tools:
// shells, privilege switches, deleting, copying and moving files, scheduling,
// network transfers).
constexpr std::string_view kRefusedPrograms[] = {
    "at",        "attrib",  "call",  "cmd",     "command",  "copy",     "del",    "deltree", "erase",
    "for",       "format",  "fdisk", "runonce", "move",     "net",      "runas",  "net1",    "ren",
    "rename",    "replace", "rmdir", "rd",      "recover",  "regedit",  "rundll", "qstart",  "start",
    "sys",       "type",    "xcopy", "regsrv",  "regedt32", "regsvr32", "rcp",    "ftp",     "tftp",
    "sh",        "bash",    "dash",  "zsh",     "ksh",      "csh",      "tcsh",   "fish",    "busybox",
    "env",       "xargs",   "nohup", "setsid",  "sudo",     "su",       "pkexec", "doas",    "rm",
    "mv",        "cp",      "dd",    "ln",      "chmod",    "chown",    "mkfs",   "shred",   "crontab",
    "systemctl", "scp",     "sftp",  "curl",    "wget",     "nc",       "ncat",   "socat"};

}  // namespace

std::vector<std::string> SplitCommands(std::string_view text) {
  std::vector<std::string> commands;
  bool quoted = false;
  size_t start = 0;
  // The loop runs one step past the end so the last piece is emitted without a closing comma: `a,
  // "b,c" ,d` gives `a`, `"b,c"`, `d`, with the quotes kept. Empty text gives one empty command,
  // and a trailing comma gives a final empty command.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] == '"') quoted = !quoted;
    if (i == text.size() || (text[i] == ',' && !quoted)) {
      commands.emplace_back(Trimmed(text.substr(start, i - start)));
      start = i + 1;
    }
  }
  return commands;
}

std::string ProgramNameOf(std::string_view command) {
  std::string cleaned;
  bool quoted = false;
  for (char c : command) {
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (c == '@' || c == '|') continue;
    // Spaces and tabs inside quotes become '_' so a quoted path stays one word. For example,
    // `"C:\Program Files\X.EXE" /a` becomes `C:\Program_Files\X.EXE /a`, and the name ends as `x`.
    // '@' and '|' are dropped everywhere, so `@del` gives `del`.
    cleaned += quoted && (c == ' ' || c == '\t') ? '_' : c;
  }
  std::string_view rest = cleaned;
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  std::string name(rest.substr(0, rest.find_first_of(" \t")));
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  if (const size_t slash = name.find_last_of("\\/"); slash != std::string::npos) name.erase(0, slash + 1);
  // The name is cut at the first dot left after the folder is removed, so `a.b.exe` gives `a`.
  if (const size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);
  return name;
}

bool IsRefusedCommand(std::string_view command) {
  // Any '>' refuses the command, even one inside quotes.
  if (command.find('>') != std::string_view::npos) return true;
  const std::string name = ProgramNameOf(command);
  // The comparison is exact against the lower-cased name, so an empty name matches nothing and is
  // not refused.
  return std::find(std::begin(kRefusedPrograms), std::end(kRefusedPrograms), name) !=
         std::end(kRefusedPrograms);
}

TProgramCommand SplitProgramCommand(std::string_view command) {
  TProgramCommand result;
  const bool startsQuoted = !command.empty() && command.front() == '"';
  size_t i = startsQuoted ? 1 : 0;
  for (; i < command.size(); ++i) {
    const char c = command[i];
    // Unquoted, the program ends at the first space or quote. Quoted, it runs to the next quote,
    // and its spaces are kept.
    if (c == '"' || (c == ' ' && !startsQuoted)) break;
    result.program += c == '\\' ? '/' : c;
  }
  // Skipping the closing quote keeps it out of the argument text.
  if (startsQuoted && i < command.size()) ++i;  // the closing quote
  result.program = std::string(Trimmed(result.program));
  result.arguments = TokenizeCommandText(command.substr(i));
  return result;
}

}  // namespace zol

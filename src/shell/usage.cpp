/*
 * Builds the usage text from one table of option rows and checks command-line tokens against the
 * same table, so one row both documents an option and keeps it from being logged as ignored.
 * UsageText lays each row out once, with the form padded to a fixed column and the effect wrapped
 * by AppendWrapped. IsKnownOption scans every row's blank-separated names, and LogIgnoredOptions
 * applies it to each dash-led token after the program path. VersionText joins the build's
 * ZOL_VERSION to the program name.
 */
#include "shell/usage.h"

#include "foundation/command_line.h"
#include "foundation/log.h"

#ifndef ZOL_VERSION
#error "ZOL_VERSION is set by the build"
#endif

namespace zol {
namespace {

// One row of the usage text. NAMES are the option names the row stands for
// as the command line stores them (without the leading "-"), blank-separated;
// the help and version rows include "-help" and "-version" for "--help" and
// "--version". Option names are recognised in lower case only.
struct TOptionRow {
  std::string_view form;
  std::string_view effect;
  std::string_view names;
};

// The rows print in this order; a row with empty names, like "/s", is shown but matches no token.
constexpr TOptionRow kOptions[] = {
    {"-filename PATH", "open PATH as a project file instead of a package", "filename"},
    {"-exename PATH", "open the package inside PATH instead of this program's own file", "exename"},
    {"-slide N", "start at slide N (1-based)", "slide"},
    {"-time N", "start at N - 1 ms (only without -slide)", "time"},
    {"-startup",
     "start-up mode: when done, hand the foreground back to the window whose id is the last parameter",
     "startup"},
    {"-cover", "the slides cover the whole screen", "cover"},
    {"-log", "write the log to standard error", "log"},
    {"-filelog",
     "write the log to the program's path with the extension .log (UTF-8, rewritten each run); wins over "
     "-log",
     "filelog"},
    {"-noicc", "no colour management for any show", "noicc"},
    {"-icc VALUE",
     "display profile: empty or auto for the display's own, sRGB, AdobeRGB, DizivAZI for the built-in ones, "
     "else a profile file",
     "icc"},
    {"-display N", "full-screen monitor number, 1-based", "display"},
    {"-desktopalign", "full screen over the whole desktop", "desktopalign"},
    {"-resize", "windowed mode with a resizable frame", "resize"},
    {"-allowrun", "let the show start the programs it names without asking", "allowrun"},
    {"/s", "required to run as a screen saver", ""},
    {"-picture NAME -o OUT.png [-level N]",
     "write the stored picture NAME as the player decodes it (turned, colour-managed, at pyramid level N), "
     "or "
     "its placeholder picture, and exit",
     "picture o level"},
    {"-info", "print a JSON description of the show and exit", "info"},
    {"-render DIR",
     "play the show without a window on a virtual clock, write frames as DIR/frame_<ms, 8 digits>.png and "
     "the show's sound over the same span as DIR/audio.wav, and exit; the frames come from -frames or from "
     "-fps with -duration",
     "render"},
    {"-frames T1,T2,...",
     "with -render: the times of the frames, milliseconds since the show started (show times while nothing "
     "pauses or seeks)",
     "frames"},
    {"-fps N -duration MS", "with -render: N frames a second from time 0 up to MS milliseconds",
     "fps duration"},
    {"-size WxH", "with -render: the frame size in pixels (default: the show's design size)", "size"},
    {"-events FILE",
     "with -render: timed inputs played meanwhile, one a line: MS key VK, MS click X Y, "
     "MS wheel STEPS, MS move X Y",
     "events"},
    {"-help, --help, -h", "print this text and exit", "help -help h"},
    {"--version", "print the version and exit", "-version"},
};

// kFormWidth is the column where every effect starts; with kLineWidth it leaves 74 characters of
// effect per line.
constexpr size_t kFormWidth = 22;
constexpr size_t kLineWidth = 96;

// Appends EFFECT in lines that end before kLineWidth; lines after the first
// are indented to the effect column (the first continues the form's line).
void AppendWrapped(std::string& out, std::string_view effect) {
  const size_t room = kLineWidth - kFormWidth;
  for (bool first = true; !effect.empty(); first = false) {
    size_t cut = effect.size();
    if (cut > room) {
      // The last blank at or before index 74 ends the line; a single word longer than 74
      // characters is cut hard at 74.
      cut = effect.rfind(' ', room);
      if (cut == std::string_view::npos || cut == 0) cut = room;
    }
    if (!first) out.append(kFormWidth, ' ');
    out.append(effect.substr(0, cut)).push_back('\n');
    // The blanks at the break are skipped next so that a continuation line starts with a word, not
    // with spaces after the indent.
    effect.remove_prefix(cut);
    while (!effect.empty() && effect.front() == ' ') effect.remove_prefix(1);
  }
}

}  // namespace

const std::string& UsageText() {
  // Built on the first call only; every later call returns the same string.
  static const std::string text = [] {
    std::string out =
        "Usage: zolviewer [SHOW] [options]\n"
        "Plays a packaged slideshow. SHOW is a .zol project file or a package (stand-alone or appended\n"
        "to a program); without one the program plays the package appended to itself.\n\n";
    for (const TOptionRow& row : kOptions) {
      out.append("  ").append(row.form);
      size_t used = 2 + row.form.size();
      // "-slide N" uses 10 columns and is padded with 12 blanks to column 22. "-fps N -duration
      // MS" uses 21, so 21 + 1 >= 22 and its effect moves to its own line, indented 22.
      if (used + 1 >= kFormWidth) {
        out.push_back('\n');
        out.append(kFormWidth, ' ');
      } else {
        out.append(kFormWidth - used, ' ');
      }
      AppendWrapped(out, row.effect);
    }
    out.append("\nOption names are recognised in lower case only.\n");
    return out;
  }();
  return text;
}

std::string VersionText() {
  return std::string("zolviewer ") + ZOL_VERSION;
}

bool IsKnownOption(std::string_view name) {
  for (const TOptionRow& row : kOptions) {
    std::string_view names = row.names;
    while (!names.empty()) {
      // For the last name find gives npos, and substr(0, npos) takes the whole rest.
      size_t blank = names.find(' ');
      if (names.substr(0, blank) == name) return true;
      if (blank == std::string_view::npos) break;
      names.remove_prefix(blank + 1);
    }
  }
  return false;
}

void LogIgnoredOptions(const TCommandLine& commandLine) {
  const auto& tokens = commandLine.Tokens();
  // The first token is the program path.
  for (size_t i = 1; i < tokens.size(); ++i) {
    const std::string& token = tokens[i];
    // Only tokens starting with "-" and longer than it are checked, so a show path, "/s" or a lone
    // "-" is never logged. "--help" becomes "-help", which the help row lists.
    if (token.size() > 1 && token[0] == '-' && !IsKnownOption(std::string_view(token).substr(1)))
      LogText("Option " + token + " ignored");
  }
}

}  // namespace zol

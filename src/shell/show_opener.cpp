/*
 * Turns the command line into the path of the show to open, and opens it.
 * ShowRequestFromCommandLine takes the path from -filename, -exename, the first plain argument or
 * the program itself. It marks whether the path is a packed show rather than a .zol project and
 * resolves relative paths against the current folder, then the program's folder. OpenRequestedShow
 * opens a project directly. A packed show is tried under its own name and then with .zolshow, and
 * the error message comes from whichever attempt says more.
 */
#include "shell/show_opener.h"

#include <optional>

#include "foundation/case_fold.h"
#include "foundation/command_line.h"
#include "package/disk_path.h"
#include "package/exe_alias.h"
#include "platform/process.h"
#include "platform/special_folders.h"

namespace zol {
namespace {

// Returns the extension with its dot, or empty when there is none or the last dot lies in a folder
// name: "a.b/c" gives "" and "c.ZOL" gives ".ZOL".
std::string Extension(const std::string& path) {
  size_t dot = path.find_last_of('.');
  size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return path.substr(dot);
}

// The show named without an option: the first plain argument, which the
// parser files under the option before it when that option takes no value
// ("zolviewer -info show.zol").
std::optional<std::string> FirstPlainArgument(TCommandLine& commandLine) {
  if (auto first = commandLine.OptionValue("", 1)) return first;
  // Only these value-less flags are checked, in this order; a plain argument after any other
  // option is not found here.
  for (const char* flag : {"info", "log", "filelog", "cover", "noicc", "desktopalign", "resize", "allowrun"})
    if (auto value = commandLine.OptionValue(flag)) return value;
  return std::nullopt;
}

}  // namespace

std::string ChangeFileExtension(const std::string& path, const std::string& extension) {
  std::string current = Extension(path);
  // Replaces the extension, or appends one when there is none: "a/show.exe" with ".zolshow" gives
  // "a/show.zolshow".
  return path.substr(0, path.size() - current.size()) + extension;
}

TShowRequest ShowRequestFromCommandLine(TCommandLine& commandLine) {
  TShowRequest request;
  if (auto file = commandLine.OptionValue("filename")) {
    request = {*file, false};
  } else if (auto exe = commandLine.OptionValue("exename")) {
    request = {*exe, true};
  } else if (auto positional = FirstPlainArgument(commandLine)) {
    // A plain argument counts as a packed show unless its extension is .zol, in any case.
    request = {*positional, !EqualNoCase(Extension(*positional), ".zol")};
  } else {
    // With no show named, the program's own file is opened as the packed show.
    request = {platform::ModulePath(), true};
  }
  request.path = ResolveAgainstProgramFolder(request.path, request.isExecutable ? ".zolshow" : "");
  return request;
}

TShowRequest ShowRequestAfterOptions(TCommandLine& commandLine,
                                     std::initializer_list<std::string_view> options) {
  // These options name the show only when nothing else does; their values are checked in the order
  // given.
  const bool named = commandLine.OptionValue("filename") || commandLine.OptionValue("exename") ||
                     commandLine.OptionValue("", 1);
  if (!named)
    for (std::string_view option : options)
      if (auto show = commandLine.OptionValue(option, 1)) {
        const bool project = EqualNoCase(Extension(*show), ".zol");
        return {ResolveAgainstProgramFolder(*show, project ? "" : ".zolshow"), !project};
      }
  return ShowRequestFromCommandLine(commandLine);
}

std::string ResolveAgainstProgramFolder(const std::string& path, const std::string& alternativeExtension) {
  std::string local = ToDiskPath(path);
  bool hasDrive = path.size() >= 2 && path[1] == ':';
  // Absolute paths, drive-letter paths and paths that map to nothing on disk are returned as
  // given.
  if (local.empty() || local[0] == '/' || hasDrive) return path;
  // A candidate is present as a file or a folder, or, when an alternative extension is given, as a
  // file under that extension.
  auto present = [&](const std::string& candidate) {
    if (platform::FileExists(candidate) || platform::FolderExists(candidate)) return true;
    return !alternativeExtension.empty() &&
           platform::FileExists(ChangeFileExtension(candidate, alternativeExtension));
  };
  if (present(local)) return path;
  // The program's own shows may lie beside it.
  std::string base = platform::ProgramFolder();
  std::string rest = local;
  // Each leading ../ takes one folder off the program folder, stopping at /: with /opt/zol/bin,
  // "../shows/a.zol" becomes /opt/zol/shows/a.zol.
  while (rest.rfind("../", 0) == 0) {
    rest.erase(0, 3);
    size_t slash = base.find_last_of('/');
    base = slash == 0 || slash == std::string::npos ? "/" : base.substr(0, slash);
  }
  // A base of / gives "/" + rest rather than "//" + rest.
  std::string besideProgram = (base == "/" ? "" : base) + "/" + rest;
  if (present(besideProgram)) return besideProgram;
  // Found nowhere: what the user meant is the current folder, so that is the
  // path the error names.
  return platform::CurrentFolder() + "/" + local;
}

std::string ResolveShowPath(const std::string& path) {
  if (IsExeAlias(path)) return path;
  std::string extension = Extension(path);
  // .exe matches in any case, but .app below matches only in lower case.
  if (FoldCaseText(extension) == ".exe") return path;
  if (extension == ".app") {
    // For .app, the path FindDiskFile gives for the bundle's slideshow.dat when it exists;
    // otherwise the .zolshow name beside the bundle.
    std::string inside = path + "\\Contents\\Resources\\slideshow.dat";
    if (DiskFileExists(inside)) return *FindDiskFile(inside);
    return ChangeFileExtension(path, ".zolshow");
  }
  return path;
}

TRef<TZolShowLocator> OpenRequestedShow(const TShowRequest& request, std::string& message) {
  message.clear();
  // A project gets one attempt, and its message quotes the path.
  if (!request.isExecutable) {
    if (auto locator = OpenProjectShow(request.path)) return locator;
    message = "Can`t Load .zol File\r\"" + request.path + "\"";
    return nullptr;
  }
  std::string error, secondError;
  if (auto locator = OpenPackedShow(ResolveShowPath(request.path), error)) return locator;
  const std::string second = ChangeFileExtension(request.path, ".zolshow");
  if (auto locator = OpenPackedShow(ResolveShowPath(second), secondError)) return locator;
  // The second name is only a guess: when there is no such file, what was
  // wrong with the first one is the news.
  if (secondError != "Slideshow File not Found") error = secondError;
  // When both errors are empty, the generic text is used; the message names both paths, separated
  // by a carriage return.
  message = (error.empty() ? "Can`t Load Show" : error) + "\r\"" + request.path + "\" or \"" + second + "\"";
  return nullptr;
}

}  // namespace zol

/*
 * Works out the user's and the system's folders from environment variables, the password database
 * and the path of the running executable. Fixed fallbacks such as "/tmp" and "." stand in when a
 * variable is unset or unusable.
 */
#include "platform/special_folders.h"

#include <filesystem>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/process.h"

namespace zol::platform {
namespace {

std::string Home() {
  std::string home = GetEnv("HOME").value_or("");
  if (!home.empty()) return home;
  // Without HOME, the password entry of the real user id gives the home folder; "/tmp" comes last.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/tmp";
}

std::string XdgFolder(const char* variable, const char* fallbackUnderHome) {
  std::string value = GetEnv(variable).value_or("");
  // The rules ignore relative values.
  if (!value.empty() && value[0] == '/') return value;
  return Home() + "/" + fallbackUnderHome;
}

}  // namespace

std::string UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }
std::string UserDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string SharedDataFolder() { return "/usr/local/share"; }

std::string TempFolder() {
  std::string tmp = GetEnv("TMPDIR").value_or("");
  if (!tmp.empty() && FolderExists(tmp)) {
    while (tmp.size() > 1 && tmp.back() == '/') tmp.pop_back();
    return tmp;
  }
  return "/tmp";
}

std::string ProgramFolder() {
  std::string path = ModulePath();
  size_t slash = path.find_last_of('/');
  // Everything before the last slash; a path with no slash gives ".".
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string CurrentFolder() {
  std::error_code error;
  std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::string(".") : current.string();
}

bool FolderExists(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace zol::platform

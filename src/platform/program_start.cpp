/*
 * Starts other programs with posix_spawnp in a process group of their own, optionally changing
 * into a folder in the child, and reaps each child on a detached thread. StartProgram decides how
 * argv[0] is found: a name with a slash, or one naming a regular file inside the folder, is
 * treated as a path that is made absolute, or passed to xdg-open when it is not executable; any
 * other name is searched in PATH by posix_spawnp.
 */
#include "platform/program_start.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

extern char** environ;

namespace zol::platform {
namespace {

std::string InFolder(const std::string& path, const std::string& folder) {
  // Absolute paths and an empty folder leave the path as it is; "run.sh" in "/opt/show" gives
  // "/opt/show/run.sh".
  if (path.empty() || path[0] == '/' || folder.empty()) return path;
  return folder + "/" + path;
}

bool IsRegularFile(const std::string& path, bool* executable) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *executable = access(path.c_str(), X_OK) == 0;
  return true;
}

TStartResult Spawn(const std::vector<std::string>& argv, const std::string& folder) {
  std::vector<char*> args;
  // The pointers point into ARGV, which lives until the spawn call returns.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child changes into FOLDER before its program starts.
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A group of its own: the player's terminal signals do not reach it.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // ENOENT and ENOTDIR mean the program was not found; every other error is Failed.
  if (error != 0) return error == ENOENT || error == ENOTDIR ? TStartResult::NotFound : TStartResult::Failed;
  // Nobody waits for the program, but its exit status must be collected.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return TStartResult::Started;
}

}  // namespace

TStartResult StartProgram(const std::vector<std::string>& argv, const std::string& folder) {
  if (argv.empty() || argv[0].empty()) return TStartResult::NotFound;
  bool executable = false;
  const bool hasSlash = argv[0].find('/') != std::string::npos;
  // A bare name that exists as a file in FOLDER is taken from there before any PATH lookup.
  if (hasSlash || IsRegularFile(InFolder(argv[0], folder), &executable)) {
    const std::string path = InFolder(argv[0], folder);
    if (!IsRegularFile(path, &executable)) return TStartResult::NotFound;
    if (!executable) return OpenWithDesktop(path);
    // Absolute, since the child starts in FOLDER.
    std::vector<std::string> withPath = argv;
    std::error_code error;
    // Relative folders are resolved against the player's own working folder.
    withPath[0] = std::filesystem::absolute(path, error).string();
    if (error) return TStartResult::Failed;
    return Spawn(withPath, folder);
  }
  return Spawn(argv, folder);
}

TStartResult OpenWithDesktop(const std::string& target) {
  if (target.empty()) return TStartResult::NotFound;
  // With an empty folder, xdg-open is looked up in PATH and runs in the player's working folder.
  return Spawn({"xdg-open", target}, {});
}

}  // namespace zol::platform

// Test helper: a private X server (Xvfb on a display number it picks itself)
// for tests of the program's window, with the desktop tools the tests drive
// it with: xdotool for keys and clicks, xwd (read through ffmpeg) for
// screenshots. When Xvfb cannot start the test fails with the reason.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

extern char** environ;

namespace zol::test {

// A child process started without a shell; killed (if still running) with the object.
class ChildProcess {
 public:
  // ARGUMENTS[0] is looked up in PATH; ENVIRONMENT adds NAME=VALUE entries;
  // the output goes to OUTPUT ("" for /dev/null).
  ChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               const std::string& output) {
    // ENVIRONMENT's entries replace inherited ones of the same name (the
    // first of two would win).
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('=') + 1);
      bool replaced = false;
      for (const std::string& extra : environment) replaced = replaced || extra.rfind(name, 0) == 0;
      if (!replaced) env.push_back(entry);
    }
    for (const std::string& extra : environment) env.push_back(extra);
    std::vector<char*> argv, envp;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string target = output.empty() ? "/dev/null" : output;
    posix_spawn_file_actions_addopen(&actions, 1, target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~ChildProcess() {
    if (pid_ > 0 && !exitCode_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  // The exit code once the process ended within TIMEOUTMS; none while it runs.
  std::optional<int> WaitExit(int timeoutMs) {
    for (int waited = 0; !exitCode_ && pid_ > 0; waited += 20) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (waited >= timeoutMs) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return exitCode_;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> exitCode_;
};

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  uint32_t Value() const { return uint32_t(r) << 16 | uint32_t(g) << 8 | b; }
};

class XSession {
 public:
  // The size asked of the server.
  static constexpr int kWidth = 1280, kHeight = 800;

  XSession() {
    int fds[2];
    if (pipe(fds) != 0) {
      error_ = "no pipe for Xvfb";
      return;
    }
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {
        "Xvfb",      "-displayfd", fd,
        "-screen",   "0",          std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24",
        "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
      close(fds[0]);
      server_ = -1;
      error_ = "Xvfb cannot be started (is the xvfb package installed?)";
      return;
    }
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      error_ = "Xvfb started but reported no display";
      return;
    }
    display_ = ":" + number;
  }
  ~XSession() {
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // Why there is no server ("" when there is one).
  const std::string& Error() const { return error_; }
  const std::string& Display() const { return display_; }
  std::string DisplayVariable() const { return "DISPLAY=" + display_; }

  // Runs a desktop tool (xdotool ...) against this server; its output.
  RunResult Tool(const std::string& command) const {
    return RunCommand("env DISPLAY=" + display_ + " " + command);
  }
  // The ids of the windows whose title matches NAME (a regular expression).
  // Every window is listed and named one by one: a search by name misses
  // windows that SDL titles through _NET_WM_NAME only.
  std::vector<std::string> Windows(const std::string& name) const {
    const RunResult listed = Tool(
        "sh -c 'for w in $(xdotool search --class \"\" 2>/dev/null); do "
        "printf \"%s %s\\n\" \"$w\" \"$(xdotool getwindowname $w 2>/dev/null)\"; done'");
    const std::regex pattern(name);
    std::vector<std::string> ids;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
      const size_t space = line.find(' ');
      if (space == std::string::npos) continue;
      if (std::regex_search(line.substr(space + 1), pattern)) ids.push_back(line.substr(0, space));
    }
    return ids;
  }
  // Gives WINDOW the keyboard, then types KEYS (xdotool key names).
  void Key(const std::string& window, const std::string& keys) const {
    Tool("xdotool windowfocus --sync " + window + " key " + keys);
  }
  // A left click at (X, Y) of the screen. The pointer goes to a corner
  // first: a move that waits for the pointer to arrive (--sync) waits in
  // vain when it is there already.
  void Click(int x, int y) const {
    Tool("xdotool mousemove 0 0 mousemove --sync " + std::to_string(x) + " " + std::to_string(y) +
         " click 1");
  }

  struct Screen {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // row by row
  };
  // The screen (empty when it could not be read); with SAVEAS, also a PNG of it there.
  Screen Screenshot(const std::string& saveAs = {}) const {
    TempDir scratch;
    const std::string xwd = scratch / "screen.xwd", raw = scratch / "screen.rgb";
    if (Tool("xwd -root -silent -out " + ShellQuote(xwd)).exitCode != 0) return {};
    // The dump's size, from its header (big-endian words 4 and 5).
    const std::string header = ReadFile(xwd).substr(0, 24);
    if (header.size() < 24) return {};
    const auto word = [&](int at) {
      return int(uint8_t(header[at]) << 24 | uint8_t(header[at + 1]) << 16 | uint8_t(header[at + 2]) << 8 |
                 uint8_t(header[at + 3]));
    };
    Screen screen{word(16), word(20), {}};
    if (RunCommand("ffmpeg -loglevel error -y -i " + ShellQuote(xwd) + " -f rawvideo -pix_fmt rgb24 " +
                   ShellQuote(raw))
            .exitCode != 0)
      return {};
    if (!saveAs.empty())
      RunCommand("ffmpeg -loglevel error -y -i " + ShellQuote(xwd) + " " + ShellQuote(saveAs));
    const std::string bytes = ReadFile(raw);
    if (screen.width <= 0 || screen.height <= 0 || bytes.size() != size_t(screen.width) * screen.height * 3)
      return {};
    screen.rgb.assign(bytes.begin(), bytes.end());
    return screen;
  }
  std::optional<Rgb> PixelAt(int x, int y) const {
    const Screen screen = Screenshot();
    if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return std::nullopt;
    const size_t at = (size_t(y) * screen.width + x) * 3;
    return Rgb{screen.rgb[at], screen.rgb[at + 1], screen.rgb[at + 2]};
  }
  // Where WINDOW's top-left corner is on the screen.
  std::optional<std::pair<int, int>> WindowOrigin(const std::string& window) const {
    const RunResult geometry = Tool("xdotool getwindowgeometry --shell " + window);
    const size_t x = geometry.out.find("X="), y = geometry.out.find("Y=");
    if (geometry.exitCode != 0 || x == std::string::npos || y == std::string::npos) return std::nullopt;
    return std::pair{std::atoi(geometry.out.c_str() + x + 2), std::atoi(geometry.out.c_str() + y + 2)};
  }

  // Waits up to TIMEOUTMS for the pixel at (X, Y) to be within TOLERANCE of
  // RGB (0xRRGGBB); the time it took, or none.
  std::optional<int> WaitForColour(int x, int y, uint32_t rgb, int timeoutMs, int tolerance = 24) const {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      const int elapsed =
          int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                  .count());
      if (const std::optional<Rgb> pixel = PixelAt(x, y)) {
        const auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
        if (near(pixel->r, int(rgb >> 16 & 0xFF)) && near(pixel->g, int(rgb >> 8 & 0xFF)) &&
            near(pixel->b, int(rgb & 0xFF)))
          return elapsed;
      }
      if (elapsed > timeoutMs) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

 private:
  pid_t server_ = -1;
  std::string display_;
  std::string error_;
};

}  // namespace zol::test

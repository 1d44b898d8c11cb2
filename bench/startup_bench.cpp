// How long a show takes from the start of the process to its first frame,
// and whether that depends on the show's length: `zolviewer SHOW -render
// DIR -frames 0` run as a child process for a 5-slide package (the
// reference) and a 500-slide package, interleaved iteration by iteration.
// Both packages hold slides of the same kind: a picture of their own, a
// caption and a box, a dissolve into every slide, and the show's music. The
// first frame counts as written when its file is closed after writing
// (inotify), so the process's end (the sound file, shutting down) is left
// out; the whole process and its processor time (all threads; steadier than
// wall time on a machine shared with builds) are reported too. Goal: the
// 500-slide package within 10 % of the 5-slide one (counter ratio <= 1.1)
// and both under 300 ms. Counters are medians over the iterations, in ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "image/png_writer.h"
#include "render/pixel_image.h"

extern char** environ;

namespace zol {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLongShow = 500;
constexpr int kShortShow = 5;
constexpr int kPictureWidth = 960, kPictureHeight = 540;

fs::path ProgramFolder() {
  return fs::read_symlink("/proc/self/exe").parent_path();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A picture of its own for slide N: a diagonal gradient in the slide's hue
// with fine stripes, so that it compresses like a photo rather than a flat
// colour.
std::string SlidePicture(int n) {
  auto picture = MakeRef<TPixelImage>(kPictureWidth, kPictureHeight, TPixelFormat::kRGB32);
  const double hue = double(n % 37) / 37.0 * 6.283;
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) {
      const double t = double(x + y) / double(kPictureWidth + kPictureHeight);
      const int stripe = ((x * 7 + y * 3 + n) % 11) * 3;
      const auto channel = [&](double phase) {
        return uint32_t(std::clamp(128 + 100 * std::sin(hue + phase + 3 * t) + stripe, 0.0, 255.0));
      };
      picture->SetPixel(x, y, 0xFF000000u | channel(0) << 16 | channel(2.1) << 8 | channel(4.2));
    }
  return EncodePng(*picture).value_or(std::string());
}

// Two seconds of a 440 Hz tone, 44100 Hz stereo 16 bits.
std::string Music() {
  std::string pcm;
  for (int i = 0; i < 2 * 44100; ++i) {
    const auto sample = uint16_t(int16_t(std::lround(8000 * std::sin(2 * M_PI * 440 * i / 44100.0))));
    for (int channel = 0; channel < 2; ++channel) pcm += {char(sample & 0xFF), char(sample >> 8)};
  }
  auto le = [](uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
    return out;
  };
  return "RIFF" + le(uint32_t(36 + pcm.size()), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) +
         le(44100, 4) + le(176400, 4) + le(4, 2) + le(16, 2) + "data" + le(uint32_t(pcm.size()), 4) + pcm;
}

std::string Project(int slides) {
  std::string text =
      "object Music:Music\n object t:TMusicTrack\n  object i:TMusicItem\n   FileName=music.wav\n"
      "   Duration=2000\n  end\n end\nend\n"
      "[Main]\nopt_scr_width=1280\nopt_scr_height=720\nopt_repeat=repeat\n"
      "object TheEffect:AnEffect\ntime=500\nobject dissolve:dissolve\nstdidx=2\nchecked=1\nend\nend\n"
      "[Times]\nopt_slidescount=" +
      std::to_string(slides) + "\n";
  for (int i = 1; i <= slides; ++i)
    text += "opt_synchpos" + std::to_string(i) + "=" + std::to_string(i * 3000) + "\n";
  for (int i = 1; i <= slides; ++i) {
    const std::string n = std::to_string(i);
    text += "[Slide" + n + "]\nbstyle=1\nbcolor=1709126\nobject Container:Root\n" +
            "object Picture:Image\nGUID=picture" + n + "\nImageName=picture" + n + ".png\n" +
            "object :KeyPoint\nTime=0\nScaleX=70\nScaleY=70\nend\n"
            "object :KeyPoint\nOrigin=SlideEnd\nTime=0\nScaleX=80\nScaleY=80\nend\nend\n"
            "object Caption:Text\nGUID=caption" +
            n + "\nText=Slide " + n +
            "\nTextColor=16777215\nobject :KeyPoint\nPosition=0,80\nScaleX=8\nScaleY=8\nend\nend\n"
            "object Band:Box\nGUID=band" +
            n + "\nSize=1280,90\nColor1=0\nAlpha1=120\nobject :KeyPoint\nPosition=0,80\nend\nend\nend\n";
  }
  return text;
}

// The two packages, made once in a scratch folder that later runs reuse.
struct TPackages {
  fs::path folder = fs::temp_directory_path() / "zol-startup-bench";
  fs::path shortShow = folder / "short.zolshow";
  fs::path longShow = folder / "long.zolshow";
  bool ready = false;

  TPackages() {
    fs::create_directories(folder / "media");
    const fs::path media = folder / "media";
    for (int i = 1; i <= kLongShow; ++i) {
      const fs::path picture = media / ("picture" + std::to_string(i) + ".png");
      if (!fs::exists(picture)) WriteFile(picture, SlidePicture(i));
    }
    WriteFile(media / "music.wav", Music());
    const fs::path zolpack = ProgramFolder() / "zolpack";
    ready = true;
    for (const auto& [slides, package] : {std::pair{kShortShow, shortShow}, {kLongShow, longShow}}) {
      if (fs::exists(package)) continue;
      const fs::path project = media / ("show" + std::to_string(slides) + ".zol");
      WriteFile(project, Project(slides));
      const std::string command = "'" + zolpack.string() + "' build '" + project.string() + "' -o '" +
                                  package.string() + "' --compress >/dev/null";
      ready = std::system(command.c_str()) == 0 && ready;
    }
  }
};

struct TTimes {
  double firstFrame = 0;  // ms from the start of the process to the first frame's file closed
  double process = 0;     // ms to the end of the process
  double cpu = 0;         // ms of processor time of the whole process (all its threads)
  bool ok = false;
};

// Runs zolviewer on PACKAGE for the frame at 0 ms into a fresh folder.
TTimes StartToFirstFrame(const fs::path& package, const fs::path& out) {
  TTimes times;
  fs::remove_all(out);
  fs::create_directories(out);
  const int watch = inotify_init1(IN_CLOEXEC);
  if (watch < 0 || inotify_add_watch(watch, out.c_str(), IN_CLOSE_WRITE) < 0) return times;
  const std::string viewer = (ProgramFolder() / "zolviewer").string();
  std::vector<std::string> args = {viewer, package.string(), "-render", out.string(), "-frames", "0"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const Clock::time_point start = Clock::now();
  pid_t child = 0;
  const bool spawned = posix_spawn(&child, viewer.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!spawned) {
    close(watch);
    return times;
  }
  // The frame's file closed after writing ends the wait.
  alignas(inotify_event) char buffer[4096];
  for (bool seen = false; !seen;) {
    const ssize_t length = read(watch, buffer, sizeof buffer);
    if (length <= 0) break;
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len && std::strcmp(event->name, "frame_00000000.png") == 0) {
        times.firstFrame = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        seen = true;
      }
      at += ssize_t(sizeof(inotify_event) + event->len);
    }
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  times.process = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  times.cpu = (double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000);
  close(watch);
  times.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && times.firstFrame > 0;
  return times;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  static const TPackages packages;
  if (!packages.ready) {
    state.SkipWithError("the packages could not be made (zolpack beside this program?)");
    return;
  }
  const fs::path out = packages.folder / "frames";
  // One run of each first: the page cache and the GL driver's shader cache
  // hold what they will hold for every later run.
  StartToFirstFrame(packages.shortShow, out);
  StartToFirstFrame(packages.longShow, out);
  std::vector<double> shortFrame, longFrame, shortProcess, longProcess, shortCpu, longCpu;
  for (auto _ : state) {
    // Alternate which goes first, so that neither always follows the other.
    const bool longFirst = shortFrame.size() % 2 == 1;
    TTimes a = StartToFirstFrame(longFirst ? packages.longShow : packages.shortShow, out);
    TTimes b = StartToFirstFrame(longFirst ? packages.shortShow : packages.longShow, out);
    const TTimes& shortRun = longFirst ? b : a;
    const TTimes& longRun = longFirst ? a : b;
    if (!shortRun.ok || !longRun.ok) {
      state.SkipWithError("zolviewer -render failed");
      return;
    }
    shortFrame.push_back(shortRun.firstFrame);
    longFrame.push_back(longRun.firstFrame);
    shortProcess.push_back(shortRun.process);
    longProcess.push_back(longRun.process);
    shortCpu.push_back(shortRun.cpu);
    longCpu.push_back(longRun.cpu);
    state.SetIterationTime(longRun.firstFrame / 1000);
  }
  state.counters["short_first_frame_ms"] = Median(shortFrame);
  state.counters["long_first_frame_ms"] = Median(longFrame);
  state.counters["ratio"] = Median(longFrame) / Median(shortFrame);
  state.counters["short_process_ms"] = Median(shortProcess);
  state.counters["long_process_ms"] = Median(longProcess);
  state.counters["short_cpu_ms"] = Median(shortCpu);
  state.counters["long_cpu_ms"] = Median(longCpu);
  fs::remove_all(out);
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
}  // namespace zol

BENCHMARK_MAIN();

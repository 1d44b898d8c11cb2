// What the engine's frames cost: a 60-slide show with a full-HD picture on
// every slide and a transition into every slide (the families in turn),
// played headless on the virtual clock and drawn at 60 frames a second of
// that clock, at 1920 x 1080 and 1280 x 720 on Mesa. Each benchmark
// iteration is one frame:
// - BM_EnginePlay: the engine's steps up to the frame's time (loading the
//   slides, which the loader thread does meanwhile in a window), then the
//   frame composed and drawn until the device has finished it (a one-pixel
//   read). Counters: frames per second of wall time, ms per frame, the
//   share of frames whose composition (the frame's step and drawing) took
//   longer than a 60 Hz frame, 16.7 ms, and what the steps before each
//   frame cost.
// - BM_EngineRender: every fourth of those frames read back whole, as
//   -render writes them (15 frames a second of the clock).
// - BM_FrameRenderer: the reference in the same run: the same frames read
//   back whole through the frame renderer -render used before the engine
//   (no clock, no music, the slide window loaded before each frame).
// On Mesa's llvmpipe the rasteriser's threads do nearly all the drawing, and
// real time on a machine shared with builds is inflated several times:
// cpu_ms_per_frame (all threads of the process) is the dependable figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless_engine.h"
#include "foundation/ini_file.h"
#include "frame_timing.h"
#include "image/image_loaders.h"
#include "image/placeholder_picture.h"
#include "image/png_writer.h"
#include "model/kinds/picture_kinds.h"
#include "package/real_file_source.h"
#include "render/color.h"
#include "shell/show_frame_renderer.h"

namespace zol {
namespace {

constexpr int kSlides = 60;
constexpr int kSlideMs = 400;       // each slide's place on the time line
constexpr int kTransitionMs = 200;  // the transition into it: half of it
constexpr double kFrameMs = 1000.0 / 60;
constexpr double kBudgetMs = 1000.0 / 60;

const char* const kEffects[] = {
    "ref=push\ndirection=0100\n",
    "ref=slide\ndirection=1000\n",
    "ref=dissolve\n",
    "ref=gates\ndirection=00001000\n",
    "ref=shapes\naction=01\ndirection=100\nsmoothline=0.1\n",
    "ref=page\ndirection=00000001\n",
    "ref=mosaic\ncols=8\nrows=6\nappearence=40\n",
    "ref=hourhand\naction=10\ndirection=000010000\n",
    "ref=flip\ndirection=0010\nnonlinear_speed=1\n",
    "ref=swap\ndirection=0010\n",
    "ref=curling\naction=01\ndirection=00010000\nusecolor=1\ncolor=16711680\nusevolume=1\nradius=0.05\npipe="
    "0\n",
};

// Four photo-like full-HD pictures in a scratch folder, and the show that uses them.
struct TBenchShow {
  std::filesystem::path folder;
  std::string text;

  TBenchShow() {
    folder = std::filesystem::temp_directory_path() / "zol-engine-bench";
    std::filesystem::create_directories(folder);
    for (int k = 0; k < 4; ++k) {
      const std::filesystem::path path = folder / ("photo" + std::to_string(k) + ".png");
      if (std::filesystem::exists(path)) continue;
      auto photo = MakeRef<TPixelImage>(1920, 1080, TPixelFormat::kARGB32);
      for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x)
          photo->SetPixel(x, y,
                          PackColor(uint8_t(x * 255 / 1920), uint8_t(y * 255 / 1080),
                                    uint8_t(k * 60 + ((x ^ y) & 31)), 255));
      std::string error;
      WritePngFile(*photo, path.string(), error);
    }
    text = "[Main]\nopt_scr_width=1920\nopt_scr_height=1080\n[Times]\nopt_slidescount=" +
           std::to_string(kSlides) + "\n";
    for (int k = 1; k <= kSlides; ++k)
      text += "opt_synchpos" + std::to_string(k) + "=" + std::to_string(k * kSlideMs) + "\n";
    for (int k = 1; k <= kSlides; ++k)
      text += "[Slide" + std::to_string(k) + "]\nbstyle=1\nbcolor=" + std::to_string(k * 40503 % 0xFFFFFF) +
              "\nobject TheEffect:AnEffect\n" + kEffects[(k - 1) % std::size(kEffects)] +
              "time=" + std::to_string(kTransitionMs) +
              "\nend\nobject Container:Root\nobject Photo:Image\nGUID=Photo" +
              "\nImageName=" + (folder / ("photo" + std::to_string(k % 4) + ".png")).string() +
              "\nend\nend\n";
  }

  TRef<TIniFile> Tree() const {
    auto tree = MakeRef<TIniFile>();
    tree->Load(text);
    return tree;
  }
};

const TBenchShow& Show() {
  static const TBenchShow show;
  return show;
}

void InstallPictures() {
  InstallImageLoaders();
  InstallPlaceholderPicture();
  InstallPictureKinds();
}

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// CPU time of every thread of the process (the rasteriser's too), ms.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Frames of the whole show at 60 frames a second of the clock.
int64_t ShowFrames() {
  return int64_t(double(kSlides) * kSlideMs / kFrameMs);
}
// Frames read back whole: every fourth.
constexpr int kRenderStride = 4;

void Report(benchmark::State& state, const std::vector<double>& frameMs, const std::vector<double>& composeMs,
            double wallMs, double cpuMs) {
  if (frameMs.empty()) return;
  state.counters["frames_per_second"] = double(frameMs.size()) * 1000 / wallMs;
  state.counters["ms_per_frame"] = wallMs / double(frameMs.size());
  state.counters["cpu_ms_per_frame"] = cpuMs / double(frameMs.size());
  std::vector<double> sorted = composeMs.empty() ? frameMs : composeMs;
  std::sort(sorted.begin(), sorted.end());
  const auto over = std::count_if(sorted.begin(), sorted.end(), [](double ms) { return ms > kBudgetMs; });
  state.counters["share_over_16_7ms"] = double(over) / double(sorted.size());
  state.counters["median_ms"] = sorted[sorted.size() / 2];
  if (!composeMs.empty()) {
    // What the steps between frames cost (the clock, the loader's slides,
    // the music): the frame's time beyond its composition.
    double steps = 0;
    for (size_t i = 0; i < frameMs.size(); ++i) steps += frameMs[i] - composeMs[i];
    state.counters["steps_ms_per_frame"] = steps / double(frameMs.size());
  }
  state.counters["p95_ms"] = sorted[sorted.size() * 95 / 100];
}

std::unique_ptr<THeadlessEngine> OpenEngine(benchmark::State& state, int width, int height) {
  InstallPictures();
  THeadlessSetup setup;
  setup.size = {width, height};
  setup.sourceSetup = {"", 1};
  std::string message;
  std::unique_ptr<THeadlessEngine> run = THeadlessEngine::Open(
      MakeRef<TFileAccessor>(MakeRef<TRealFileSource>()), Show().Tree(), setup, message);
  if (!run) state.SkipWithError(message.c_str());
  return run;
}

void EnginePlay(benchmark::State& state, int width, int height) {
  std::unique_ptr<THeadlessEngine> run = OpenEngine(state, width, height);
  if (!run) return;
  std::vector<double> frameMs, composeMs;
  int64_t frame = 0;
  const auto wall = std::chrono::steady_clock::now();
  const double cpu = ProcessCpuMs();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    run->AdvanceTo(double(frame++) * kFrameMs);
    const auto compose = std::chrono::steady_clock::now();
    if (!run->DrawNow()) state.SkipWithError("a frame was not drawn");
    WaitForFrame(run->Engine().Controller().Drawer().Screen());
    composeMs.push_back(MsSince(compose));
    frameMs.push_back(MsSince(start));
  }
  Report(state, frameMs, composeMs, MsSince(wall), ProcessCpuMs() - cpu);
}

// Frames read back whole, every kRenderStride-th of the show, from RENDER (time -> frame).
template <class TRender>
void ReadBackFrames(benchmark::State& state, TRender render) {
  std::vector<double> frameMs;
  int64_t frame = 0;
  const auto wall = std::chrono::steady_clock::now();
  const double cpu = ProcessCpuMs();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    TRef<TPixelImage> image = render(double(frame) * kFrameMs);
    frame += kRenderStride;
    if (!image) state.SkipWithError("a frame was not drawn");
    frameMs.push_back(MsSince(start));
  }
  Report(state, frameMs, {}, MsSince(wall), ProcessCpuMs() - cpu);
}

void EngineRender(benchmark::State& state, int width, int height) {
  std::unique_ptr<THeadlessEngine> run = OpenEngine(state, width, height);
  if (run) ReadBackFrames(state, [&](double time) { return run->RunTo(time); });
}

void FrameRenderer(benchmark::State& state, int width, int height) {
  InstallPictures();
  auto source = MakeRef<TZolSource>(MakeRef<TFileAccessor>(MakeRef<TRealFileSource>()), Show().Tree(),
                                    TZolSourceSetup{"", 1});
  std::string message;
  std::unique_ptr<TShowFrameRenderer> renderer =
      TShowFrameRenderer::Open(source, {width, height}, false, message);
  if (!renderer) {
    state.SkipWithError(message.c_str());
    return;
  }
  ReadBackFrames(state, [&](double time) { return renderer->RenderAt(time); });
}

void Register() {
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1280, 720}}) {
    const std::string size = "/" + std::to_string(w) + "x" + std::to_string(h);
    benchmark::RegisterBenchmark(("BM_EnginePlay" + size).c_str(),
                                 [w, h](benchmark::State& state) { EnginePlay(state, w, h); })
        ->Iterations(ShowFrames())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_EngineRender" + size).c_str(),
                                 [w, h](benchmark::State& state) { EngineRender(state, w, h); })
        ->Iterations(ShowFrames() / kRenderStride)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_FrameRenderer" + size).c_str(),
                                 [w, h](benchmark::State& state) { FrameRenderer(state, w, h); })
        ->Iterations(ShowFrames() / kRenderStride)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace
}  // namespace zol

int main(int argc, char** argv) {
  zol::Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// What a transition frame costs: two full-size slides (a picture each) composed
// through every transition family by the scene drawer and the transition
// driver, headless, at 1920 x 1080 and at 1280 x 720, against the cross-fade
// in the same run. Each frame is a whole player frame: clear, capture(s),
// the filter's triangles, present, and a one-pixel read so the device has
// finished. The progress walks through the transition, so every part of
// each effect is paid for. Prints ms per frame per family and the ratio to
// the cross-fade, with a frame without transition for scale; the goal is every family within 16.7 ms at 1280
// x 720 on Mesa's llvmpipe. Run with --benchmark_enable_random_interleaving on a busy machine.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frame_timing.h"
#include "model/catalog/zol_filter.h"
#include "render/color.h"
#include "render/draw_item.h"
#include "render/drawer/t3d_drawer.h"
#include "render/gl/gl_engine.h"
#include "render/headless_draw_device.h"
#include "render/image_draw_params.h"
#include "render/memory_picture.h"
#include "render/surface_3d.h"
#include "transitions/slide_transition_driver.h"

namespace zol {
namespace {

struct TFamily {
  const char* name;
  TEffectType type;
  std::vector<uint8_t> flags;
  std::vector<int32_t> ints;
  std::vector<float> reals;
  double smoothline;
};

// One fixed variant of each family, with its usual settings.
const std::vector<TFamily>& Families() {
  static const std::vector<TFamily> families = {
      // No transition: the incoming slide alone, what any frame costs.
      {"plain", TEffectType::None, {}, {}, {}, 0.001},
      {"crossfade", TEffectType::Dissolve, {1}, {}, {}, 0.001},
      {"clock", TEffectType::HourHand, {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}, {}, {0}, 0.35},
      {"broom", TEffectType::HourHand, {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {}, {0.2f}, 0.35},
      {"circle", TEffectType::Shapes, {0, 1, 1, 0, 0}, {50, 50}, {}, 0.1},
      {"square", TEffectType::Shapes, {0, 1, 0, 0, 1}, {30, 60}, {}, 0.1},
      {"gates", TEffectType::Gates, {0, 0, 0, 0, 0, 0, 1, 0}, {}, {}, 0.05},
      {"page", TEffectType::Page, {0, 0, 0, 0, 0, 0, 0, 1}, {}, {}, 0.1},
      {"mosaic", TEffectType::Mosaic, {1}, {16, 9, 50, 4711}, {}, 0.001},
      {"push", TEffectType::Push, {1, 0, 0, 0}, {}, {}, 0.001},
      {"slide", TEffectType::Slide, {0, 0, 0, 1}, {}, {}, 0.001},
      {"curl_page",
       TEffectType::Curling,
       {0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1},
       {0, 0xC02020},
       {0.05f, 0.125f},
       0.001},
      {"curl_pipe",
       TEffectType::Curling,
       {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1},
       {1, 0},
       {0.04f, 0.125f},
       0.001},
      {"flip", TEffectType::Flip, {0, 0, 1, 0, 0, 1}, {}, {0.5f}, 0.001},
      {"swap", TEffectType::Swap, {0, 1, 0, 0}, {}, {4, 1, 60}, 0.001},
  };
  return families;
}

TRef<TPixelImage> Photo(int width, int height, int seed) {
  auto p = MakeRef<TPixelImage>(width, height, TPixelFormat::kARGB32);
  std::vector<uint32_t> row(static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      row[size_t(x)] = PackColor(uint8_t(x * 255 / width), uint8_t(y * 255 / height),
                                 uint8_t(seed * 90 + ((x ^ y) & 31)), 255);
    p->WriteRow(y, 0, width, row.data());
  }
  return p;
}

// A slide: its picture over the whole output.
class TSlideItem : public TDrawItem {
 public:
  explicit TSlideItem(TMemoryPicture& picture) : picture_(picture) {}
  void Draw(TDeviceDrawer& drawer) override {
    drawer.DrawImage(picture_, {0, 0, 0}, params_, {1, 0, 0}, {0, 1, 0}, {0, 0});
  }
  TImageDrawParams params_;

 private:
  TMemoryPicture& picture_;
};

class TFrameItem : public TDrawItem {
 public:
  TDrawItem* outgoing = nullptr;
  TDrawItem* incoming = nullptr;
  TFilterParams* transition = nullptr;
  void Draw(TDeviceDrawer& drawer) override {
    drawer.ClearAll(kOpaqueBlack, true);
    drawer.DrawTransition(outgoing, incoming, transition);
  }
};

// Per family and width: ms of real time and of the calling thread's CPU time
// per frame, from the last run of its benchmark.
struct TTimes {
  double real = 0;
  double cpu = 0;      // the calling thread
  double process = 0;  // every thread: the rasteriser's work too
};
std::map<std::string, TTimes>& Results() {
  static std::map<std::string, TTimes> results;
  return results;
}

double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void TransitionFrames(benchmark::State& state, const TFamily& family, int width, int height) {
  InstallTransitions();
  THeadlessOutput<T3DDrawer> output = OpenDrawer(state, width, height);
  if (!output) return;
  T3DDrawer* drawer = output.drawing.get();
  auto first = MakeRef<TMemoryPicture>(Photo(width, height, 0));
  auto second = MakeRef<TMemoryPicture>(Photo(width, height, 1));
  auto outgoing = MakeRef<TSlideItem>(*first);
  auto incoming = MakeRef<TSlideItem>(*second);
  drawer->PrepareImage(*first, outgoing->params_);
  drawer->PrepareImage(*second, incoming->params_);
  TZolEffect effect;
  effect.type = family.type;
  effect.flags = family.flags;
  effect.ints = family.ints;
  effect.reals = family.reals;
  effect.variantCount = 1;
  constexpr double kDuration = 1000;
  auto transition = MakeRef<TZolFilter>(TSlideEffect{effect, kDuration, family.smoothline});
  auto frame = MakeRef<TFrameItem>();
  frame->outgoing = outgoing.get();
  frame->incoming = incoming.get();
  frame->transition = transition.get();
  auto& driver = static_cast<TSlideTransitionDriver&>(*GetTransitionDriver());
  // The first frames make the render targets and the programs: the steady
  // state is what a transition of many frames costs.
  for (int warm = 0; warm < 3; ++warm) {
    transition->SetElapsed(float(kDuration * 0.5));
    drawer->DrawItem(*frame);
    WaitForFrame(drawer->Screen());
  }
  int step = 0;
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = CpuMs(CLOCK_THREAD_CPUTIME_ID);
  const double processStart = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
  for (auto _ : state) {
    // 0.025 .. 0.975 in 20 steps: the whole transition, never its ends.
    transition->SetElapsed(float(kDuration * (0.025 + 0.05 * (step++ % 20))));
    drawer->DrawItem(*frame);
    WaitForFrame(drawer->Screen());
  }
  const double realMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const double cpuMs = CpuMs(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
  const double processMs = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - processStart;
  const auto expected = family.type == TEffectType::None ? TSlideTransitionDriver::TOutcome::IncomingOnly
                                                         : TSlideTransitionDriver::TOutcome::Filtered;
  if (driver.LastOutcome() != expected) state.SkipWithError("not drawn as expected");
  const double frames = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["ms_per_frame"] = realMs / frames;
  state.counters["thread_ms_per_frame"] = cpuMs / frames;
  state.counters["cpu_ms_per_frame"] = processMs / frames;
  Results()[std::string(family.name) + "/" + std::to_string(width)] = {realMs / frames, cpuMs / frames,
                                                                       processMs / frames};
}

void Register() {
  for (const TFamily& family : Families()) {
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1280, 720}}) {
      benchmark::RegisterBenchmark(
          ("BM_Transition/" + std::string(family.name) + "/" + std::to_string(w)).c_str(),
          [&family, w, h](benchmark::State& state) { TransitionFrames(state, family, w, h); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
}

}  // namespace
}  // namespace zol

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  zol::Register();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  auto& results = zol::Results();
  for (int width : {1920, 1280}) {
    auto fade = results.find("crossfade/" + std::to_string(width));
    if (fade == results.end()) continue;
    std::printf(
        "\n%d wide, ms per frame (ratio to the cross-fade): real time; CPU time of all threads (the frame's\n"
        "work, what the real time is on an idle machine with the rasteriser's threads on every core); the\n"
        "calling thread's CPU time%s\n",
        width, width == 1280 ? "; goal: within 16.7 ms" : "");
    for (const auto& family : zol::Families()) {
      using zol::TTimes;
      auto it = results.find(std::string(family.name) + "/" + std::to_string(width));
      if (it == results.end()) continue;
      const TTimes& t = it->second;
      const TTimes& f = fade->second;
      std::printf("  %-10s real %7.2f x%.2f   cpu %7.2f x%.2f   thread %6.2f x%.2f\n", family.name, t.real,
                  t.real / f.real, t.process, t.process / f.process, t.cpu, t.cpu / f.cpu);
    }
  }
  return 0;
}

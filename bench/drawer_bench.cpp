// What the scene drawer's effects cost: a 1920 x 1080 frame of 30 full-HD
// pictures (a 6 x 5 grid, each shrunk to 320 x 216), five of them blurred,
// drawn headless through T3DDrawer; in the same run the same frame without
// blur through the drawer (with the drawer's sampling, and with plain
// bilinear sampling), and the same pictures as plain bilinear quads straight
// through the screen layer (no drawer, no effects). Every frame waits for
// the device (a one-pixel read). Prints ms per frame and the ratios to the
// plain quads. Run with --benchmark_enable_random_interleaving on a busy
// machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "frame_timing.h"
#include "render/color.h"
#include "render/draw_item.h"
#include "render/drawer/t3d_drawer.h"
#include "render/gl/gl_engine.h"
#include "render/headless_draw_device.h"
#include "render/image_draw_params.h"
#include "render/image_texture.h"
#include "render/memory_picture.h"
#include "render/surface_3d.h"

namespace zol {
namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kPictures = 30, kColumns = 6, kRows = 5;
constexpr float kCellWidth = float(kWidth) / kColumns, kCellHeight = float(kHeight) / kRows;
// A blur of about ten half-size texels: one doubling pass and a last one.
constexpr float kBlur = 20000;

bool Blurred(int index) {
  return index % 6 == index / 6;  // 0, 7, 14, 21, 28
}

TRef<TPixelImage> FullHd(int index) {
  auto p = MakeRef<TPixelImage>(kWidth, kHeight, TPixelFormat::kARGB32);
  std::vector<uint32_t> row(kWidth);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x)
      row[size_t(x)] = PackColor(uint8_t(x >> 3), uint8_t(y >> 2), uint8_t(index * 8 + ((x ^ y) & 15)), 255);
    p->WriteRow(y, 0, kWidth, row.data());
  }
  return p;
}

class TPictureItem : public TDrawItem {
 public:
  TPictureItem(TMemoryPicture& picture, int index, float blur, TTextureFiltering filtering)
      : picture_(picture), index_(index), blur_(blur) {
    params_.filtering = filtering;
  }
  float GetBlur() override { return blur_; }
  void Draw(TDeviceDrawer& drawer) override {
    const float sx = kCellWidth / kWidth, sy = kCellHeight / kHeight;
    drawer.DrawImage(picture_, {(index_ % kColumns) * kCellWidth, (index_ / kColumns) * kCellHeight, 0},
                     params_, {sx, 0, 0}, {0, sy, 0}, {0, 0});
  }

 private:
  TMemoryPicture& picture_;
  int index_;
  float blur_;
  TImageDrawParams params_;
};

class TFrameItem : public TDrawItem {
 public:
  explicit TFrameItem(std::vector<TRef<TPictureItem>>& items) : items_(items) {}
  void Draw(TDeviceDrawer& drawer) override {
    drawer.ClearAll(kOpaqueBlack, false);
    for (auto& item : items_) drawer.DrawItem(*item);
  }

 private:
  std::vector<TRef<TPictureItem>>& items_;
};

const std::vector<TRef<TPixelImage>>& Pictures() {
  static const std::vector<TRef<TPixelImage>> pictures = [] {
    std::vector<TRef<TPixelImage>> list;
    for (int i = 0; i < kPictures; ++i) list.push_back(FullHd(i));
    return list;
  }();
  return pictures;
}

void DrawerFrames(benchmark::State& state, bool blur, TTextureFiltering filtering) {
  THeadlessOutput<T3DDrawer> output = OpenDrawer(state, kWidth, kHeight);
  if (!output) return;
  T3DDrawer* drawer = output.drawing.get();
  std::vector<TRef<TMemoryPicture>> pictures;
  std::vector<TRef<TPictureItem>> items;
  for (int i = 0; i < kPictures; ++i) {
    pictures.push_back(MakeRef<TMemoryPicture>(Pictures()[size_t(i)]));
    items.push_back(MakeRef<TPictureItem>(*pictures.back(), i, blur && Blurred(i) ? kBlur : 0, filtering));
  }
  auto frame = MakeRef<TFrameItem>(items);
  drawer->DrawItem(*frame);  // the textures go up outside the timing
  WaitForFrame(drawer->Screen());
  for (auto _ : state) {
    drawer->DrawItem(*frame);
    WaitForFrame(drawer->Screen());
  }
  ReportMsPerFrame(state);
  state.counters["blurs"] = double(drawer->Stats().blurs);
}

// Pictures as shows draw them: filtering left to the drawer, so shrunk
// pictures sample their mip levels anisotropically.
void BM_DrawerWithBlur(benchmark::State& state) {
  DrawerFrames(state, true, TTextureFiltering::Default);
}

void BM_DrawerWithoutBlur(benchmark::State& state) {
  DrawerFrames(state, false, TTextureFiltering::Default);
}

// Plain bilinear sampling, as the screen quads below: the drawer's own cost.
void BM_DrawerBilinear(benchmark::State& state) {
  DrawerFrames(state, false, TTextureFiltering::Bilinear);
}

void BM_ScreenQuads(benchmark::State& state) {
  THeadlessOutput<T3DScreen> output = OpenScreen(state, kWidth, kHeight);
  if (!output) return;
  T3DScreen* screen = output.drawing.get();
  std::vector<TRef<TImageTexture>> textures;
  for (int i = 0; i < kPictures; ++i)
    textures.push_back(MakeRef<TImageTexture>(*screen, Pictures()[size_t(i)]));
  const uint32_t white[4] = {kOpaqueWhite, kOpaqueWhite, kOpaqueWhite, kOpaqueWhite};
  const TRectF uv{0, 0, kWidth, kHeight};
  auto draw = [&] {
    screen->BeginScene();
    screen->ClearAll(kOpaqueBlack, false);
    for (int i = 0; i < kPictures; ++i) {
      TCustomTexture* list[] = {textures[size_t(i)].get()};
      screen->DrawTexturedQuad(list, white, &uv, {kCellWidth, 0, 0}, {0, kCellHeight, 0}, {0, 0},
                               {(i % kColumns) * kCellWidth, (i / kColumns) * kCellHeight, 0}, 1);
    }
    screen->EndScene(true);
    WaitForFrame(*screen);
  };
  draw();  // the textures go up outside the timing
  for (auto _ : state) draw();
  ReportMsPerFrame(state);
}

BENCHMARK(BM_DrawerWithBlur)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0)->Repetitions(3);
BENCHMARK(BM_DrawerWithoutBlur)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0)->Repetitions(3);
BENCHMARK(BM_DrawerBilinear)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0)->Repetitions(3);
BENCHMARK(BM_ScreenQuads)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0)->Repetitions(3);

// Keeps the best time per frame of each benchmark's repetitions (other work
// on the machine only ever adds time) for the ratios printed at the end.
class TBestFrameReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> best;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations <= 0) continue;
      const double ms = run.real_accumulated_time * 1000.0 / double(run.iterations);
      auto [it, fresh] = best.emplace(run.run_name.function_name, ms);
      if (!fresh) it->second = std::min(it->second, ms);
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace
}  // namespace zol

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  zol::TBestFrameReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& best = reporter.best;
  if (best.count("BM_ScreenQuads")) {
    const double quads = best.at("BM_ScreenQuads");
    for (const char* name : {"BM_DrawerWithBlur", "BM_DrawerWithoutBlur", "BM_DrawerBilinear"})
      if (best.count(name))
        std::printf("%s: %.2f ms/frame against plain screen quads %.2f (ratio %.2f)\n", name, best.at(name),
                    quads, best.at(name) / quads);
  }
  benchmark::Shutdown();
  return 0;
}

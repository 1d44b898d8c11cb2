// What the drawing benchmarks share: a headless output with its screen layer
// or scene drawer, waiting until the GPU has finished a frame (a frame
// queued is not a frame drawn) and reporting milliseconds per frame from the
// iteration count.
#pragma once

#include <benchmark/benchmark.h>

#include "render/drawer/t3d_drawer.h"
#include "render/gl/gl_engine.h"
#include "render/headless_draw_device.h"
#include "render/renderer_3d.h"
#include "render/screen_3d.h"
#include "render/surface_3d.h"

namespace zol {

// A headless output of WIDTH x HEIGHT and what draws on it.
template <class TDrawing>
struct THeadlessOutput {
  TRef<THeadlessDrawDevice> device;
  TRef<TDrawing> drawing;
  explicit operator bool() const { return bool(drawing); }
};

// The screen layer on a new headless output; empty (the benchmark marked as
// failed) without a GL context.
inline THeadlessOutput<T3DScreen> OpenScreen(benchmark::State& state, int width, int height) {
  InstallGLEngine();
  THeadlessOutput<T3DScreen> out{MakeRef<THeadlessDrawDevice>(width, height), MakeRef<T3DScreen>()};
  out.drawing->Bind(out.device.get());
  if (out.drawing->Renderer()) return out;
  state.SkipWithError("no GL context");
  return {};
}

// The scene drawer on a new headless output, sending every picture at once
// (exact frames); empty without a GL context.
inline THeadlessOutput<T3DDrawer> OpenDrawer(benchmark::State& state, int width, int height) {
  InstallGLEngine();
  THeadlessOutput<T3DDrawer> out{MakeRef<THeadlessDrawDevice>(width, height), MakeRef<T3DDrawer>()};
  out.drawing->Open(out.device.get());
  if (!out.drawing->IsReady()) {
    state.SkipWithError("no GL context");
    return {};
  }
  out.drawing->SetUploadBudget(-1);
  return out;
}

// Reads one pixel of the back buffer back, which waits for every draw before it.
inline void WaitForFrame(T3DScreen& screen) {
  const TRect pixel{0, 0, 1, 1};
  TRef<T3DSurface> back = screen.Renderer()->GetBackBuffer();
  TRef<TPixelImage> one = back->Lock(&pixel, true);
  benchmark::DoNotOptimize(one->GetPixel(0, 0));
  back->Unlock(one.get());
}

// Each iteration is one frame: the inverted rate is seconds per frame, shown
// in the benchmark's time unit.
inline void ReportMsPerFrame(benchmark::State& state) {
  state.counters["ms_per_frame"] = benchmark::Counter(
      double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace zol

// What the drawing benchmarks share: waiting until the GPU has finished a
// frame (a frame queued is not a frame drawn) and reporting milliseconds per
// frame from the iteration count.
#pragma once

#include <benchmark/benchmark.h>

#include "render/renderer_3d.h"
#include "render/screen_3d.h"
#include "render/surface_3d.h"

namespace zol {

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

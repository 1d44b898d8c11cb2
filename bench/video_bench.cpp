// What decoding video costs, on a 10-second 1920 x 1080 H.264 clip made by
// the ffmpeg program at the first run:
// - BM_ExtractorDecode: every frame in order through the frame source and
//   the extractor's worker into two Y/U/V images (what a playing video
//   object asks for), against BM_FfmpegNull: `ffmpeg -i CLIP -f null -` on
//   the same file in the same run; ratio_to_ffmpeg is the goal's figure
//   (at most 1.2).
// - BM_EngineVideo: the engine on the virtual clock playing a slide with the
//   clip at 25 frames a second (headless, Mesa), against BM_EngineStill: the
//   same slide with the clip's first frame as a picture; per-frame time and
//   p95 tell the pacing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/headless_engine.h"
#include "foundation/file_stream.h"
#include "foundation/ini_file.h"
#include "frame_timing.h"
#include "image/image_loaders.h"
#include "image/placeholder_picture.h"
#include "model/kinds/picture_kinds.h"
#include "package/real_file_source.h"
#include "video/video_install.h"
#include "video/win_video_source.h"
#include "video/yuv_image.h"
#include "video/zol_video_extractor.h"

namespace zol {
namespace {

namespace fs = std::filesystem;
constexpr int kFrames = 250;  // 10 s at 25 fps
constexpr double kFrameMs = 40;

fs::path Folder() {
  static const fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / "zol-video-bench";
    fs::create_directories(f);
    return f;
  }();
  return folder;
}

// The clip and a still of its first frame, made once.
const std::string& Clip() {
  static const std::string path = [] {
    const fs::path clip = Folder() / "clip1080.mp4", still = Folder() / "still1080.png";
    if (!fs::exists(clip))
      std::system(("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=1920x1080:r=25:d=10 -c:v libx264 "
                   "-preset veryfast -g 50 -pix_fmt yuv420p '" + clip.string() + "'").c_str());
    if (!fs::exists(still))
      std::system(("ffmpeg -nostdin -v error -y -i '" + clip.string() + "' -frames:v 1 '" + still.string() + "'")
                      .c_str());
    return clip.string();
  }();
  return path;
}

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double FfmpegMs() {
  const auto start = std::chrono::steady_clock::now();
  std::system(("ffmpeg -nostdin -v error -threads 0 -i '" + Clip() + "' -f null -").c_str());
  return MsSince(start);
}

double ExtractorMs() {
  const auto start = std::chrono::steady_clock::now();
  TRef<TWinVideoSource> source =
      TWinVideoSource::Open(MakeRef<TFileStream>(Clip(), TFileStream::Mode::Read), Clip());
  if (!source) return -1;
  auto extractor = MakeRef<TZolVideoExtractor>(source, false);
  extractor->Start();
  for (int i = 0; i < 2; ++i)
    extractor->AddImage(MakeRef<TYUVImage>(source->Width(), source->Height(), TVideoPath::Planes));
  // As playback asks: the frame now, waited for, and the next one ahead.
  for (int frame = 0; frame < source->FrameCount(); ++frame) {
    extractor->Request(true, frame);
    TZolVideoExtractor::TTaken taken = extractor->Take(frame);
    if (frame + 1 < source->FrameCount()) extractor->Request(false, frame + 1);
    extractor->GiveBack(std::move(taken.image), taken.frameIndex);
  }
  extractor->Stop();
  return MsSince(start);
}

void BM_FfmpegNull(benchmark::State& state) {
  Clip();
  for (auto _ : state) state.SetIterationTime(FfmpegMs() / 1000);
}

void BM_ExtractorDecode(benchmark::State& state) {
  Clip();
  double best = 1e300, bestFfmpeg = 1e300;
  for (auto _ : state) {
    const double ms = ExtractorMs();
    if (ms < 0) {
      state.SkipWithError("the clip does not open");
      return;
    }
    state.SetIterationTime(ms / 1000);
    best = std::min(best, ms);
    bestFfmpeg = std::min(bestFfmpeg, FfmpegMs());
  }
  state.counters["ms_per_frame"] = best / kFrames;
  state.counters["ffmpeg_ms_per_frame"] = bestFfmpeg / kFrames;
  state.counters["ratio_to_ffmpeg"] = best / bestFfmpeg;
}

TRef<TIniFile> ShowTree(bool video) {
  const std::string object =
      video ? "object Clip:Video\nGUID=Clip\nFileName=" + Clip() + "\nDuration=10000\nend\n"
            : "object Still:Image\nGUID=Still\nImageName=" + (Folder() / "still1080.png").string() + "\nend\n";
  auto tree = MakeRef<TIniFile>();
  tree->Load("[Main]\nopt_scr_width=1920\nopt_scr_height=1080\n[Times]\nopt_slidescount=1\nopt_synchpos1=10000\n"
             "[Slide1]\nbstyle=1\nbcolor=0\nobject Container:Root\n" + object + "end\n");
  return tree;
}

void EnginePlay(benchmark::State& state, bool video) {
  Clip();
  InstallImageLoaders();
  InstallPlaceholderPicture();
  InstallPictureKinds();
  InstallVideo();
  THeadlessSetup setup;
  setup.size = {1920, 1080};
  setup.sourceSetup = {"", 1};
  std::string message;
  std::unique_ptr<THeadlessEngine> run = THeadlessEngine::Open(
      MakeRef<TFileAccessor>(MakeRef<TRealFileSource>()), ShowTree(video), setup, message);
  if (!run) {
    state.SkipWithError(message.c_str());
    return;
  }
  std::vector<double> frameMs;
  int64_t frame = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    run->AdvanceTo(double(frame++ % kFrames) * kFrameMs);
    if (!run->DrawNow()) state.SkipWithError("a frame was not drawn");
    WaitForFrame(run->Engine().Controller().Drawer().Screen());
    frameMs.push_back(MsSince(start));
  }
  std::sort(frameMs.begin(), frameMs.end());
  double sum = 0;
  for (double ms : frameMs) sum += ms;
  state.counters["ms_per_frame"] = sum / double(frameMs.size());
  state.counters["p95_ms"] = frameMs[frameMs.size() * 95 / 100];
  state.counters["budget_ms"] = kFrameMs;
}

BENCHMARK(BM_FfmpegNull)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractorDecode)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EnginePlay, BM_EngineVideo, true)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EnginePlay, BM_EngineStill, false)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zol

BENCHMARK_MAIN();

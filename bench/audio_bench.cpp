// Audio decoding and mixing speed.
//  - MP3 and Ogg Vorbis: a 5-minute stereo file decoded whole by our probe
//    and converter (in this process, from the file), against the mpg123 and
//    oggdec programs decoding the same file to /dev/null, timed as processes
//    (start-up included), interleaved iteration by iteration. The goal is a
//    ratio (ours / reference) of at most 1.1.
//  - Mixing: 8 composite items with fade and volume envelopes rendered for
//    10 s; the counter gives the share of real time it takes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/composite_converter.h"
#include "audio/converter_factory.h"
#include "audio/media_probe.h"
#include "foundation/file_stream.h"
#include "foundation/memory_stream.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Appends the low BYTES bytes of VALUE, least significant first, because WAV fields are
// little-endian: Put(out, 0x1234, 2) adds 0x34 and then 0x12.
void Put(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

// Wraps 16-bit stereo PCM in the 44-byte canonical WAV header: format 1 (PCM), 2 channels, 44100
// Hz, a byte rate of 44100 * 2 channels * 2 bytes = 176400, block align 4 and 16 bits. The RIFF
// size is 36 + data because it counts everything after its own 8 bytes.
std::string Wav(const std::string& pcm) {
  std::string out = "RIFF";
  Put(out, uint32_t(36 + pcm.size()), 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);
  for (uint32_t v : {1u, 2u}) Put(out, v, 2);
  Put(out, 44100, 4);
  Put(out, 176400, 4);
  Put(out, 4, 2);
  Put(out, 16, 2);
  out += "data";
  Put(out, uint32_t(pcm.size()), 4);
  return out + pcm;
}

// Music-like: a few partials moving slowly, with some noise.
std::string Music(double seconds, uint32_t seed) {
  std::string pcm;
  pcm.reserve(size_t(seconds * 176400));
  uint32_t noise = seed;
  for (int64_t i = 0; i < int64_t(seconds * 44100); ++i) {
    const double t = double(i) / 44100;
    // This is a linear congruential step. Its top 16 bits become noise in [-1, 1), scaled to
    // ±0.05, which is added to the left channel and subtracted from the right.
    noise = noise * 1664525u + 1013904223u;
    const double n = (int32_t(noise >> 16) - 32768) / 32768.0 * 0.05;
    const double l =
        0.3 * std::sin(2 * M_PI * (220 + 20 * std::sin(t / 3)) * t) + 0.2 * std::sin(2 * M_PI * 330 * t) + n;
    const double r =
        0.3 * std::sin(2 * M_PI * (277 + 15 * std::sin(t / 5)) * t) + 0.2 * std::sin(2 * M_PI * 440 * t) - n;
    // The peak amplitude is 0.3 + 0.2 + 0.05 = 0.55, so samples stay within ±16500 and never wrap
    // in int16.
    Put(pcm, uint16_t(int16_t(std::lround(l * 30000))), 2);
    Put(pcm, uint16_t(int16_t(std::lround(r * 30000))), 2);
  }
  return pcm;
}

struct TFiles {
  fs::path dir;
  std::string mp3, ogg;
  TFiles() {
    // The process id in the folder name keeps concurrent runs from sharing files, and the
    // destructor removes the folder at static destruction.
    dir = fs::temp_directory_path() / ("zol-audio-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string wav = (dir / "music.wav").string();
    std::ofstream(wav, std::ios::binary) << Wav(Music(300, 7));
    mp3 = (dir / "music.mp3").string();
    ogg = (dir / "music.ogg").string();
    // This needs the lame and oggenc programs. If either fails, the run aborts, since both decode
    // benchmarks read these files.
    if (std::system(("lame --quiet -b 192 '" + wav + "' '" + mp3 + "'").c_str()) != 0 ||
        std::system(("oggenc -Q -q 5 -o '" + ogg + "' '" + wav + "'").c_str()) != 0)
      std::abort();
    fs::remove(wav);
  }
  ~TFiles() { fs::remove_all(dir); }
};

// The files are built on first use, which comes before a benchmark's timed loop, so encoding is
// never timed.
TFiles& Files() {
  static TFiles files;
  return files;
}

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// Decodes the whole file the way a playback instance does.
size_t DecodeOurs(const std::string& path) {
  using namespace zol;
  TRef<TStream> stream = MakeRef<TFileStream>(path, TFileStream::Mode::Read);
  const TMediaInfo info = ProbeMedia(stream, path);
  std::unique_ptr<TWavConverter> converter = CreateConverter(stream, path, info);
  // Aborting when no converter takes the probed format keeps a failed decode from passing as a
  // fast run.
  if (!converter || !converter->Open(info)) std::abort();
  std::vector<uint8_t> block(88200);
  size_t total = 0;
  while (converter->Fill(block.data(), block.size())) total += block.size();
  return total;
}

void Compare(benchmark::State& state, const std::string& path, const std::string& reference) {
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    const Clock::time_point a = Clock::now();
    benchmark::DoNotOptimize(DecodeOurs(path));
    const double oursNow = Seconds(a);
    const Clock::time_point b = Clock::now();
    // The reference runs through std::system, so its time includes starting a shell and the
    // decoder process.
    if (std::system(reference.c_str()) != 0) state.SkipWithError("reference decoder failed");
    theirs += Seconds(b);
    ours += oursNow;
    // With UseManualTime, the reported time per iteration is our decode alone; the reference shows
    // only in the counters.
    state.SetIterationTime(oursNow);
  }
  state.counters["ours_s"] = ours / double(state.iterations());
  state.counters["reference_s"] = theirs / double(state.iterations());
  // A ratio of totals equals a ratio of means: three runs totalling 1.5 s against 1.2 s give 1.25,
  // above the 1.1 goal.
  state.counters["ratio"] = ours / theirs;
}

void BM_Mp3Decode(benchmark::State& state) {
  const std::string& mp3 = Files().mp3;
  Compare(state, mp3, "mpg123 -q -s '" + mp3 + "' > /dev/null");
}
BENCHMARK(BM_Mp3Decode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OggDecode(benchmark::State& state) {
  const std::string& ogg = Files().ogg;
  Compare(state, ogg, "oggdec -Q -R -o /dev/null '" + ogg + "'");
}
BENCHMARK(BM_OggDecode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Mix8ChannelsWithEnvelopes(benchmark::State& state) {
  using namespace zol;
  std::vector<std::string> files;
  for (uint32_t k = 0; k < 8; ++k) files.push_back(Wav(Music(12, k + 1)));
  TCompositeParams params;
  params.SetDuration(12000);
  for (int k = 0; k < 8; ++k) {
    TCompositeItem& item = params.AddItem("f" + std::to_string(k), k * 100);
    item.duration = 11000;
    TVolumeParams& fade = item.NewEnvelope();
    fade.AddPoint(0, 0);
    fade.AddPoint(2000, 700);
    fade.AddPoint(9000, 700);
    fade.AddPoint(11000, 0);
    TVolumeParams& swell = item.NewEnvelope();
    swell.AddPoint(0, 500);
    swell.AddPoint(5000, 1200);
  }
  TVolumeParams& main = params.MainVolume();
  main.AddPoint(0, 300);
  main.AddPoint(12000, 900);
  const std::string description = params.Write();
  const TOpenStreamCallback open = [&](std::string_view name) -> TRef<TStream> {
    // Item names are "f0" to "f7", so the second character picks the source: "f5" opens files[5].
    return MakeRef<TMemoryStream>(files[size_t(name[1] - '0')]);
  };
  std::vector<uint8_t> out(size_t(ByteOfMs(10000)));
  for (auto _ : state) {
    // A fresh converter is built each iteration, so opening the eight sources is timed along with
    // the mixing.
    TCompositeConverter converter(description, open, nullptr);
    TMediaInfo info;
    info.type = TMediaType::Composite;
    converter.Open(info);
    converter.Seek(500);
    converter.Fill(out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
  }
  // Iterations * 10 s of audio, taken as a rate and inverted, gives measured seconds per second of
  // audio. At 50 ms an iteration the counter shows 0.005, half a percent of real time.
  state.counters["realtime_share"] = benchmark::Counter(
      double(state.iterations()) * 10.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix8ChannelsWithEnvelopes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

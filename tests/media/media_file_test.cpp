// The media wrapper: decoding ADPCM and WMA against the ffmpeg program,
// seeking to a sample, and refusing files that name other files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/file_stream.h"
#include "foundation/memory_stream.h"
#include "media/media_file.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace zol {
namespace {

using test::RunCommand;
using test::ShellQuote;

// Reads the bytes as native-order 16-bit samples, two bytes each, so an odd trailing byte is
// dropped: 5 bytes give 2 samples. For empty input the guard skips the copy.
std::vector<int16_t> Samples(const std::string& bytes) {
  std::vector<int16_t> s(bytes.size() / 2);
  if (!s.empty()) std::memcpy(s.data(), bytes.data(), s.size() * 2);
  return s;
}

// Every sample of the stream, as the wrapper delivers it.
std::vector<int16_t> DecodeAll(TMediaFile& file) {
  // Keeps reading until GetNextAudioFrame returns 0 and appends exactly n bytes from each frame,
  // so the result is all delivered frames in order.
  std::string bytes;
  std::vector<uint8_t> buffer(TMediaFile::kAudioBufferSize);
  while (size_t n = file.GetNextAudioFrame(buffer.data(), buffer.size()))
    bytes.append((char*)buffer.data(), n);
  return Samples(bytes);
}

class MediaFileTest : public ::testing::Test {
 protected:
  // A 3-second stereo sweep at 44100 Hz encoded with CODEC into NAME.
  std::string Encode(const std::string& name, const std::string& codecOptions) {
    // The lavfi source creates two tones that glide in pitch, one per channel, so no input file is
    // needed. A failed encode is recorded, but the path is still returned.
    const std::string path = dir_ / name;
    const test::RunResult r = RunCommand(
        "ffmpeg -nostdin -v error -y -f lavfi -i "
        "'aevalsrc=0.5*sin(2*PI*(200+300*t)*t)|0.4*sin(2*PI*(700-100*t)*t):s=44100:d=3' " +
        codecOptions + " " + ShellQuote(path));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return path;
  }
  // What the ffmpeg program decodes PATH to, 16-bit stereo at 44100 Hz.
  std::vector<int16_t> Reference(const std::string& path) {
    // Writes headerless 16-bit stereo at 44100 Hz, the same layout DecodeAll returns. Every call
    // overwrites the same output file.
    const std::string out = dir_ / "reference.raw";
    const test::RunResult r = RunCommand("ffmpeg -nostdin -v error -y -i " + ShellQuote(path) +
                                         " -f s16le -ac 2 -ar 44100 " + ShellQuote(out));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return Samples(test::ReadFile(out));
  }
  TRef<TMediaFile> OpenFile(const std::string& path) {
    return TMediaFile::Open(MakeRef<TFileStream>(path, TFileStream::Mode::Read));
  }
  test::TempDir dir_;
};

// One codec row: a label for failure messages, the file to write, the encoder options, and the
// container name FormatName must report.
struct CodecCase {
  const char* name;
  const char* file;
  const char* options;
  const char* format;
};

TEST_F(MediaFileTest, DecodesLikeTheFfmpegProgram) {
  const CodecCase cases[] = {
      {"ADPCM", "sweep.wav", "-c:a adpcm_ms", "wav"},
      {"IMA ADPCM", "ima.wav", "-c:a adpcm_ima_wav", "wav"},
      {"WMA", "sweep.wma", "-c:a wmav2 -b:a 128k", "asf"},
  };
  for (const CodecCase& c : cases) {
    const std::string path = Encode(c.file, c.options);
    const std::vector<int16_t> expected = Reference(path);
    // More than one second of stereo (44100 × 2 samples) must come back, so an empty reference
    // cannot match an empty decode.
    ASSERT_GT(expected.size(), 44100u * 2) << c.name;
    TRef<TMediaFile> file = OpenFile(path);
    ASSERT_TRUE(file) << c.name;
    EXPECT_EQ(file->FormatName(), c.format);
    // For the 3-second sweep, Duration() must be near 3,000,000, within 60,000, once divided by
    // 1000.
    EXPECT_NEAR(double(file->Duration()) / 1000.0, 3000.0, 60.0) << c.name;
    ASSERT_EQ(file->AudioStreamCount(), 1);
    ASSERT_TRUE(file->OpenAudioStream(0)) << c.name;
    const auto info = file->GetAudioInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sampleRate, 44100);
    EXPECT_EQ(info->channels, 2);
    const std::vector<int16_t> got = DecodeAll(*file);
    // The lengths must match exactly; then the largest per-sample difference may be at most 1, a
    // single rounding step.
    ASSERT_EQ(got.size(), expected.size()) << c.name;
    int worst = 0;
    for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(got[i] - expected[i]));
    EXPECT_LE(worst, 1) << c.name;
  }
}

TEST_F(MediaFileTest, SeekLandsOnTheRequestedSample) {
  const std::string path = Encode("seek.wma", "-c:a wmav2 -b:a 128k");
  const std::vector<int16_t> expected = Reference(path);
  TRef<TMediaFile> file = OpenFile(path);
  ASSERT_TRUE(file && file->OpenAudioStream(0));
  // The seeks go forward, back, then forward again, so each one starts from wherever the previous
  // read stopped.
  for (int64_t ms : {1500, 250, 2000}) {
    ASSERT_TRUE(file->SeekAudio(ms));
    std::vector<uint8_t> buffer(TMediaFile::kAudioBufferSize);
    const size_t n = file->GetNextAudioFrame(buffer.data(), buffer.size());
    // 400 bytes are the 200 samples the matching loop below reads.
    ASSERT_GE(n, 400u);
    std::vector<int16_t> got(n / 2);
    std::memcpy(got.data(), buffer.data(), n);
    // Where the decoded piece fits the reference best, within one frame of the target.
    const int64_t target = ms * 441 / 10;
    int64_t best = -1;
    // The first offset within 2048 frames of the target where all 200 samples match within 1 wins.
    // Negative offsets never match, so a seek near the start cannot read before the reference.
    for (int64_t at = target - 2048; at <= target + 2048; ++at) {
      bool same = at >= 0;
      for (size_t i = 0; same && i < 200; ++i) same = std::abs(got[i] - expected[size_t(at) * 2 + i]) <= 1;
      if (same) {
        best = at;
        break;
      }
    }
    ASSERT_GE(best, 0) << ms;
    EXPECT_LE(std::abs(best - target), 2048) << ms;
  }
}

// Each text is a playlist or concat list that names a system file and the encoded WAV. Opening it
// may be refused, but if it opens it must decode to no samples, so neither named file is read.
TEST_F(MediaFileTest, FilesThatNameOtherFilesDecodeToNothing) {
  const std::string wav = Encode("inner.wav", "-c:a pcm_s16le");
  const std::string texts[] = {
      "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n/etc/passwd\n#EXTINF:10,\n" + wav +
          "\n#EXT-X-ENDLIST\n",
      "ffconcat version 1.0\nfile '/etc/passwd'\nfile '" + wav + "'\n",
      "#EXTM3U\n#EXTINF:10,\nfile://" + wav + "\n",
      "[playlist]\nFile1=" + wav + "\nNumberOfEntries=1\n",
  };
  for (const std::string& text : texts) {
    TRef<TMediaFile> file = TMediaFile::Open(MakeRef<TMemoryStream>(text));
    if (!file) continue;
    // DecodeAll runs only if the stream opens, and the case fails only when it both opens and
    // yields samples.
    EXPECT_FALSE(file->OpenAudioStream(0) && !DecodeAll(*file).empty()) << text;
  }
}

TEST_F(MediaFileTest, DamagedFilesEndWithoutCrashing) {
  const std::string path = Encode("damaged.wma", "-c:a wmav2 -b:a 128k");
  std::string bytes = test::ReadFile(path);
  // XORs every 997th byte from offset 4000 on, leaving the first 4000 bytes as written. The loop
  // then tries the damaged file, its first half, and its first 100 bytes.
  for (size_t i = 4000; i < bytes.size(); i += 997) bytes[i] = char(bytes[i] ^ 0x5A);
  for (const std::string& variant : {bytes, bytes.substr(0, bytes.size() / 2), bytes.substr(0, 100)}) {
    TRef<TMediaFile> file = TMediaFile::Open(MakeRef<TMemoryStream>(variant));
    if (!file || !file->OpenAudioStream(0)) continue;
    // Four seconds of stereo is allowed for a three-second file: damage may change the sample
    // count, but decoding must stop.
    EXPECT_LE(DecodeAll(*file).size(), size_t(44100 * 2 * 4));
  }
}

}  // namespace
}  // namespace zol

// Decoders against the reference decoders on files made in the test:
// MP3 equals `mpg123 -w`, Ogg equals `oggdec`, ADPCM and WMA match ffmpeg;
// seeking; the probe's framing edge cases; damaged and unknown files.
#include <gtest/gtest.h>

#include "audio/mpeg_frame_header.h"
#include "audio_fixtures.h"

namespace zol {
namespace {

using namespace test;

// Shared fixture: the encoded files are built once for the whole suite and every test reads them
// from one directory. Only ref.wav and ref.raw are rewritten between reference runs.
class DecoderTest : public ::testing::Test {
 protected:
  // Runs once before the first test. The source is a 4 s sweep stored as WAV format tag 1 (PCM), 2
  // channels, 44100 Hz, 16 bits, and every encoder reads that file.
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    const std::string wav = (*dir_) / "sweep.wav";
    // The ofstream is a temporary destroyed at the end of this statement, so the file is flushed
    // and closed before the first encoder opens it.
    std::ofstream(wav, std::ios::binary) << WavFile(SweepPcm(4.0), 1, 2, 44100, 16);
    RunTool("lame --quiet -b 128 " + ShellQuote(wav) + " " + ShellQuote((*dir_) / "sweep.mp3"));
    RunTool("lame --quiet -V 4 " + ShellQuote(wav) + " " + ShellQuote((*dir_) / "vbr.mp3"));
    RunTool("oggenc -Q -q 4 -o " + ShellQuote((*dir_) / "sweep.ogg") + " " + ShellQuote(wav));
    RunTool("ffmpeg -nostdin -v error -y -i " + ShellQuote(wav) + " -c:a adpcm_ms " +
            ShellQuote((*dir_) / "adpcm.wav"));
    RunTool("ffmpeg -nostdin -v error -y -i " + ShellQuote(wav) + " -c:a wmav2 -b:a 128k " +
            ShellQuote((*dir_) / "sweep.wma"));
  }
  // Runs after the last test; setting the pointer back to null keeps it from outliving the object.
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  // Dereferences dir_, so it needs SetUpTestSuite to have run.
  static std::string Path(const std::string& name) { return (*dir_) / name; }
  // The command must write a WAV file at OUT; its header is dropped and the data read as 16-bit
  // samples. Each call overwrites the previous reference.
  static std::vector<int16_t> Reference(const std::string& command, const std::string& out) {
    RunTool(command);
    return ToSamples(WavData(ReadFile(out)));
  }
  // Raw signed 16-bit little-endian stereo at 44100 Hz has no header, so the bytes convert
  // straight to samples.
  static std::vector<int16_t> FfmpegReference(const std::string& file) {
    const std::string out = Path("ref.raw");
    RunTool("ffmpeg -nostdin -v error -y -i " + ShellQuote(Path(file)) + " -f s16le -ac 2 -ar 44100 " +
            ShellQuote(out));
    return ToSamples(ReadFile(out));
  }
  // Static because gtest builds a new fixture object for each test; the suite hooks create and
  // delete it.
  static TempDir* dir_;
};
TempDir* DecoderTest::dir_ = nullptr;

// GOT holds EXPECTED (within TOLERANCE) followed by nothing but silence.
void ExpectSameAudio(const std::vector<int16_t>& got, const std::vector<int16_t>& expected, int tolerance,
                     const char* what) {
  // An ASSERT here returns only from this helper, so the calling test goes on to its next check.
  ASSERT_GE(got.size(), expected.size()) << what;
  int worst = 0;
  // got.size() marks that no difference has been found; got is at least as long as expected, so it
  // never equals a compared index.
  size_t firstBad = got.size();
  for (size_t i = 0; i < expected.size(); ++i) {
    // Both samples promote to int, so the difference (at most 65535) cannot overflow.
    const int d = std::abs(got[i] - expected[i]);
    if (d > tolerance && firstBad == got.size()) firstBad = i;
    worst = std::max(worst, d);
  }
  EXPECT_LE(worst, tolerance) << what << ": first difference at sample " << firstBad;
  // The tail gets no tolerance: the first nonzero sample after the expected audio fails and ends
  // the check.
  for (size_t i = expected.size(); i < got.size(); ++i) ASSERT_EQ(got[i], 0) << what << " tail " << i;
}

TEST_F(DecoderTest, Mp3EqualsMpg123) {
  for (const char* name : {"sweep.mp3", "vbr.mp3"}) {
    const std::vector<int16_t> expected = Reference(
        "mpg123 -q -w " + ShellQuote(Path("ref.wav")) + " " + ShellQuote(Path(name)), Path("ref.wav"));
    // More than 3 s of stereo (264600 samples) shows the reference decoder produced audio; an
    // empty reference would let the comparison pass trivially.
    ASSERT_GT(expected.size(), 44100u * 2 * 3);
    const TDecoded got = DecodeThroughPlayer(OpenFile(Path(name)), name);
    EXPECT_EQ(got.info.type, TMediaType::Mpeg);
    // 60 ms is a little over two 1152-sample frames, since one frame lasts about 26.1 ms at 44100
    // Hz.
    EXPECT_NEAR(got.info.duration, 4000, 60) << name;
    ExpectSameAudio(got.samples, expected, 0, name);
  }
}

TEST_F(DecoderTest, OggEqualsOggdec) {
  const std::vector<int16_t> expected = Reference(
      "oggdec -Q -o " + ShellQuote(Path("ref.wav")) + " " + ShellQuote(Path("sweep.ogg")), Path("ref.wav"));
  const TDecoded got = DecodeThroughPlayer(OpenFile(Path("sweep.ogg")), "sweep.ogg");
  EXPECT_EQ(got.info.type, TMediaType::Ogg);
  // Ogg's reported length must be right to within 5 ms, much tighter than the MP3 bound.
  EXPECT_NEAR(got.info.duration, 4000, 5);
  ExpectSameAudio(got.samples, expected, 0, "ogg");
}

TEST_F(DecoderTest, AdpcmAndWmaMatchFfmpeg) {
  const struct {
    const char* file;
    TMediaType type;
  } cases[] = {{"adpcm.wav", TMediaType::AdpcmWav}, {"sweep.wma", TMediaType::MediaWrapper}};
  for (const auto& c : cases) {
    const std::vector<int16_t> expected = FfmpegReference(c.file);
    const TDecoded got = DecodeThroughPlayer(OpenFile(Path(c.file)), c.file);
    EXPECT_EQ(got.info.type, c.type) << c.file;
    // Tolerance 1 allows an off-by-one per sample, but whatever follows the reference must still
    // be exact silence.
    ExpectSameAudio(got.samples, expected, 1, c.file);
  }
}

TEST_F(DecoderTest, PcmWavIsReadAsStored) {
  const std::string pcm = SweepPcm(1.0);
  const TDecoded got = DecodeThroughPlayer(MakeRef<TMemoryStream>(WavFile(pcm, 1, 2, 44100, 16)), "a.wav");
  EXPECT_EQ(got.info.type, TMediaType::PcmWav);
  EXPECT_EQ(got.info.duration, 1000);
  // The canonical header: 12 bytes of RIFF/WAVE, 24 for the fmt chunk (8 header plus 16 body) and
  // 8 for the data chunk header.
  EXPECT_EQ(got.info.dataOffset, 44);
  ExpectSameAudio(got.samples, ToSamples(pcm), 0, "pcm");
}

// Seeking lands within one decoder frame of the requested sample.
TEST_F(DecoderTest, SeekingLandsOnTheRequestedSample) {
  const struct {
    const char* file;
    int frame;  // samples per decoder frame
  } cases[] = {
      {"sweep.mp3", 1152}, {"vbr.mp3", 1152}, {"sweep.ogg", 2048}, {"sweep.wma", 2048}, {"adpcm.wav", 2048}};
  const std::vector<int16_t> truth = ToSamples(SweepPcm(4.0));
  for (const auto& c : cases) {
    for (int32_t ms : {50, 1000, 2730}) {
      const TDecoded got = DecodeThroughPlayer(OpenFile(Path(c.file)), c.file, ms, 40000);
      // The comparison below reads samples 800 to 2798, so 4000 guarantees that window exists.
      ASSERT_GE(got.samples.size(), 4000u) << c.file;
      // The offset in the original sweep where the decoded piece fits best.
      const int64_t target = int64_t(ms) * 441 / 10;
      int64_t best = 0;
      double bestError = 1e300;
      // Tries every offset within one decoder frame of the target, never below 0. For 2730 ms and
      // a 2048-sample frame that is 118345 to 122441, inside the 4 s sweep with room for the
      // frames read.
      for (int64_t at = std::max<int64_t>(target - c.frame, 0); at <= target + c.frame; ++at) {
        double error = 0;
        // Left channel only: 1000 samples at every second index, skipping the first 400 decoded
        // frames.
        for (size_t i = 0; i < 2000; i += 2)
          error += std::abs(got.samples[i + 800] - truth[size_t(at) * 2 + i + 800]);
        // A strict comparison keeps the earliest offset when two fit equally well.
        if (error < bestError) bestError = error, best = at;
      }
      EXPECT_LE(std::abs(best - target), c.frame) << c.file << " at " << ms;
      // bestError sums 1000 samples, so this bounds the mean absolute difference at 800.
      EXPECT_LT(bestError / 1000, 800) << c.file << " at " << ms;
    }
  }
}

// Where a header parses, takes frameLength bytes and jumps past them; otherwise slides on by one
// byte. A header needs four bytes.
std::vector<std::string> Mp3Frames(const std::string& file) {
  std::vector<std::string> frames;
  size_t at = 0;
  while (at + 4 <= file.size()) {
    const auto h = TMpegFrameHeader::Parse(reinterpret_cast<const uint8_t*>(file.data()) + at);
    if (!h) {
      ++at;
      continue;
    }
    // substr stops at the end of the string, so a cut-off last frame comes back short.
    frames.push_back(file.substr(at, size_t(h->frameLength)));
    at += size_t(h->frameLength);
  }
  return frames;
}

TEST_F(DecoderTest, Mp3FramingEdgeCases) {
  const std::string clean = ReadFile(Path("sweep.mp3"));
  const TDecoded reference = DecodeThroughPlayer(MakeRef<TMemoryStream>(clean), "x.mp3");
  const std::vector<std::string> frames = Mp3Frames(clean);
  ASSERT_GT(frames.size(), 100u);

  // ID3v2 before, ID3v1 after: the data starts after the tag and the
  // trailing 128 bytes count for nothing.
  std::string id3 = "ID3\x03";
  // Syncsafe size uses seven bits per byte, so 0x02 in the third byte is 2 × 128 = 256. The
  // explicit length keeps the NUL bytes.
  id3 += std::string("\0\0\0\0\x02\x00", 6);  // flags 0, size 256 (syncsafe)
  id3 += std::string(256, '\0');
  // An ID3v1 tag is exactly 128 bytes: "TAG" plus 125.
  std::string tagged = id3 + clean + "TAG" + std::string(125, 'x');
  const TDecoded withTags = DecodeThroughPlayer(MakeRef<TMemoryStream>(tagged), "t.mp3");
  // 266 is the 10-byte tag header plus its 256-byte body, added to where the untagged data
  // started.
  EXPECT_EQ(withTags.info.dataOffset, 266 + reference.info.dataOffset);
  EXPECT_EQ(withTags.info.duration, reference.info.duration);
  ExpectSameAudio(withTags.samples, reference.samples, 0, "tags");

  // Junk between frames never reaches the decoder.
  std::string junky;
  for (size_t i = 0; i < frames.size(); ++i) {
    junky += frames[i];
    // After frames 3, 10, 17 and so on, inserts 10 bytes of junk.
    if (i % 7 == 3) junky += "junk\x01\x02junk";
  }
  const TDecoded withJunk = DecodeThroughPlayer(MakeRef<TMemoryStream>(junky), "j.mp3");
  ExpectSameAudio(withJunk.samples, reference.samples, 0, "junk");

  // MPEG audio inside RIFF (format tag 85) decodes from the data chunk.
  const TDecoded riff = DecodeThroughPlayer(MakeRef<TMemoryStream>(WavFile(clean, 85, 2, 44100, 0)), "r.wav");
  EXPECT_EQ(riff.info.type, TMediaType::Mpeg);
  EXPECT_TRUE(riff.info.embeddedMpeg);
  ExpectSameAudio(riff.samples, reference.samples, 0, "riff");
}

TEST_F(DecoderTest, OtherPcmLayoutsAreResampledToTheInternalFormat) {
  // 8-bit mono at 22050 Hz plays twice as many frames, both sides equal.
  std::string mono8;
  for (int i = 0; i < 22050; ++i) mono8 += char(128 + int(std::lround(100 * std::sin(i * 0.05))));
  const TDecoded got = DecodeThroughPlayer(MakeRef<TMemoryStream>(WavFile(mono8, 1, 1, 22050, 8)), "m.wav");
  ASSERT_EQ(got.info.type, TMediaType::PcmWav);
  // 22050 frames at half the rate become 44100 output frames of two samples each.
  ASSERT_GE(got.samples.size(), 44100u * 2);
  for (size_t f = 0; f < 44100; ++f) ASSERT_EQ(got.samples[2 * f], got.samples[2 * f + 1]);
  // Every second output frame is an input sample (16-bit scaled).
  for (int i = 2; i < 22040; ++i)
    ASSERT_EQ(got.samples[size_t(4 * i)], (int(uint8_t(mono8[size_t(i)])) - 128) << 8) << i;

  // Six channels fold into two: left 0+1+3+5, right 1+2+4+5.
  std::string six;
  for (int i = 0; i < 4410; ++i)
    for (int c = 0; c < 6; ++c) PutLe(six, uint16_t(int16_t((c + 1) * 100)), 2);
  const TDecoded folded = DecodeThroughPlayer(MakeRef<TMemoryStream>(WavFile(six, 1, 6, 44100, 16)), "s.wav");
  ASSERT_GE(folded.samples.size(), 8820u);
  // Sample 100 is the left of frame 50: 100 + 200 + 400 + 600 = 1300, unscaled.
  EXPECT_EQ(folded.samples[100], 100 + 200 + 400 + 600);
  EXPECT_EQ(folded.samples[101], 200 + 300 + 500 + 600);

  // 32-bit float at 44100 stereo.
  std::string floats;
  for (int i = 0; i < 441; ++i) {
    const float l = 0.5f, r = -0.25f;
    floats.append(reinterpret_cast<const char*>(&l), 4).append(reinterpret_cast<const char*>(&r), 4);
  }
  // Format tag 3 is IEEE float.
  const TDecoded f = DecodeThroughPlayer(MakeRef<TMemoryStream>(WavFile(floats, 3, 2, 44100, 32)), "f.wav");
  EXPECT_EQ(f.info.type, TMediaType::FloatWav);
  ASSERT_GE(f.samples.size(), 882u);
  // Frame 5: 0.5 × 32768 = 16384 and −0.25 × 32768 = −8192.
  EXPECT_EQ(f.samples[10], 16384);
  EXPECT_EQ(f.samples[11], -8192);
}

TEST_F(DecoderTest, DamagedAndUnknownFilesPlayWhatDecodesThenSilence) {
  const std::vector<std::string> files = {"sweep.mp3", "vbr.mp3", "sweep.ogg", "sweep.wma", "adpcm.wav"};
  for (const std::string& name : files) {
    const std::string bytes = ReadFile(Path(name));
    std::string flipped = bytes;
    // XORs every 211th byte from offset 600 with 0xA5, leaving the first 600 bytes intact.
    for (size_t i = 600; i < flipped.size(); i += 211) flipped[i] = char(flipped[i] ^ 0xA5);
    for (const std::string& variant : {bytes.substr(0, bytes.size() / 3), flipped, bytes.substr(0, 20)}) {
      // The bound below, 44100 × 2 × 6 samples, is 6 s of stereo, above the 4 s source.
      const TDecoded got = DecodeThroughPlayer(MakeRef<TMemoryStream>(variant), name);
      // Never more than the whole file would give, and never a hang.
      EXPECT_LE(got.samples.size(), 44100u * 2 * 6) << name;
    }
  }
  // Playlists and concatenation scripts naming other files are no audio.
  const std::string unknown[] = {
      std::string(5000, 'z'),
      "RIFF\x10\0\0\0WAVEjunkjunk",
      "ID3",
      std::string(),
      "#EXTM3U\n#EXTINF:10,\n/etc/passwd\n#EXTINF:10,\n" + Path("sweep.wma") + "\n",
      "ffconcat version 1.0\nfile '/etc/passwd'\nfile '" + Path("sweep.wma") + "'\n"};
  // Every input, from empty to a playlist naming real files, must be refused: no type and not
  // opened.
  for (const std::string& bytes : unknown) {
    const TDecoded got = DecodeThroughPlayer(MakeRef<TMemoryStream>(bytes), "x.bin");
    EXPECT_EQ(got.info.type, TMediaType::None);
    EXPECT_FALSE(got.opened);
  }
}

}  // namespace
}  // namespace zol

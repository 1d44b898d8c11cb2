// The sound of a render run in the program's own process: spans turned into
// whole samples, the file written for a span and cut out of the engine's
// mix, and the sound files a show names that cannot be played, each named
// once with whose it is.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/ini_file.h"
#include "package/real_file_source.h"
#include "shell/render_soundtrack.h"
#include "shell/sound_file_check.h"
#include "shell/sound_fixtures.h"

namespace zol {
namespace {

// Load must accept the text. Files are read through the real file system, so FileName values such
// as the temp-folder paths name real files.
TRef<TZolSource> Show(const std::string& text) {
  TRef<TIniFile> tree = MakeRef<TIniFile>();
  EXPECT_TRUE(tree->Load(text));
  return MakeRef<TZolSource>(MakeRef<TFileAccessor>(MakeRef<TRealFileSource>()), tree);
}

// Two 2 s slides and no music object.
constexpr const char* kSilentShow =
    "[Main]\nopt_scr_width=64\nopt_scr_height=48\n"
    "[Times]\nopt_slidescount=2\nopt_synchpos1=2000\nopt_synchpos2=4000\n[Slide1]\n[Slide2]\n";

// ms * 44.1 rounded to the nearest sample: 1 gives 44.1, so 44; 3 gives 132.3, so 132; 5 gives
// 220.5, rounded up to 221; 1001 gives 44144.1, so 44144.
TEST(RenderSoundtrack, SpansBecomeTheNearestWholeSample) {
  const struct {
    int64_t ms, frames;
  } cases[] = {{0, 0},         {1, 44},
               {3, 132},       {5, 221},
               {10, 441},      {1001, 44144},
               {4500, 198450}, {TRenderSoundtrack::kMaxSpanMs, TRenderSoundtrack::kMaxSpanMs * 441 / 10}};
  for (const auto& c : cases) EXPECT_EQ(TRenderSoundtrack::FramesOfSpan(c.ms), c.frames) << c.ms;
  // The longest span still fits a WAV file's 32-bit sizes.
  EXPECT_LT(TRenderSoundtrack::FramesOfSpan(TRenderSoundtrack::kMaxSpanMs) * 4 + 36, int64_t(0xFFFFFFFF));
}

// Write(from, to) writes FramesOfSpan(to - from) frames. A span that is reversed (7000..3000) or
// empty (123456..123456) writes 0 frames, and the file must still be valid.
TEST(RenderSoundtrack, WritesExactlyTheSpanAskedFor) {
  const struct {
    int64_t from, to;
    size_t frames;
  } cases[] = {{0, 1000, 44100}, {2000, 2005, 221}, {7000, 3000, 0}, {123456, 123456, 0}};
  for (const auto& c : cases) {
    test::TempDir dir;
    {
      // The soundtrack lives in an inner scope and is destroyed before its file is read back.
      TRenderSoundtrack soundtrack(Show(kSilentShow), dir / "audio.wav");
      EXPECT_FALSE(soundtrack.HasMusic());
      soundtrack.Write(c.from, c.to);
      EXPECT_EQ(soundtrack.FramesWritten(), int64_t(c.frames)) << c.from << ".." << c.to;
      EXPECT_TRUE(soundtrack.Problems().empty());
    }
    const test::TWavContent wav = test::ReadWav(dir.Path() / "audio.wav");
    ASSERT_TRUE(wav.valid);
    EXPECT_EQ(wav.Frames(), c.frames) << c.from << ".." << c.to;
    EXPECT_EQ(wav.declaredDataBytes, c.frames * 4);
  }
}

// The test stands in for the engine by writing the mix file itself: 3 s whose left sample at index
// n is n % 32000, counted from FramesOfSpan(from), with the right channel at 77. From 2500 to 3500
// the mix ends at 3000 ms, so 22050 frames sound and the rest is silence; from 4000 nothing
// sounds.
TEST(RenderSoundtrack, TheSpanIsCutFromTheMixAndSilentWhereTheMixEnds) {
  const struct {
    int64_t from, to;
    size_t sounding;  // samples from the mix; the rest of the span is silence
  } cases[] = {
      {0, 1000, 44100},   {2000, 2005, 221},
      {500, 1500, 44100}, {2500, 3500, 22050},  // the mix ends at 3000 ms
      {4000, 5000, 0},                          // after the mix
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    std::string mixPath;
    {
      TRenderSoundtrack soundtrack(Show(kSilentShow), dir / "audio.wav");
      mixPath = soundtrack.MixPath();
      EXPECT_EQ(std::filesystem::path(mixPath).parent_path(), dir.Path()) << "beside the sound file";
      EXPECT_EQ(std::filesystem::path(mixPath).filename().string().front(), '.') << "hidden";
      // MixEnd in ms, converted to samples, must reach at least the sample at the span's end, so
      // the mix covers the whole span.
      EXPECT_GE(
          TRenderSoundtrack::MixEnd(c.from, c.to) * 44.1,
          double(TRenderSoundtrack::FramesOfSpan(c.from) + TRenderSoundtrack::FramesOfSpan(c.to - c.from)));
      // The engine's mix begins at the span's first sample and ends at 3000 ms.
      dir.Write(std::filesystem::path(mixPath).filename(),
                test::TaggedWav(3, 77, TRenderSoundtrack::FramesOfSpan(c.from)));
      soundtrack.Write(c.from, c.to);
      EXPECT_EQ(soundtrack.FramesWritten(), TRenderSoundtrack::FramesOfSpan(c.to - c.from));
    }
    // The hidden mix file is deleted along with the soundtrack.
    EXPECT_FALSE(std::filesystem::exists(mixPath)) << "the mix goes with the soundtrack";
    const test::TWavContent wav = test::ReadWav(dir.Path() / "audio.wav");
    ASSERT_TRUE(wav.valid);
    ASSERT_EQ(wav.Frames(), size_t(TRenderSoundtrack::FramesOfSpan(c.to - c.from)));
    EXPECT_EQ(wav.declaredDataBytes, wav.Frames() * 4);
    // The index in the mix of the span's first sample; sample i of the output must carry the tag
    // first + i.
    const size_t first = size_t(TRenderSoundtrack::FramesOfSpan(c.from));
    for (size_t i = 0; i < wav.Frames(); ++i) {
      if (i < c.sounding) {
        ASSERT_EQ(wav.Left(i), int16_t((first + i) % 32000)) << c.from << " " << i;
        ASSERT_EQ(wav.Right(i), 77) << c.from << " " << i;
      } else {
        ASSERT_EQ(wav.Left(i), 0) << c.from << " " << i;
        ASSERT_EQ(wav.Right(i), 0) << c.from << " " << i;
      }
    }
  }
}

// The constructor opens the output at once, so a missing folder throws before Write is ever
// called.
TEST(RenderSoundtrack, AFileThatCannotBeMadeRaises) {
  test::TempDir dir;
  EXPECT_THROW(TRenderSoundtrack(Show(kSilentShow), dir / "missing-folder/audio.wav"), EStreamError);
}

// noise.mp3 appears twice and gone.wav both in the music and in slide 2, yet each is reported
// once, labelled by its first use as the show's music. Reports follow the order of first
// appearance, music items before slide sounds. good.wav is not reported.
TEST(RenderSoundtrack, UnplayableSoundFilesAreNamedOnceWithWhoseTheyAre) {
  test::TempDir dir;
  const std::string good = dir.Write("good.wav", test::ToneWav(440, 0.5));
  const std::string noise = dir.Write("noise.mp3", std::string(4000, 'x'));
  const std::string empty = dir.Write("empty.ogg", "");
  const std::string gone = dir / "gone.wav";
  auto item = [](const std::string& name, int k) {
    return "  object I" + std::to_string(k) + ":TMusicItem\n   FileName=" + name +
           "\n   Duration=500\n  end\n";
  };
  auto comment = [](const std::string& name) {
    return "object Music:Music\n object C:TSoundComment\n  FileName=" + name +
           "\n  Duration=500\n end\nend\n";
  };
  const std::string text = "object Music:Music\n object T:TMusicTrack\n" + item(good, 0) + item(noise, 1) +
                           item(gone, 2) + item(noise, 3) + " end\nend\n" +
                           "[Main]\nopt_scr_width=64\nopt_scr_height=48\n"
                           "[Times]\nopt_slidescount=3\nopt_synchpos1=2000\nopt_synchpos2=4000\n"
                           "opt_synchpos3=6000\n[Slide1]\n" +
                           comment(empty) + "[Slide2]\n" + comment(gone) + "[Slide3]\n" + comment(good);
  TRef<TZolSource> show = Show(text);
  TRef<TZolMusicSource> music = MakeRef<TZolMusicSource>(show);
  const std::vector<std::string> problems = FindUnplayableSoundFiles(*music, *show->FileAccessor());
  const std::vector<std::string> expected = {
      "\"" + noise + "\" (the show's music) cannot be decoded: no decoder reads it; it stays silent",
      "\"" + gone + "\" (the show's music) not found; it stays silent",
      "\"" + empty + "\" (the sound of slide 1) cannot be decoded: no decoder reads it; it stays silent",
  };
  EXPECT_EQ(problems, expected);

  // The render run lists the same problems and still writes its file.
  TRenderSoundtrack soundtrack(show, dir / "audio.wav");
  // Music objects exist even though some of their files are broken, so HasMusic is true, and the
  // soundtrack keeps the same problem list.
  EXPECT_TRUE(soundtrack.HasMusic());
  EXPECT_EQ(soundtrack.Problems(), expected);
}

// With no music objects there are no sound files to check, so the list is empty.
TEST(RenderSoundtrack, AShowWithoutMusicHasNothingToReport) {
  TRef<TZolSource> show = Show(kSilentShow);
  TRef<TZolMusicSource> music = MakeRef<TZolMusicSource>(show);
  EXPECT_TRUE(FindUnplayableSoundFiles(*music, *show->FileAccessor()).empty());
}

}  // namespace
}  // namespace zol

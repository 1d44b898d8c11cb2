// The sound file of -render runs, as the program writes it: the format and
// length for the span rendered, the music where the show's schedule puts it
// (main music, a slide's own sound, the repetition of the show), sample
// zero at the first frame's time, silence without music or after the end
// of a show that stops, music that cannot be played reported and left
// silent, and a sound file that cannot be written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "shell/sound_fixtures.h"
#include "support/run_program.h"

namespace zol {
namespace {

using test::TWavContent;

constexpr size_t kWindow = 4410;  // 100 ms

test::RunResult RunViewer(const std::string& arguments) {
  return test::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " +
                          test::ShellQuote(test::BuiltProgram("zolviewer")) + " " + arguments);
}

// Two slides of 2 s; MUSIC is the root's music object, SLIDE2 lines of the
// second slide's section, MAIN more lines of the Main section.
std::string TwoSlides(const std::string& music, const std::string& slide2 = "",
                      const std::string& main = "") {
  return music + "[Main]\nopt_scr_width=64\nopt_scr_height=48\nopt_syncmode=1\n" + main +
         "[Times]\nopt_slidescount=2\nopt_synchpos1=2000\nopt_synchpos2=4000\n"
         "[Slide1]\nbstyle=1\nbcolor=16711680\n[Slide2]\nbstyle=1\nbcolor=255\n" +
         slide2;
}

// The root's music: one track of the files FILES, each playing DURATION ms.
std::string MainMusic(const std::vector<std::string>& files, int duration) {
  std::string text = "object Music:Music\n object Track:TMusicTrack\n";
  for (size_t i = 0; i < files.size(); ++i)
    text += "  object Item" + std::to_string(i) + ":TMusicItem\n   FileName=" + files[i] +
            "\n   Duration=" + std::to_string(duration) + "\n   CrossMode=2\n  end\n";
  return text + " end\nend\n";
}

// Renders SHOW (a project text) with ARGUMENTS into DIR/out; the sound file.
TWavContent Render(const test::TempDir& dir, const std::string& show, const std::string& arguments,
                   test::RunResult* run = nullptr) {
  const std::string project = dir.Write("show.zol", show);
  test::RunResult result =
      RunViewer(test::ShellQuote(project) + " -render " + test::ShellQuote(dir / "out") + " " + arguments);
  EXPECT_EQ(result.exitCode, 0) << arguments << "\n" << result.err;
  if (run) *run = result;
  return test::ReadWav(dir.Path() / "out" / "audio.wav");
}

void ExpectInternalFormat(const TWavContent& wav) {
  ASSERT_TRUE(wav.valid);
  EXPECT_EQ(wav.formatTag, 1);
  EXPECT_EQ(wav.channels, 2);
  EXPECT_EQ(wav.sampleRate, 44100u);
  EXPECT_EQ(wav.bitsPerSample, 16);
  EXPECT_EQ(wav.declaredDataBytes, wav.samples.size() * 2) << "the header is closed with the real size";
}

TEST(RenderSound, TonesWhereTheScheduleOfTwoSlidesPutsThem) {
  test::TempDir dir;
  // Main music: 1 kHz for 1 s, then 3 s of silence. Slide 2's own sound:
  // 500 Hz for 1 s. The show (4 s) repeats, and the music with it.
  dir.Write("high.wav", test::ToneWav(1000, 1, 3));
  dir.Write("low.wav", test::ToneWav(500, 1));
  const std::string comment =
      "object Music:Music\n object Voice:TSoundComment\n  FileName=low.wav\n  Duration=1000\n end\nend\n";
  const TWavContent wav =
      Render(dir, TwoSlides(MainMusic({"high.wav"}, 4000), comment), "-fps 5 -duration 4500");
  ExpectInternalFormat(wav);
  ASSERT_EQ(wav.Frames(), 198450u) << "4500 ms of 44100 Hz";
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "out" / "frame_00004400.png"));

  const double full = 0.5 * 32767 / std::sqrt(2.0);
  for (size_t window = 0; window < 45; ++window) {
    const double ms = double(window) * 100;
    // Zero crossings in 100 ms: 200 for 1 kHz, 100 for 500 Hz, 0 for silence.
    const int crossings = ms < 1000 || ms >= 4000 ? 200 : ms >= 2000 && ms < 3000 ? 100 : 0;
    const double rms = test::LeftRms(wav, window * kWindow, kWindow);
    const int found = test::LeftZeroCrossings(wav, window * kWindow, kWindow);
    if (crossings == 0) {
      EXPECT_LT(rms, 1.0) << "silence at " << ms << " ms";
    } else {
      EXPECT_GT(rms, 0.6 * full) << "a tone at " << ms << " ms";
      EXPECT_NEAR(found, crossings, 4) << "the tone's pitch at " << ms << " ms";
    }
  }
}

TEST(RenderSound, SampleZeroIsTheSoundOfTheEarliestFrame) {
  test::TempDir dir;
  dir.Write("tagged.wav", test::TaggedWav(4, 1000));
  test::RunResult run;
  const TWavContent wav =
      Render(dir, TwoSlides(MainMusic({"tagged.wav"}, 4000)), "-frames 3500,2000,2500", &run);
  ExpectInternalFormat(wav);
  EXPECT_EQ(run.out, "Wrote 3 frames of 64x48 to " + (dir / "out") + "\n");
  EXPECT_EQ(run.err.find("Sound:"), std::string::npos) << run.err;
  ASSERT_EQ(wav.Frames(), 66150u) << "2000 .. 3500 ms";
  // Sample i is the music's sample at 2000 ms + i, exactly; the channel
  // opens with its 10 ms fade-in.
  for (size_t i = 441; i < wav.Frames(); ++i) {
    ASSERT_EQ(wav.Left(i), int16_t((i + 88200) % 32000)) << i;
    ASSERT_EQ(wav.Right(i), 1000) << i;
  }
  for (size_t i = 1; i < 441; ++i) ASSERT_LE(std::abs(wav.Left(i)), int((i + 88200) % 32000)) << i;
}

TEST(RenderSound, AShowThatStopsFallsSilentAtItsEnd) {
  test::TempDir dir;
  dir.Write("tagged.wav", test::TaggedWav(6, 3000));
  const TWavContent wav = Render(dir, TwoSlides(MainMusic({"tagged.wav"}, 6000), "", "opt_repeat=stop\n"),
                                 "-fps 2 -duration 6000");
  ASSERT_EQ(wav.Frames(), 264600u);
  for (size_t i = 441; i < 4000 * 441 / 10; ++i) ASSERT_EQ(wav.Left(i), int16_t(i % 32000)) << i;
  // The music pauses with the show at 4000 ms, after a fade of a few ms.
  for (size_t i = 4100 * 441 / 10; i < wav.Frames(); ++i) ASSERT_EQ(wav.Right(i), 0) << i;
}

TEST(RenderSound, WithoutMusicTheFileIsSilenceOfTheSpan) {
  const struct {
    std::string arguments;
    size_t frames;
  } cases[] = {
      {"-frames 1000,3500", 110250},
      {"-frames 3500,1000,2000", 110250},  // from the earliest frame to the latest
      {"-frames 700", 0},                  // one frame: an empty span
      {"-fps 3 -duration 1001", 44144},    // up to the duration: round(1001 x 44.1)
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    const TWavContent wav = Render(dir, TwoSlides(""), c.arguments);
    ExpectInternalFormat(wav);
    EXPECT_EQ(wav.Frames(), c.frames) << c.arguments;
    for (size_t i = 0; i < wav.samples.size(); ++i) ASSERT_EQ(wav.samples[i], 0) << c.arguments << " " << i;
  }
}

TEST(RenderSound, MusicThatCannotBePlayedIsReportedAndSilent) {
  test::TempDir dir;
  std::string noise;
  // Never a byte 0xFF, so nothing in it looks like an MPEG frame's sync.
  for (int i = 0; i < 20000; ++i) noise += char((i * 7919 + i / 13) & 0x7F);
  dir.Write("noise.mp3", noise);
  dir.Write("tone.wav", test::ToneWav(1000, 1));
  test::RunResult run;
  // The two broken files are silent; the good one after them still plays.
  const TWavContent wav = Render(dir, TwoSlides(MainMusic({"noise.mp3", "gone.wav", "tone.wav"}, 1000)),
                                 "-fps 1 -duration 4000", &run);
  ExpectInternalFormat(wav);
  EXPECT_NE(run.err.find("Sound: \"noise.mp3\" (the show's music) cannot be decoded"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("Sound: \"gone.wav\" (the show's music) not found"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("tone.wav"), std::string::npos) << run.err;
  ASSERT_EQ(wav.Frames(), 176400u);
  EXPECT_LT(test::LeftRms(wav, 0, 2 * 44100), 1.0);
  EXPECT_GT(test::LeftRms(wav, 2 * 44100 + kWindow, kWindow), 5000);
  for (const char* frame : {"frame_00000000.png", "frame_00003000.png"})
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "out" / frame)) << frame;
}

TEST(RenderSound, ASoundFileThatCannotBeWrittenEndsWithExitCode3AfterTheFrames) {
  test::TempDir dir;
  const std::string project = dir.Write("show.zol", TwoSlides(""));
  // A folder where the sound file belongs.
  std::filesystem::create_directories(dir.Path() / "out" / "audio.wav");
  const test::RunResult result =
      RunViewer(test::ShellQuote(project) + " -render " + test::ShellQuote(dir / "out") + " -frames 0,1000");
  EXPECT_EQ(result.exitCode, 3) << result.err;
  EXPECT_NE(result.err.find("Cannot write the sound to"), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "out" / "frame_00001000.png"));
}

}  // namespace
}  // namespace zol

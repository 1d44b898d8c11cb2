// Music crowded beyond reason: shows that repeat every few milliseconds
// would open a sound per pass. A -render run plays what fits.
#include <gtest/gtest.h>

#include "shell/sound_fixtures.h"
#include "support/run_program.h"

namespace zol {
namespace {

// SLIDES slides of LENGTH ms each, with MUSIC at the show's root.
std::string Project(int slides, int length, const std::string& music, const std::string& main) {
  std::string text = music + "[Main]\nopt_scr_width=64\nopt_scr_height=48\n" + main +
                     "[Times]\nopt_slidescount=" + std::to_string(slides) + "\n";
  for (int i = 1; i <= slides; ++i)
    text += "opt_synchpos" + std::to_string(i) + "=" + std::to_string(i * length) + "\n";
  for (int i = 1; i <= slides; ++i) text += "[Slide" + std::to_string(i) + "]\n";
  return text;
}

std::string Playlist(const std::string& file, int duration, bool repeat) {
  return "object Music:Music\n" + std::string(repeat ? " object O:TMusicOptions\n  IsRepeat=1\n end\n" : "") +
         " object T:TMusicTrack\n  object I:TMusicItem\n   FileName=" + file +
         "\n   Duration=" + std::to_string(duration) + "\n  end\n end\nend\n";
}

// A show of 1 ms slides in sync mode: each of the 2,500 passes within the
// player's five-second window would open its own sound (a pass lasts 2 ms,
// so every one is only a fade-in cut short). The engine plays the show's
// second on its virtual clock within the player's limits, and the run
// writes its second of sound like any other.
TEST(RenderCrowdedMusic, AShowOfTooManySoundsPlaysWhatFits) {
  test::TempDir dir;
  dir.Write("tune.wav", test::ToneWav(440, 1));
  const std::string show =
      dir.Write("show.zol", Project(2, 1, Playlist(dir / "tune.wav", 1000, false), "opt_syncmode=1\n"));
  const test::RunResult run = test::RunCommand(
      "env -u DISPLAY -u WAYLAND_DISPLAY " + test::ShellQuote(test::BuiltProgram("zolviewer")) + " " +
      test::ShellQuote(show) + " -render " + test::ShellQuote(dir / "out") + " -fps 4 -duration 1000");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("Sound:"), std::string::npos) << run.err;
  const test::TWavContent wav = test::ReadWav(dir.Path() / "out" / "audio.wav");
  ASSERT_TRUE(wav.valid);
  EXPECT_EQ(wav.Frames(), 44100u);
}

}  // namespace
}  // namespace zol

// Music crowded beyond reason: shows that repeat every few milliseconds
// would open a sound per pass. A -render run plays what fits.
#include <gtest/gtest.h>

#include "foundation/ini_file.h"
#include "package/real_file_source.h"
#include "shell/render_soundtrack.h"
#include "shell/sound_fixtures.h"

namespace zol {
namespace {

TRef<TZolSource> Show(const std::string& text) {
  TRef<TIniFile> tree = MakeRef<TIniFile>();
  EXPECT_TRUE(tree->Load(text));
  return MakeRef<TZolSource>(MakeRef<TFileAccessor>(MakeRef<TRealFileSource>()), tree);
}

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
// so every one is only a fade-in cut short). The run keeps to the player's
// limits and writes its second of sound like any other.
TEST(RenderCrowdedMusic, AShowOfTooManySoundsPlaysWhatFits) {
  test::TempDir dir;
  dir.Write("tune.wav", test::ToneWav(440, 1));
  TRef<TZolSource> show = Show(Project(2, 1, Playlist(dir / "tune.wav", 1000, false), "opt_syncmode=1\n"));
  {
    TRenderSoundtrack soundtrack(show, dir / "audio.wav");
    EXPECT_TRUE(soundtrack.HasMusic());
    EXPECT_TRUE(soundtrack.Problems().empty());
    soundtrack.Write(0, 1000);
  }
  const test::TWavContent wav = test::ReadWav(dir.Path() / "audio.wav");
  EXPECT_EQ(wav.Frames(), 44100u);
}

}  // namespace
}  // namespace zol

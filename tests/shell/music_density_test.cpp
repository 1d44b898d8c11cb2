// How many sounds the music player would keep open at once: shows that
// repeat every few milliseconds, playlists of a few milliseconds that
// repeat and slides with sounds close together count high; ordinary shows
// count a handful. A -render run leaves the first kind silent.
#include <gtest/gtest.h>

#include "foundation/ini_file.h"
#include "package/real_file_source.h"
#include "shell/music_density.h"
#include "shell/render_soundtrack.h"
#include "shell/sound_fixtures.h"

namespace zol {
namespace {

TRef<TZolSource> Show(const std::string& text) {
  TRef<TIniFile> tree = MakeRef<TIniFile>();
  EXPECT_TRUE(tree->Load(text));
  return MakeRef<TZolSource>(MakeRef<TFileAccessor>(MakeRef<TRealFileSource>()), tree);
}

// SLIDES slides of LENGTH ms each; MUSIC: the root's music object or none;
// SOUNDS: which slides (from 1) have a sound of their own.
std::string Project(int slides, int length, const std::string& music, const std::string& main,
                    const std::vector<int>& sounds = {}) {
  std::string text = music + "[Main]\nopt_scr_width=64\nopt_scr_height=48\n" + main +
                     "[Times]\nopt_slidescount=" + std::to_string(slides) + "\n";
  for (int i = 1; i <= slides; ++i)
    text += "opt_synchpos" + std::to_string(i) + "=" + std::to_string(i * length) + "\n";
  for (int i = 1; i <= slides; ++i) {
    text += "[Slide" + std::to_string(i) + "]\n";
    if (std::find(sounds.begin(), sounds.end(), i) != sounds.end())
      text +=
          "object Music:Music\n object C:TSoundComment\n  FileName=voice.wav\n  Duration=500\n end\nend\n";
  }
  return text;
}

// A show has music (its slides' sounds too) only with a music object at its root.
constexpr const char* kNoMainMusic = "object Music:Music\nend\n";

std::string Playlist(int duration, bool repeat) {
  return "object Music:Music\n" + std::string(repeat ? " object O:TMusicOptions\n  IsRepeat=1\n end\n" : "") +
         " object T:TMusicTrack\n  object I:TMusicItem\n   FileName=tune.wav\n   Duration=" +
         std::to_string(duration) + "\n  end\n end\nend\n";
}

TEST(MusicDensity, SoundsOpenAtOnce) {
  const struct {
    const char* what;
    std::string project;
    int64_t channels;
  } cases[] = {
      {"no music", Project(2, 2000, "", ""), 0},
      {"music switched off", Project(2, 2000, "object Music:Music\n music_disable=1\nend\n", ""), 0},
      {"one playlist, free-running", Project(2, 2000, Playlist(4000, false), ""), 1},
      // Sync mode: one sequence per repetition beginning within 5 s.
      {"sync mode, a show of 4 s", Project(2, 2000, Playlist(4000, false), "opt_syncmode=1\n"), 2},
      {"sync mode, a show of 2 ms", Project(2, 1, Playlist(4000, false), "opt_syncmode=1\n"), 2501},
      {"sync mode, a show that stops",
       Project(2, 1, Playlist(4000, false), "opt_syncmode=1\nopt_repeat=stop\n"), 1},
      // A repeating playlist preloads every repetition due within 5 s.
      {"a playlist of 10 ms that repeats", Project(2, 2000, Playlist(10, true), ""), 501},
      {"sounds on three slides of 2 s", Project(3, 2000, kNoMainMusic, "opt_repeat=stop\n", {1, 2, 3}), 3},
      {"sounds on ten slides of 2 s",
       Project(10, 2000, kNoMainMusic, "opt_repeat=stop\n", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 3},
      {"sounds on every slide of a 6 s show that repeats", Project(3, 2000, kNoMainMusic, "", {1, 2, 3}), 3},
      {"a sound on a slide of 100 ms that repeats", Project(1, 100, kNoMainMusic, "", {1}), 51},
      {"sounds on 200 slides of 10 ms", Project(200, 10, "", "opt_repeat=stop\n", std::vector<int>(200, 0)),
       0},
  };
  for (const auto& c : cases) {
    TRef<TZolMusicSource> music = MakeRef<TZolMusicSource>(Show(c.project));
    EXPECT_EQ(MusicChannelsAhead(*music), c.channels) << c.what;
  }
  // 200 slides of 10 ms, each with a sound: all 200 begin within 5 s.
  std::vector<int> all;
  for (int i = 1; i <= 200; ++i) all.push_back(i);
  TRef<TZolMusicSource> dense =
      MakeRef<TZolMusicSource>(Show(Project(200, 10, kNoMainMusic, "opt_repeat=stop\n", all)));
  EXPECT_EQ(MusicChannelsAhead(*dense), 200);
}

TEST(MusicDensity, ARenderRunLeavesAShowOfTooManySoundsSilent) {
  test::TempDir dir;
  dir.Write("tune.wav", test::ToneWav(440, 1));
  TRef<TZolSource> show = Show(Project(2, 1, Playlist(1000, false), "opt_syncmode=1\n"));
  {
    TRenderSoundtrack soundtrack(show, dir / "audio.wav");
    EXPECT_FALSE(soundtrack.HasMusic());
    ASSERT_EQ(soundtrack.Problems().size(), 1u);
    EXPECT_EQ(soundtrack.Problems()[0],
              "the show's music would keep 2501 sounds open at once (at most 64 here): not played; the sound "
              "file is silent");
    soundtrack.Write(0, 1000);
  }
  const test::TWavContent wav = test::ReadWav(dir.Path() / "audio.wav");
  ASSERT_EQ(wav.Frames(), 44100u);
  for (int16_t sample : wav.samples) ASSERT_EQ(sample, 0);
}

}  // namespace
}  // namespace zol

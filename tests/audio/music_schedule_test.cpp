// The show music schedule on the virtual device, stepped by hand: a playlist
// of three files across slide boundaries, pause, seek, a slide's sound
// comment; the silent device's ms clock; the music source's composition.
#include <gtest/gtest.h>

#include <algorithm>

#include <thread>

#include "audio/composite_params.h"
#include "audio/silent_wave_out_device.h"
#include "audio/virtual_wave_out_device.h"
#include "audio/zol_music_player.h"
#include "audio_fixtures.h"
#include "foundation/assertion.h"
#include "foundation/ini_file.h"
#include "package/real_file_source.h"

namespace zol {
namespace {

using namespace test;

// Left: the frame index (mod 32000); right: MARK. Every sample tells which
// file and where in it.
std::string Tagged(double seconds, int16_t mark) {
  std::string pcm;
  for (int64_t i = 0; i < int64_t(seconds * 44100); ++i) {
    PutLe(pcm, uint16_t(int16_t(i % 32000)), 2);
    PutLe(pcm, uint16_t(mark), 2);
  }
  return WavFile(pcm, 1, 2, 44100, 16);
}

class ScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int k = 1; k <= 3; ++k) dir_.Write("m" + std::to_string(k) + ".wav", Tagged(3, int16_t(k * 1000)));
    dir_.Write("voice.wav", Tagged(2, 7000));
  }

  // Three slides of 2 s; three files of 2.5, 2.5 and 1 s in one track.
  TRef<TZolSource> Project(const std::string& extraMain = "", const std::string& slide2 = "") {
    std::string text = "object Music:Music\r\n object t:TMusicTrack\r\n";
    const int durations[] = {2500, 2500, 1000};
    for (int k = 1; k <= 3; ++k)
      text += "  object i" + std::to_string(k) +
              ":TMusicItem\r\n   FileName=" + (dir_ / ("m" + std::to_string(k) + ".wav")) +
              "\r\n   Duration=" + std::to_string(durations[k - 1]) + "\r\n   CrossMode=2\r\n  end\r\n";
    text +=
        " end\r\nend\r\n[Main]\r\nopt_syncmode=1\r\nopt_repeat=stop\r\n" + extraMain +
        "[Times]\r\nopt_slidescount=3\r\nopt_synchpos1=2000\r\nopt_synchpos2=4000\r\nopt_synchpos3=6000\r\n"
        "[Slide1]\r\n[Slide2]\r\n" +
        slide2 + "[Slide3]\r\n";
    TRef<TIniFile> tree = MakeRef<TIniFile>();
    EXPECT_TRUE(tree->Load(text));
    TRef<TFileAccessor> accessor = MakeRef<TFileAccessor>(MakeRef<TRealFileSource>());
    return MakeRef<TZolSource>(accessor, tree);
  }

  TRef<TZolMusicPlayer> Player(TRef<TZolSource> project) {
    device_ = MakeRef<TVirtualWaveOutDevice>("", true);
    TMusicPlayerOptions options;
    options.device = device_;
    options.manualStepping = true;
    TRef<TZolMusicPlayer> player = MakeRef<TZolMusicPlayer>(project, options);
    player->Start();
    return player;
  }

  // Seeks to T, waits (paused) until ready, then runs.
  void StartAt(TZolMusicPlayer& player, double t) {
    player.SetTimeAndLimit(2147483647.0, t);
    for (int i = 0; i < 20 && !player.IsReady(); ++i) player.Pump();
    ASSERT_TRUE(player.IsReady());
    player.SetRunState(true);
    player.Pump();
  }

  void Play(TZolMusicPlayer& player, double ms) {
    for (double done = 0; done < ms; done += 10) {
      device_->Advance(10);
      player.Pump();
    }
  }

  TempDir dir_;
  TRef<TVirtualWaveOutDevice> device_;
};

TEST_F(ScheduleTest, PlaylistAcrossSlideBoundariesStartsAndStopsAtTheRightSample) {
  TRef<TZolMusicPlayer> player = Player(Project());
  ASSERT_TRUE(player->HasMixer());
  EXPECT_EQ(player->Source().PlayList().Count(), 1);
  StartAt(*player, 0);
  Play(*player, 6500);
  const std::vector<int16_t> mix = device_->Captured();
  ASSERT_GE(mix.size(), size_t(6400 * 44.1) * 2);
  // Away from the 10 ms edges every sample is the right file at the right place.
  const struct {
    double from, to;
    int16_t mark;
    double fileStart;
  } spans[] = {{20, 2490, 1000, 0}, {2520, 4990, 2000, 2500}, {5020, 5990, 3000, 5000}};
  for (const auto& span : spans)
    for (int64_t f = int64_t(span.from * 44.1); f < int64_t(span.to * 44.1); ++f) {
      ASSERT_EQ(mix[size_t(f) * 2 + 1], span.mark) << f;
      ASSERT_EQ(mix[size_t(f) * 2], int16_t((f - int64_t(span.fileStart * 44.1)) % 32000)) << f;
    }
  // Nothing after the playlist ends.
  for (int64_t f = int64_t(6000 * 44.1) + 1; f < int64_t(6400 * 44.1); ++f)
    ASSERT_EQ(mix[size_t(f) * 2 + 1], 0) << f;
  EXPECT_NEAR(player->Position(), 6500, 0.5);
}

// A crafted show: 2 ms long, repeating, its music a 2 ms item per pass in
// sync mode. The five-second window would hold 2,500 passes, each opening a
// decoder; the player keeps to its limits and the rest stays silent.
TEST_F(ScheduleTest, AShowOfThousandsOfPassesOpensBoundedlyManySounds) {
  const std::string text =
      "object Music:Music\r\n object t:TMusicTrack\r\n  object i1:TMusicItem\r\n   FileName=" +
      (dir_ / "m1.wav") +
      "\r\n   Duration=2\r\n  end\r\n end\r\nend\r\n[Main]\r\nopt_syncmode=1\r\nopt_repeat=repeat\r\n"
      "[Times]\r\nopt_slidescount=1\r\nopt_synchpos1=2\r\n[Slide1]\r\n";
  TRef<TIniFile> tree = MakeRef<TIniFile>();
  ASSERT_TRUE(tree->Load(text));
  TRef<TZolMusicPlayer> player =
      Player(MakeRef<TZolSource>(MakeRef<TFileAccessor>(MakeRef<TRealFileSource>()), tree));
  StartAt(*player, 0);
  int32_t most = 0;
  for (int step = 0; step < 50; ++step) {
    Play(*player, 10);
    most = std::max(most, player->Tally()->live.load());
  }
  EXPECT_GT(most, 0);
  EXPECT_LE(most, TZolMusicPlayer::kMaxChannels);
  EXPECT_NEAR(player->Position(), 500, 15);
}

TEST_F(ScheduleTest, PauseHoldsTheClock) {
  TRef<TZolMusicPlayer> player = Player(Project());
  StartAt(*player, 0);
  Play(*player, 1000);
  player->SetRunState(false);
  player->Pump();
  const double held = player->Position();
  EXPECT_NEAR(held, 1000, 15);
  Play(*player, 500);
  EXPECT_EQ(player->Position(), held);
  // The music fell silent (after its 10 ms fade) while paused.
  const std::vector<int16_t> mix = device_->Captured();
  for (int64_t f = int64_t(1100 * 44.1); f < int64_t(1450 * 44.1); ++f)
    ASSERT_EQ(mix[size_t(f) * 2 + 1], 0) << f;
  player->SetRunState(true);
  player->Pump();
  Play(*player, 500);
  EXPECT_NEAR(player->Position(), held + 500, 15);
}

TEST_F(ScheduleTest, SeekRestartsTheRightFilesAtTheRightOffsets) {
  TRef<TZolMusicPlayer> player = Player(Project());
  StartAt(*player, 0);
  Play(*player, 500);
  const size_t before = device_->Captured().size() / 2;
  StartAt(*player, 4500);
  Play(*player, 1000);
  const std::vector<int16_t> mix = device_->Captured();
  // From the seek on: file 2 at 2000 ms into it, then file 3 from its start.
  // The old sound fades out 25 ms past the play position, over 10 ms.
  for (double t = 40; t < 480; t += 0.5) {
    const size_t f = before + size_t(t * 44.1);
    ASSERT_EQ(mix[f * 2 + 1], 2000) << t;
    const int64_t expected = int64_t((2000 + t) * 44.1) % 32000;
    ASSERT_NEAR(mix[f * 2], expected, 1) << t;
  }
  for (double t = 530; t < 980; t += 0.5) ASSERT_EQ(mix[(before + size_t(t * 44.1)) * 2 + 1], 3000) << t;
  EXPECT_NEAR(player->Position(), 5500, 15);
}

TEST_F(ScheduleTest, ASlideSoundCommentPlaysWithItsSlide) {
  const std::string comment =
      "object Music:Music\r\n object c:TSoundComment\r\n  FileName=" + (dir_ / "voice.wav") +
      "\r\n  Duration=1500\r\n end\r\nend\r\n";
  TRef<TZolMusicPlayer> player = Player(Project("", comment));
  EXPECT_FALSE(player->Source().Slide(1).sound.empty());
  EXPECT_EQ(player->Source().Slide(1).duration, 1500);
  StartAt(*player, 0);
  Play(*player, 4000);
  const std::vector<int16_t> mix = device_->Captured();
  // The comment adds its mark 7000 during 2000..3500, over the playlist.
  for (double t = 2030; t < 3470; t += 1) {
    if (t > 2485 && t < 2515) continue;  // the playlist's own edge between files
    const int16_t right = mix[size_t(t * 44.1) * 2 + 1];
    ASSERT_EQ(right, (t < 2500 ? 1000 : 2000) + 7000) << t;
  }
  for (double t = 1000; t < 1990; t += 1) ASSERT_EQ(mix[size_t(t * 44.1) * 2 + 1], 1000) << t;
  for (double t = 3530; t < 3990; t += 1) ASSERT_EQ(mix[size_t(t * 44.1) * 2 + 1], 2000) << t;
}

TEST_F(ScheduleTest, PlayerAndLoaderThreadsPlayTheMusic) {
  device_ = MakeRef<TVirtualWaveOutDevice>("", true);
  TMusicPlayerOptions options;
  options.device = device_;
  TRef<TZolMusicPlayer> player = MakeRef<TZolMusicPlayer>(Project(), options);
  ASSERT_TRUE(player->Start());
  player->SetTimeAndLimit(2147483647.0, 0);
  for (int i = 0; i < 400 && !player->IsReady(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(player->IsReady());
  player->SetRunState(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The device moves on its own clock; the threads follow it.
  for (int i = 0; i < 150; ++i) {
    device_->Advance(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const std::vector<int16_t> mix = device_->Captured();
  int marked = 0;
  for (size_t f = size_t(300 * 44.1); f < size_t(1400 * 44.1); ++f) marked += mix[f * 2 + 1] == 1000;
  EXPECT_GT(marked, int(1000 * 44.1));
  EXPECT_GT(player->Position(), 1000);
}

TEST_F(ScheduleTest, WithoutAUsableDeviceTheMsClockLeads) {
  TMusicPlayerOptions options;
  options.device = MakeRef<TSilentWaveOutDevice>();
  TRef<TZolMusicPlayer> player = MakeRef<TZolMusicPlayer>(Project(), options);
  EXPECT_FALSE(player->HasMixer());
  player->Start();
  player->SetTimeAndLimit(2147483647.0, 1000);
  player->SetRunState(true);
  const double begin = player->Position();
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_NEAR(player->Position() - begin, 150, 20);
  // The limit stops the position.
  player->SetLimit(1200);
  EXPECT_LE(player->Position(), 1200);
}

TEST(MusicSource, MissingProjectAndDisabledMusic) {
  EXPECT_THROW(MakeRef<TZolMusicPlayer>(nullptr), EAssertion);
  TRef<TIniFile> tree = MakeRef<TIniFile>();
  ASSERT_TRUE(tree->Load(
      "object Music:Music\r\n "
      "music_disable=1\r\nend\r\n[Times]\r\nopt_slidescount=1\r\nopt_synchpos1=1000\r\n[Slide1]\r\n"));
  TRef<TZolMusicSource> source = MakeRef<TZolMusicSource>(MakeRef<TZolSource>(DefaultFileAccessor(), tree));
  EXPECT_FALSE(source->Enabled());
}

TEST(MusicSource, TracksCrossFadesAndLinks) {
  TRef<TIniFile> tree = MakeRef<TIniFile>();
  ASSERT_TRUE(
      tree->Load("object Music:Music\r\n"
                 " object o:TMusicOptions\r\n  IsRepeat=1\r\n end\r\n"
                 " object t1:TMusicTrack\r\n"
                 "  object a:TMusicItem\r\n   FileName=a.mp3\r\n   Duration=10000\r\n   CrossMode=0\r\n   "
                 "Cross=2000\r\n  end\r\n"
                 "  object b:TMusicItem\r\n   FileName=b.mp3\r\n   Duration=10000\r\n   CrossMode=0\r\n   "
                 "Cross=2000\r\n  end\r\n"
                 "  object c:TMusicItem\r\n   FileName=c.mp3\r\n   Duration=8000\r\n   GUID={L3}\r\n  end\r\n"
                 " end\r\n"
                 " object t2:TMusicTrack\r\n  IsMute=1\r\n  object m:TMusicItem\r\n   FileName=muted.mp3\r\n "
                 "  Duration=5000\r\n  end\r\n end\r\n"
                 " object t3:TMusicTrack\r\n  object q:TMusicItem\r\n   FileName=quiet.mp3\r\n   "
                 "Duration=90000\r\n   Volume=0\r\n  end\r\n end\r\n"
                 "end\r\n[Main]\r\nopt_syncmode=0\r\n[Times]\r\nopt_slidescount=3\r\nopt_synchpos1="
                 "5000\r\nopt_synchpos2=15000\r\n"
                 "opt_synchpos3=100000\r\n[Slide1]\r\n[Slide2]\r\n[Slide3]\r\nLinkedAudio={L3}\r\n"));
  TRef<TZolMusicSource> source = MakeRef<TZolMusicSource>(MakeRef<TZolSource>(DefaultFileAccessor(), tree));
  ASSERT_TRUE(source->Enabled());
  ASSERT_EQ(source->PlayList().Count(), 1);
  EXPECT_TRUE(source->PlayList().Repeat());
  TCompositeParams composite;
  ASSERT_TRUE(composite.Read(source->PlayList().Items()[0].fileName));
  // The silent 90 s track keeps its time: the composite lasts 90 s.
  EXPECT_EQ(composite.Duration(), 90000);
  ASSERT_EQ(composite.ItemCount(), 3);
  // a keeps position 0 and only fades in; b starts 2 s before a ends; c is
  // linked to slide 3 and cuts b to end there.
  EXPECT_EQ(composite.Item(0).timeLine, 0);
  EXPECT_EQ(composite.Item(1).timeLine, 8000);
  EXPECT_EQ(composite.Item(1).duration, 7000);
  EXPECT_EQ(composite.Item(2).timeLine, 15000);
  EXPECT_EQ(composite.Item(2).fileName, "c.mp3");
  // a: a cross-fade envelope in (0..2000) and out under b (8000..10000).
  ASSERT_EQ(composite.Item(0).envelopes.Count(), 1);
  const auto& points = composite.Item(0).envelopes.At(0).Points();
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[2].time, 8000);
  EXPECT_EQ(points[3].time, 10000);
  EXPECT_EQ(points[3].volume, 0);
}

}  // namespace
}  // namespace zol

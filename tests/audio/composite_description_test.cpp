// Composite descriptions: the text form written and read back, several
// descriptions in a row, the "VolumeParams" points and damaged texts.
#include <gtest/gtest.h>

#include <string>

#include "audio/composite_params.h"

namespace zol {
namespace {

// The description marker as a string, put in front of the hand-written texts below.
std::string Marker() {
  return std::string(kCompositeDescriptionMarker);
}

// Two items, one with a fade envelope, plus a main volume. The written text must start with the
// marker and name both volume sections, and reading it back must restore every field.
TEST(CompositeDescription, WritesAndReadsBack) {
  TCompositeParams params;
  params.SetDuration(9000);
  // The backslash in the file name must come back unchanged after writing and reading.
  TCompositeItem& a = params.AddItem("Music\\a.mp3", 0);
  a.beginTime = 1500;
  a.duration = 5000;
  TVolumeParams& fade = a.NewEnvelope();
  fade.AddPoint(0, 0);
  fade.AddPoint(1000, 800);
  TCompositeItem& b = params.AddItem("b.ogg", 4000);
  b.duration = 5000;
  TVolumeParams& main = params.MainVolume();
  main.AddPoint(0, 1000);
  main.AddPoint(9000, 0);

  const std::string text = params.Write();
  ASSERT_TRUE(text.starts_with(Marker()));
  EXPECT_NE(text.find("[Vol_0_0_1]"), std::string::npos);
  EXPECT_NE(text.find("[Vol_MainVolume_0_1]"), std::string::npos);

  TCompositeParams back;
  ASSERT_TRUE(back.Read(text));
  EXPECT_EQ(back.Duration(), 9000);
  ASSERT_EQ(back.ItemCount(), 2);
  EXPECT_EQ(back.Item(0).fileName, "Music\\a.mp3");
  EXPECT_EQ(back.Item(0).beginTime, 1500);
  EXPECT_EQ(back.Item(0).duration, 5000);
  ASSERT_EQ(back.Item(0).envelopes.Count(), 1);
  EXPECT_EQ(back.Item(0).envelopes.At(0).Points()[1].time, 1000);
  EXPECT_EQ(back.Item(0).envelopes.At(0).Points()[1].volume, 800);
  // Item b was added at timeline 4000 with no envelope, so it reads back with none.
  EXPECT_EQ(back.Item(1).timeLine, 4000);
  EXPECT_EQ(back.Item(1).envelopes.Count(), 0);
  ASSERT_TRUE(back.HasMainVolume());
  EXPECT_EQ(back.MainVolumeList()->At(0).Points()[1].volume, 0);
  // Writing the read description gives the same text.
  EXPECT_EQ(back.Write(), text);
}

// An envelope made by Prepare, not by the caller, must leave no section beginning Vol_0_ in the
// written text.
TEST(CompositeDescription, GeneratedEnvelopesAreNotWritten) {
  TCompositeParams params;
  params.SetDuration(1000);
  TCompositeItem& item = params.AddItem("a.wav", 0);
  item.duration = 1000;
  item.envelopes.Prepare(1000, 1000);  // adds the edge envelope
  ASSERT_EQ(item.envelopes.Count(), 1);
  EXPECT_EQ(params.Write().find("Vol_0_"), std::string::npos);
}

// Three descriptions of 3000, 2000 and 1000 ms read as one: the durations add up to 6000. Each
// item's timeline is shifted by the total before it, so the three items starting at 100 become
// 100, 3100 and 5100.
TEST(CompositeDescription, SeveralDescriptionsPlayInARow) {
  auto one = [](const std::string& file, int duration) {
    TCompositeParams p;
    p.SetDuration(duration);
    p.AddItem(file, 100).duration = duration - 100;
    return p.Write();
  };
  TCompositeParams merged;
  ASSERT_TRUE(merged.Read(one("a.wav", 3000) + one("b.wav", 2000) + one("c.wav", 1000)));
  EXPECT_EQ(merged.Duration(), 6000);
  ASSERT_EQ(merged.ItemCount(), 3);
  EXPECT_EQ(merged.Item(0).timeLine, 100);
  EXPECT_EQ(merged.Item(1).timeLine, 3100);
  EXPECT_EQ(merged.Item(2).timeLine, 5100);
  EXPECT_EQ(merged.Item(2).fileName, "c.wav");
}

TEST(CompositeDescription, EscapedOneLineFormReads) {
  // Literal backslash-n pairs, not real line breaks, must also work as line separators.
  const std::string text = Marker() + "[Main]\\nDuration=5\\n[0]\\nFileName=a.wav\\nFadeCount=0\\n";
  TCompositeParams params;
  ASSERT_TRUE(params.Read(text));
  EXPECT_EQ(params.Item(0).fileName, "a.wav");
}

// One damaged text: its body, whether Read must succeed, and how many items must remain
// afterwards.
struct DamagedCase {
  const char* what;
  std::string body;
  bool valid;
  int items;
};

TEST(CompositeDescription, DamagedTextsAreRefusedOrClamped) {
  // A leading # in a body stands for the marker and is swapped in by the loop below. A zero or
  // negative duration keeps its item, yet Read still fails.
  const DamagedCase cases[] = {
      {"no marker", "[Main]\r\nDuration=5\r\n[0]\r\nFileName=a.wav\r\n", false, 0},
      {"no items", "#[Main]\r\nDuration=5\r\n", false, 0},
      {"zero duration", "#[Main]\r\nDuration=0\r\n[0]\r\nFileName=a.wav\r\n", false, 1},
      {"negative duration", "#[Main]\r\nDuration=-7\r\n[0]\r\nFileName=a.wav\r\n", false, 1},
      {"fade count beyond the limit ends the items",
       "#[Main]\r\nDuration=5\r\n[0]\r\nFileName=a.wav\r\n[1]\r\nFileName=b.wav\r\nFadeCount=1000001\r\n",
       true, 1},
      {"negative fade count ends the items",
       "#[Main]\r\nDuration=5\r\n[0]\r\nFileName=a.wav\r\nFadeCount=-1\r\n", false, 0},
      {"a huge fade count with no points costs nothing",
       "#[Main]\r\nDuration=5\r\n[0]\r\nFileName=a.wav\r\nFadeCount=1000000\r\n", true, 1},
      {"an empty file name ends the items",
       "#[Main]\r\nDuration=5\r\n[0]\r\nFileName=a.wav\r\n[1]\r\nFileName=\r\n[2]\r\nFileName=c.wav\r\n",
       true, 1},
      {"garbage numbers read as defaults",
       "#[Main]\r\nDuration=5\r\n[0]\r\nFileName=a.wav\r\nTimeLine=x\r\nDuration=-9\r\n", true, 1},
  };
  for (const DamagedCase& c : cases) {
    std::string text = c.body;
    if (text.starts_with('#')) text = Marker() + text.substr(1);
    TCompositeParams params;
    EXPECT_EQ(params.Read(text), c.valid) << c.what;
    EXPECT_EQ(params.ItemCount(), c.items) << c.what;
    // Whatever Read returns, each item it keeps must have a non-negative duration and timeline, as
    // in the garbage case where Duration=-9 must not survive.
    for (int i = 0; i < params.ItemCount(); ++i) {
      EXPECT_GE(params.Item(i).duration, 0) << c.what;
      EXPECT_GE(params.Item(i).timeLine, 0) << c.what;
    }
  }
}

// The second point section carries volume -1, so only the first point is kept and the valid third
// section is never reached.
TEST(CompositeDescription, EnvelopePointReadingStopsAtANegativeVolume) {
  const std::string text = Marker() +
                           "[Main]\r\nDuration=5\r\n[0]\r\nFileName=a.wav\r\nFadeCount=1\r\n"
                           "[Vol_0_0_0]\r\n0=0\r\n1=500\r\n[Vol_0_0_1]\r\n0=10\r\n1=-1\r\n"
                           "[Vol_0_0_2]\r\n0=20\r\n1=700\r\n";
  TCompositeParams params;
  ASSERT_TRUE(params.Read(text));
  ASSERT_EQ(params.Item(0).envelopes.Count(), 1);
  EXPECT_EQ(params.Item(0).envelopes.At(0).Count(), 1);
}

// Extra point text with the item's begin time and duration, and the points the envelope must hold
// afterwards.
struct ExtraPointsCase {
  const char* what;
  std::string text;
  int32_t begin;
  int32_t duration;
  std::vector<TVolumeItem> expected;
};

// In the case with a begin time, 44100 samples is 1000 ms, minus 500 gives a point at 500 with
// level 1000; 88200 gives 2000 - 500 = 1500 with level 0.
TEST(CompositeDescription, ExtraEnvelopePoints) {
  // 44100 samples are 1000 ms; 65536 is full level (1000).
  const ExtraPointsCase cases[] = {
      {"plain points", "0:65536,44100:32768", 0, 5000, {{0, 1000}, {1000, 500}}},
      {"begin time is subtracted", "44100:65536,88200:0", 500, 5000, {{500, 1000}, {1500, 0}}},
      {"a time not above the previous one moves up by 1",
       "44100:65536,44100:0",
       0,
       5000,
       {{1000, 1000}, {1001, 0}}},
      {"parts without a colon are skipped", "junk,0:65536", 0, 5000, {{0, 1000}}},
      {"a point exactly at the end ends the list with its own level",
       "0:65536,88200:0,132300:65536",
       0,
       2000,
       {{0, 1000}, {2000, 0}}},
      {"a point past the end is interpolated to the end", "0:0,176400:65536", 0, 2000, {{0, 0}, {2000, 500}}},
      {"the first point past the end keeps its level", "176400:32768", 0, 2000, {{2000, 500}}},
  };
  for (const ExtraPointsCase& c : cases) {
    TCompositeItem item("a.wav", 0);
    item.duration = c.duration;
    // Each case must leave exactly one envelope. In the interpolated case, the points at 0 ms
    // (level 0) and 4000 ms (level 1000) meet the 2000 ms end halfway, at level 500.
    item.AddExtraPoints(c.text, c.begin);
    ASSERT_EQ(item.envelopes.Count(), 1) << c.what;
    const auto& points = item.envelopes.At(0).Points();
    ASSERT_EQ(points.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(points[i].time, c.expected[i].time) << c.what << " point " << i;
      EXPECT_EQ(points[i].volume, c.expected[i].volume) << c.what << " point " << i;
    }
  }
}

}  // namespace
}  // namespace zol

// The mixer: composite rendering against the envelope arithmetic done here,
// main volume, items that cannot be opened, and channels played, stopped,
// resumed and sought on the virtual device.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "audio/composite_converter.h"
#include "audio/music_player_class.h"
#include "audio/virtual_wave_out_device.h"
#include "audio_fixtures.h"

namespace zol {
namespace {

using namespace test;

// Stored files by name, opened as memory streams.
struct TFiles {
  std::map<std::string, std::string> bytes;
  // The callback captures this, so the TFiles must outlive every converter or mixer given it. A
  // name not in the map yields a null stream.
  TOpenStreamCallback Opener() {
    return [this](std::string_view name) -> TRef<TStream> {
      // The map has no transparent comparator, so the view becomes a string before lookup.
      auto it = bytes.find(std::string(name));
      return it == bytes.end() ? nullptr : TRef<TStream>(MakeRef<TMemoryStream>(it->second));
    };
  }
};

// SECONDS of a constant stereo value.
std::string ConstantWav(double seconds, int16_t left, int16_t right) {
  std::string pcm;
  // The frame count truncates: 4 s gives 176400 frames, each written left then right as 16-bit
  // little-endian.
  for (int64_t i = 0; i < int64_t(seconds * 44100); ++i) {
    PutLe(pcm, uint16_t(left), 2);
    PutLe(pcm, uint16_t(right), 2);
  }
  return WavFile(pcm, 1, 2, 44100, 16);
}

// A left channel that counts frames (mod 32000), so every sample tells its position.
std::string CountingWav(double seconds) {
  std::string pcm;
  for (int64_t i = 0; i < int64_t(seconds * 44100); ++i) {
    // Modulo 32000 keeps the counter inside int16; frame 32000 reads 0 again.
    PutLe(pcm, uint16_t(int16_t(i % 32000)), 2);
    PutLe(pcm, 0, 2);
  }
  return WavFile(pcm, 1, 2, 44100, 16);
}

// Renders from FROM ms up to MS ms in a single Fill; from 5000 to 5100 returns 100 ms of
// interleaved stereo. The buffer starts zeroed, and memcpy reads its bytes as samples.
std::vector<int16_t> Render(const std::string& description, TFiles& files, double ms, int32_t from = 0) {
  TCompositeConverter converter(description, files.Opener(), nullptr);
  TMediaInfo info;
  info.type = TMediaType::Composite;
  EXPECT_TRUE(converter.Open(info));
  converter.Seek(from);
  const size_t bytes = size_t(ByteOfMs(ms - from));
  std::vector<uint8_t> out(bytes);
  converter.Fill(out.data(), bytes);
  std::vector<int16_t> samples(bytes / 2);
  std::memcpy(samples.data(), out.data(), bytes);
  return samples;
}

// Linear envelope value (0..1) at T ms through POINTS held beyond the ends.
double Envelope(const std::vector<std::pair<double, double>>& points, double t) {
  // Volumes are in thousandths. Points {0,0} and {500,1000} at t = 250 give (0 + 250/500 × 1000) /
  // 1000 = 0.5. Before the first point or after the last, the end value holds.
  if (t <= points.front().first) return points.front().second / 1000;
  for (size_t i = 1; i < points.size(); ++i)
    if (t <= points[i].first)
      return (points[i - 1].second + (t - points[i - 1].first) / (points[i].first - points[i - 1].first) *
                                         (points[i].second - points[i - 1].second)) /
             1000;
  return points.back().second / 1000;
}

TEST(CompositeRendering, TwoItemsWithFadesAndACrossFade) {
  TFiles files;
  files.bytes["a.wav"] = ConstantWav(4, 12000, -8000);
  files.bytes["b.wav"] = ConstantWav(4, -6000, 9000);
  // A plays 0..3000 with a 500 ms fade-in; B starts at 2000 and fades in
  // over the 1000 ms cross-fade while A fades out under it.
  TCompositeParams params;
  params.SetDuration(5000);
  TCompositeItem& a = params.AddItem("a.wav", 0);
  a.duration = 3000;
  TVolumeParams& fadeA = a.NewEnvelope();
  fadeA.AddPoint(0, 0);
  fadeA.AddPoint(500, 1000);
  TVolumeParams& crossA = a.NewEnvelope();
  crossA.AddPoint(2000, 1000);
  crossA.AddPoint(3000, 0);
  TCompositeItem& b = params.AddItem("b.wav", 2000);
  b.beginTime = 1000;
  b.duration = 3000;
  TVolumeParams& crossB = b.NewEnvelope();
  crossB.AddPoint(0, 0);
  crossB.AddPoint(1000, 800);

  const std::vector<int16_t> got = Render(params.Write(), files, 5000);
  ASSERT_EQ(got.size(), size_t(ByteOfMs(5000) / 2));
  // The mixer's rules: an envelope within 1 % of unity counts as 1, a
  // product within [0.99, 1.01) leaves the sample alone, below 1e-5 it is gone.
  auto gain = [](std::initializer_list<double> envelopes) {
    double g = 1;
    for (double e : envelopes)
      if (!(e > 0.99 && e < 1.01)) g *= e;
    return g;
  };
  auto apply = [](double g, int s) -> double {
    if (g >= 0.99 && g < 1.01) return s;
    return g > 1e-5 ? std::round(g * s) : 0;
  };
  // 10 ms ramps at both ends of a 3000 ms item. A and B both last 3000 ms, so one list serves
  // both, with B read at its own time u.
  const std::vector<std::pair<double, double>> edge = {{0, 0}, {10, 1000}, {2990, 1000}, {3000, 0}};
  int worst = 0;
  // At 2500 ms A's cross-fade is 0.5, giving 6000 and −4000. B at u = 500 is 0.4, giving −2400 and
  // 3600, so the frame should be 3600, −400.
  for (size_t f = 0; f < got.size() / 2; ++f) {
    const double t = double(f) / 44.1;
    double left = 0, right = 0;
    if (t < 3000) {
      const double g = gain(
          {Envelope({{0, 0}, {500, 1000}}, t), Envelope({{2000, 1000}, {3000, 0}}, t), Envelope(edge, t)});
      left += apply(g, 12000), right += apply(g, -8000);
    }
    // b.beginTime only moves where the file is read; both files are constant, so the expected
    // value needs no offset.
    if (t >= 2000) {
      const double u = t - 2000;
      const double g = gain({Envelope({{0, 0}, {1000, 800}}, u), Envelope(edge, u)});
      left += apply(g, -6000), right += apply(g, 9000);
    }
    // Each channel's sum is rounded once; a tolerance of 3 absorbs rounding inside the mixer.
    worst = std::max({worst, std::abs(got[2 * f] - int(std::lround(left))),
                      std::abs(got[2 * f + 1] - int(std::lround(right)))});
    // Stops at the first frame off by more than 3, so one fault gives one message.
    if (worst > 3) {
      ADD_FAILURE() << "frame " << f << " (" << t << " ms): " << got[2 * f] << "," << got[2 * f + 1]
                    << " expected " << left << "," << right;
      break;
    }
  }
  EXPECT_LE(worst, 3);
}

TEST(CompositeRendering, MainVolumeZeroFromTwentySecondsIsSilent) {
  TFiles files;
  files.bytes["long.wav"] = ConstantWav(26, 10000, 10000);
  TCompositeParams params;
  params.SetDuration(25000);
  params.AddItem("long.wav", 0).duration = 25000;
  TVolumeParams& main = params.MainVolume();
  main.AddPoint(0, 1000);
  // Unity until 19999 ms, then a drop to 0 over the next 1 ms.
  main.AddPoint(19999, 1000);
  main.AddPoint(20000, 0);
  // Rendering starts at 15000 ms, so frame f is at 15000 + f / 44.1 ms.
  const std::vector<int16_t> got = Render(params.Write(), files, 25000, 15000);
  for (size_t f = 0; f < got.size() / 2; ++f) {
    const double t = 15000 + double(f) / 44.1;
    // The checks skip the 1 ms ramp and the first half millisecond after the seek.
    if (t > 20000.05) ASSERT_EQ(got[2 * f], 0) << t;
    if (t > 15000.5 && t < 19998) ASSERT_EQ(got[2 * f], 10000) << t;
  }
}

TEST(CompositeRendering, AnItemThatCannotBeOpenedIsSilent) {
  TFiles files;
  files.bytes["ok.wav"] = ConstantWav(3, 5000, 5000);
  files.bytes["junk.mp3"] = std::string(4000, 'j');
  TCompositeParams params;
  params.SetDuration(3000);
  // missing.wav is not in the map and junk.mp3 is 4000 bytes of 'j'; neither may add anything.
  params.AddItem("missing.wav", 0).duration = 3000;
  params.AddItem("junk.mp3", 500).duration = 2000;
  params.AddItem("ok.wav", 1000).duration = 2000;
  const std::vector<int16_t> got = Render(params.Write(), files, 3000);
  // At 500 ms only the two failed items are active, so the sample is 0.
  EXPECT_EQ(got[size_t(500 * 44.1) * 2], 0);
  // From 1000 ms ok.wav plays at full level and the failed items add nothing.
  EXPECT_EQ(got[size_t(1500 * 44.1) * 2], 5000);
  EXPECT_EQ(got[size_t(2500 * 44.1) * 2], 5000);
}

TEST(CompositeRendering, SeekIntoAFadeStartsAtItsLevel) {
  TFiles files;
  files.bytes["a.wav"] = ConstantWav(21, 20000, 20000);
  TCompositeParams params;
  params.SetDuration(20000);
  TCompositeItem& item = params.AddItem("a.wav", 0);
  item.duration = 20000;
  TVolumeParams& fade = item.NewEnvelope();
  fade.AddPoint(0, 0);
  fade.AddPoint(10000, 1000);
  // Five seconds into a ten-second fade-in: half gain.
  const std::vector<int16_t> got = Render(params.Write(), files, 5100, 5000);
  // At 5000 ms the fade is 5000 / 10000 = 0.5 of 20000.
  EXPECT_NEAR(got[0], 10000, 3);
  // 50 ms later the envelope is 0.505, giving 10100.
  EXPECT_NEAR(got[size_t(50 * 44.1) * 2], 10100, 3);
}

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = MakeRef<TVirtualWaveOutDevice>("", true);
    mixer_ = TMusicPlayerClass::Create(device_);
    ASSERT_TRUE(mixer_);
    files_.bytes["count.wav"] = CountingWav(10);
    mixer_->SetOpenStream(files_.Opener());
  }
  // Releases the mixer before the device it was created on.
  void TearDown() override {
    mixer_.reset();
    device_.reset();
  }
  // The counted frame at T ms of the mix (left channel).
  int16_t At(const std::vector<int16_t>& mix, double t) { return mix[size_t(t * 44.1) * 2]; }

  TFiles files_;
  TRef<TVirtualWaveOutDevice> device_;
  TRef<TMusicPlayerClass> mixer_;
};

TEST_F(MixerTest, PlayStopResumeAndSeek) {
  EXPECT_FALSE(mixer_->CreateChannel("nothing.wav", -1));
  TRef<TChannelMusic> channel = mixer_->CreateChannel("count.wav", 2000);
  ASSERT_TRUE(channel);
  // The length is the whole 10 s file, not only the part after the 2000 ms start.
  EXPECT_EQ(channel->Length(), 10000);
  EXPECT_TRUE(channel->Play(10));
  // A second Play on a channel already playing returns false.
  EXPECT_FALSE(channel->Play(10));
  device_->Advance(500);
  // Playing from 2 s: frame 88200 onwards; 10 ms fade-in first.
  std::vector<int16_t> mix = device_->Captured();
  // 100 ms into the capture is 4410 frames past 88200: 92610 mod 32000 = 28610.
  EXPECT_EQ(At(mix, 100), int16_t((88200 + 4410) % 32000));
  EXPECT_NEAR(channel->Position(), 2500, 1);
  EXPECT_TRUE(channel->Stop(10));
  device_->Advance(500);
  // Resumes where it stopped.
  EXPECT_TRUE(channel->Play(10));
  device_->Advance(500);
  mix = device_->Captured();
  // 600 ms into the capture is 100 ms after Stop, well past its 10 ms fade.
  EXPECT_EQ(At(mix, 600), 0);  // stopped: silence
  const double resumedAt = channel->Position();
  EXPECT_NEAR(resumedAt, 2500 + 500, 30);
  // Seeking a playing channel cross-fades to the new place.
  channel->Seek(6000);
  device_->Advance(500);
  mix = device_->Captured();
  // The seek came at 1500 ms of capture; 200 ms later the file frame is 264600 + 8820 = 273420,
  // which mod 32000 is 17420.
  EXPECT_EQ(At(mix, 1500 + 200), int16_t((6000 * 441 / 10 + 200 * 441 / 10) % 32000));
  channel.reset();
  // The device keeps advancing after the last channel reference is dropped.
  device_->Advance(100);
}

TEST_F(MixerTest, MasterAndChannelVolume) {
  files_.bytes["dc.wav"] = ConstantWav(2, 20000, 20000);
  TRef<TChannelMusic> channel = mixer_->CreateChannel("dc.wav", -1);
  ASSERT_TRUE(channel);
  mixer_->SetMasterVolume(0.5f);
  channel->SetVolume(0.5f);
  channel->Play(10);
  device_->Advance(200);
  // 0.25 is -12 dB of attenuation: 10^(-1200/2000).
  EXPECT_EQ(At(device_->Captured(), 100), int16_t(std::lround(20000 * std::pow(10.0, -1200 / 2000.0))));
}

TEST_F(MixerTest, ClockFollowsTheDevice) {
  EXPECT_EQ(mixer_->Clock(), 0);
  device_->Advance(1234);
  // The clock is 0 before the device moves and then tracks the device's ms to within 0.03.
  EXPECT_NEAR(mixer_->Clock(), 1234, 0.03);
}

}  // namespace
}  // namespace zol

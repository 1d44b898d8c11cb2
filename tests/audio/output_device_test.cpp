// Output devices: the virtual device mixes buffers with their volumes and
// writes the mix to a WAV file; the SDL device's music clock follows the
// frames it consumed; the silent device keeps the ms clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <thread>

#include "audio/sdl_timer_channel.h"
#include "audio/sdl_wave_out_device.h"
#include "audio/silent_wave_out_device.h"
#include "audio/virtual_wave_out_device.h"
#include "audio_fixtures.h"
#include "foundation/ms_clock.h"

namespace zol {
namespace {

// A fill callback writing a constant stereo value, counting what it wrote.
TWaveOutBuffer::FillCallback Constant(int16_t left, int16_t right, size_t* total = nullptr) {
  return [=](uint8_t* p, size_t n) {
    for (size_t i = 0; i + 4 <= n; i += 4) {
      p[i] = uint8_t(left & 0xFF), p[i + 1] = uint8_t(left >> 8 & 0xFF);
      p[i + 2] = uint8_t(right & 0xFF), p[i + 3] = uint8_t(right >> 8 & 0xFF);
    }
    if (total) *total += n;
  };
}

TEST(VirtualDevice, MixesBuffersWithTheirVolumes) {
  test::TempDir dir;
  TRef<TVirtualWaveOutDevice> device = MakeRef<TVirtualWaveOutDevice>(dir / "mix.wav", true);
  TRef<TWaveOutBuffer> a = device->CreateBuffer();
  TRef<TWaveOutBuffer> b = device->CreateBuffer();
  size_t written = 0;
  a->SetFillCallbacks(Constant(1000, -1000, &written), nullptr, Constant(1000, -1000, &written));
  b->SetFillCallbacks(Constant(32000, 32000), nullptr, Constant(32000, 32000));
  device->Advance(100);  // nothing attached yet: silence
  a->Start();
  EXPECT_EQ(written, a->FirstFillSize());
  device->Advance(100);
  b->Start();
  b->SetVolume(0.5f);  // -6 dB: 10^(-600/2000)
  device->Advance(100);
  b->SetVolume(1.0f);
  device->Advance(100);  // clipped
  a->Close();
  b->Close();
  device->Advance(100);
  device->FinishWav();

  const std::vector<int16_t> mix = device->Captured();
  ASSERT_EQ(mix.size(), size_t(44100 / 2) * 2);
  auto at = [&](double ms, int channel) { return mix[size_t(ms * 44.1) * 2 + size_t(channel)]; };
  EXPECT_EQ(at(50, 0), 0);
  EXPECT_EQ(at(150, 0), 1000);
  EXPECT_EQ(at(150, 1), -1000);
  const int half = int(std::lround(32000 * std::pow(10.0, -600 / 2000.0)));
  EXPECT_EQ(at(250, 0), 1000 + half);
  EXPECT_EQ(at(250, 1), -1000 + half);
  EXPECT_EQ(at(350, 0), 32767);
  EXPECT_EQ(at(350, 1), 31000);
  EXPECT_EQ(at(450, 0), 0);
  EXPECT_NEAR(a->Position(), 300, 0.1);
  EXPECT_EQ(test::WavData(test::ReadFile(dir / "mix.wav")),
            std::string(reinterpret_cast<const char*>(mix.data()), mix.size() * 2));
}

TEST(VirtualDevice, KeepsTheMixFromItsFirstFrameOn) {
  // A ramp, so every kept frame says which frame of the mix it was; the
  // first kept frame lies inside a 10 ms slice.
  auto ramp = [] {
    return [next = int16_t(0)](uint8_t* p, size_t n) mutable {
      for (size_t i = 0; i + 4 <= n; i += 4, next = int16_t((next + 1) % 30000))
        for (int c = 0; c < 2; ++c) p[i + 2 * c] = uint8_t(next & 0xFF), p[i + 2 * c + 1] = uint8_t(next >> 8);
    };
  };
  test::TempDir dir;
  std::vector<int16_t> whole, tail;
  for (const int64_t first : {int64_t(0), int64_t(1000)}) {
    TRef<TVirtualWaveOutDevice> device =
        MakeRef<TVirtualWaveOutDevice>(dir / ("mix" + std::to_string(first) + ".wav"), true, first);
    TRef<TWaveOutBuffer> buffer = device->CreateBuffer();
    buffer->SetFillCallbacks(ramp(), nullptr, ramp());
    buffer->Start();
    device->AdvanceToFrame(3000);
    EXPECT_EQ(device->FramesConsumed(), 3000) << "the clock runs through the frames left out";
    buffer->Close();
    device->FinishWav();
    (first == 0 ? whole : tail) = device->Captured();
    EXPECT_EQ(test::WavData(test::ReadFile(dir / ("mix" + std::to_string(first) + ".wav"))).size(),
              size_t(3000 - first) * 4);
  }
  ASSERT_EQ(whole.size(), 6000u);
  ASSERT_EQ(tail.size(), 4000u);
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), whole.begin() + 2000));
}

TEST(VirtualDevice, StopRewritesTheUnplayedTail) {
  TRef<TVirtualWaveOutDevice> device = MakeRef<TVirtualWaveOutDevice>("", true);
  TRef<TWaveOutBuffer> buffer = device->CreateBuffer();
  buffer->SetFillCallbacks(Constant(100, 100), Constant(-7, -7), Constant(100, 100));
  buffer->Start();
  device->Advance(1000);
  EXPECT_GT(buffer->BytesQueued(), 100000u);
  buffer->RequestStop();
  device->Advance(200);
  const std::vector<int16_t> mix = device->Captured();
  // 25 ms after the stop the rewritten tail sounds.
  EXPECT_EQ(mix[size_t(1010 * 44.1) * 2], 100);
  EXPECT_EQ(mix[size_t(1030 * 44.1) * 2], -7);
  buffer->Close();
}

TEST(VirtualDevice, ClockFollowsTheConsumedFrames) {
  TRef<TVirtualWaveOutDevice> device = MakeRef<TVirtualWaveOutDevice>();
  TRef<TTimerChannel> clock = device->CreateClockChannel();
  clock->SetTime(500);
  EXPECT_EQ(clock->Time(), 500);
  clock->Start();
  device->Advance(250);
  EXPECT_NEAR(clock->Time(), 750, 0.03);
  clock->Pause();
  device->Advance(100);
  EXPECT_NEAR(clock->Time(), 750, 0.03);
  clock->Start();
  device->Advance(100);
  EXPECT_NEAR(clock->Time(), 850, 0.03);
}

TEST(SilentDevice, KeepsTheMsClock) {
  TRef<TWaveOutDevice> device = MakeRef<TSilentWaveOutDevice>();
  EXPECT_FALSE(device->Usable());
  TRef<TTimerChannel> clock = device->CreateClockChannel();
  clock->SetTime(1000);
  const int32_t begin = MsClock();
  clock->Start();
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  const double elapsed = MsClock() - begin;
  EXPECT_NEAR(clock->Time(), 1000 + elapsed, 2);
  clock->Pause();
  const double held = clock->Time();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(clock->Time(), held);
}

TEST(SdlDevice, MusicClockStaysWithTheConsumedFrames) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TRef<TSdlWaveOutDevice> device = MakeRef<TSdlWaveOutDevice>();
  ASSERT_TRUE(device->Usable());
  TRef<TWaveOutBuffer> buffer = device->CreateBuffer();
  buffer->SetFillCallbacks(Constant(500, 500), nullptr, Constant(500, 500));
  buffer->Start();
  TRef<TTimerChannel> clock = device->CreateClockChannel();
  auto* sdlClock = static_cast<TSdlTimerChannel*>(clock.get());
  clock->SetTime(0);
  clock->Start();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const double offset = sdlClock->CursorTime() - clock->Time();
  // A machine busy with other work can starve SDL's audio thread; the device
  // then consumes late and its cursor falls back against the wall clock,
  // which the music clock follows by design at 1 ms per 10 ms. Readings in
  // the two seconds after such a stall are left out; of the others nearly
  // every one must be within 5 ms.
  double worst = 0;
  int readings = 0, within = 0, skipped = 0;
  double lastCursor = sdlClock->CursorTime() - offset, lastWall = SteadyMs(), stalledUntil = 0;
  const double start = SteadyMs();
  while (SteadyMs() - start < 10000) {
    std::this_thread::sleep_for(std::chrono::milliseconds(37));
    const double wall = SteadyMs();
    const double cursor = sdlClock->CursorTime() - offset;
    if ((wall - lastWall) - (cursor - lastCursor) > 20) stalledUntil = wall + 2000;
    lastWall = wall;
    lastCursor = cursor;
    if (wall < stalledUntil) {
      ++skipped;
      continue;
    }
    const double error = std::abs(clock->Time() - cursor);
    worst = std::max(worst, error);
    ++readings;
    within += error <= 5.0;
  }
  EXPECT_GE(readings, 60) << skipped << " readings fell after stalls of the audio thread";
  EXPECT_GE(within, readings * 9 / 10) << "worst " << worst << " ms, " << skipped << " skipped";
  // The buffer kept being refilled: it played ten seconds.
  EXPECT_GT(buffer->Position(), 9500);
  buffer->Close();
  clock->Pause();
}

}  // namespace
}  // namespace zol

// The frame interpolator: raw times while warming up and while the show
// stands, then a smoothed time that follows a steady clock exactly, evens
// out a clock that advances in 10 ms jumps, and starts again from the raw
// time after a reset.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/frame_interpolator.h"

namespace zol {
namespace {

TEST(FrameInterpolator, PassesRawTimesWhileWarmingUpAndUntil33IntervalsWereSeen) {
  auto interpolator = MakeRef<TFrameInterpolator>();
  // Irregular raw times: anything smoothed would differ from them.
  const int raws = TFrameInterpolator::kWarmUp + TFrameInterpolator::kRing;
  for (int i = 0; i < raws; ++i) {
    const double raw = i * 16.0 + (i % 3) * 5.0;
    EXPECT_EQ(interpolator->Next(raw), raw) << i;
  }
  EXPECT_EQ(interpolator->IntervalsSeen(), TFrameInterpolator::kRing);
  // The 33rd interval is smoothed.
  const double raw = raws * 16.0 + (raws % 3) * 5.0;
  EXPECT_NE(interpolator->Next(raw), raw);
}

TEST(FrameInterpolator, FollowsASteadyClockExactly) {
  auto interpolator = MakeRef<TFrameInterpolator>();
  for (int i = 0; i < 200; ++i) EXPECT_NEAR(interpolator->Next(i * 16.0), i * 16.0, 1e-9) << i;
}

TEST(FrameInterpolator, EvensOutAClockThatJumpsIn10MsSteps) {
  auto interpolator = MakeRef<TFrameInterpolator>();
  // Frames every 16 ms, the clock read in 10 ms steps: the raw intervals
  // are 10 or 20 ms; the smoothed ones stay close to 16.
  double previous = 0, previousRaw = 0;
  double worstRaw = 0, worstSmoothed = 0;
  for (int i = 0; i < 400; ++i) {
    const double raw = std::floor(i * 16.0 / 10) * 10;
    const double smoothed = interpolator->Next(raw);
    if (i > 100) {
      worstRaw = std::max(worstRaw, std::fabs(raw - previousRaw - 16));
      worstSmoothed = std::max(worstSmoothed, std::fabs(smoothed - previous - 16));
      // Never far from the clock it follows.
      EXPECT_NEAR(smoothed, raw, 12) << i;
    }
    previous = smoothed;
    previousRaw = raw;
  }
  EXPECT_GE(worstRaw, 4);
  EXPECT_LT(worstSmoothed, worstRaw / 2) << "raw jitter " << worstRaw;
}

TEST(FrameInterpolator, HoldPassesRawTimesAndReleaseSmoothsAfterTheNextCall) {
  auto interpolator = MakeRef<TFrameInterpolator>();
  for (int i = 0; i < 60; ++i) interpolator->Next(i * 10.0);
  interpolator->Hold();
  EXPECT_TRUE(interpolator->HoldingRaw());
  EXPECT_EQ(interpolator->Next(1234.5), 1234.5);
  EXPECT_EQ(interpolator->Next(1234.5), 1234.5);
  interpolator->Release();
  EXPECT_TRUE(interpolator->HoldingRaw()) << "released only after the next call";
  EXPECT_EQ(interpolator->Next(1234.5), 1234.5);
  EXPECT_FALSE(interpolator->HoldingRaw());
  // Smoothing again: a jump of the raw time is followed by a sixth.
  const double smoothed = interpolator->Next(1300);
  EXPECT_GT(smoothed, 1234.5);
  EXPECT_LT(smoothed, 1300);
}

TEST(FrameInterpolator, ResetStartsOverFromRawTimes) {
  auto interpolator = MakeRef<TFrameInterpolator>();
  for (int i = 0; i < 100; ++i) interpolator->Next(i * 16.0);
  interpolator->Reset();
  EXPECT_EQ(interpolator->IntervalsSeen(), 0);
  // A seek far away: the next frames show the new time, not a slide toward it.
  EXPECT_EQ(interpolator->Next(90000), 90000);
  EXPECT_EQ(interpolator->Next(90016), 90016);
}

TEST(FrameInterpolator, ABrokenClockReadingIsPassedOnAndForgotten) {
  auto interpolator = MakeRef<TFrameInterpolator>();
  for (int i = 0; i < 100; ++i) interpolator->Next(i * 16.0);
  EXPECT_TRUE(std::isnan(interpolator->Next(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_EQ(interpolator->IntervalsSeen(), 0);
  EXPECT_EQ(interpolator->Next(1600), 1600);
}

}  // namespace
}  // namespace zol

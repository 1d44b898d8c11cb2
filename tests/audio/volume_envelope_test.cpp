// Volume envelopes in playback: segments, set position, advancing frame by
// frame, and lists whose gains multiply.
#include <gtest/gtest.h>

#include "audio/volume_params_list.h"
#include "audio/wave_format.h"

namespace zol {
namespace {

// ByteOfMs turns milliseconds into a byte offset made of whole 4-byte frames at 44.1 frames per
// ms, cutting off any part frame. So 1 ms gives 44 frames, which is 176 bytes, and 0.01 ms gives
// 0. The largest int32 value gives 94704028832 frames, so the result needs 64 bits.
TEST(ByteOffsets, WholeFramesOfTheInternalFormat) {
  const struct {
    double ms;
    int64_t bytes;
  } cases[] = {
      {0, 0}, {1, 176}, {10, 1764}, {1000, 176400}, {0.01, 0}, {-10, -1764}, {2147483647.0, 378816115328}};
  for (const auto& c : cases) {
    EXPECT_EQ(ByteOfMs(c.ms), c.bytes) << c.ms;
    EXPECT_EQ(ByteOfMs(c.ms) % 4, 0);
  }
}

// The gain the envelope should have at item-relative time T (ms), by
// linear interpolation between the points.
double Expected(const std::vector<TVolumeItem>& points, double t) {
  // Before the first point the envelope holds that point's volume. Volumes are in thousandths, so
  // 1000 means a gain of 1.0.
  if (t <= points.front().time) return points.front().volume / 1000.0;
  for (size_t i = 1; i < points.size(); ++i)
    if (t <= points[i].time) {
      // f is how far t lies between the two points. For the points (3000, 1000) and (4000, 200) at
      // t = 3500, f is 0.5, giving (1000 + 0.5 * -800) / 1000 = 0.6.
      const double f = (t - points[i - 1].time) / double(points[i].time - points[i - 1].time);
      return (points[i - 1].volume + f * (points[i].volume - points[i - 1].volume)) / 1000.0;
    }
  // After the last point the envelope holds that point's volume.
  return points.back().volume / 1000.0;
}

TEST(VolumeEnvelope, AdvancingFollowsTheLineBetweenPoints) {
  TVolumeParams envelope;
  const std::vector<TVolumeItem> points = {{0, 0}, {1000, 1000}, {3000, 1000}, {4000, 200}};
  for (const TVolumeItem& p : points) envelope.AddPoint(p.time, p.volume);
  envelope.Prepare(5000);
  envelope.SetPosition(0);
  // 5000 * 441 / 10 is 220500 frames, every frame of the 5000 ms. Advance takes the byte offset
  // frame * 4, and the frame's time in ms is frame / 44.1.
  for (int64_t frame = 0; frame < 5000 * 441 / 10; ++frame) {
    envelope.Advance(frame * 4);
    const double t = double(frame) / 44.1;
    ASSERT_NEAR(envelope.Gain(), Expected(points, t), 2e-4) << "frame " << frame;
  }
  // The last frame checked is still before 5000 ms. Advancing to the length given to Prepare ends
  // the envelope.
  EXPECT_FALSE(envelope.Ended());
  envelope.Advance(ByteOfMs(5000));
  EXPECT_TRUE(envelope.Ended());
}

TEST(VolumeEnvelope, SetPositionLandsOnTheLine) {
  TVolumeParams envelope;
  envelope.AddPoint(0, 0);
  envelope.AddPoint(10000, 1000);
  envelope.Prepare(20000);
  // A 10-second fade-in entered 5 s in starts at half gain.
  envelope.SetPosition(ByteOfMs(5000));
  EXPECT_NEAR(envelope.Gain(), 0.5, 1e-6);
  envelope.SetPosition(ByteOfMs(15000));
  EXPECT_DOUBLE_EQ(envelope.Gain(), 1.0);
  // Past the last point, at volume 1000, the gain is exactly 1.0 and Unity reports it.
  EXPECT_TRUE(envelope.Unity());
  // Beyond the 20000 ms given to Prepare, the gain is 0 and Ended is true.
  envelope.SetPosition(ByteOfMs(25000));
  EXPECT_EQ(envelope.Gain(), 0);
  EXPECT_TRUE(envelope.Ended());
}

TEST(VolumeEnvelope, EqualTimesKeepTheLaterPoint) {
  TVolumeParams envelope;
  envelope.AddPoint(0, 1000);
  envelope.AddPoint(500, 1000);
  envelope.AddPoint(500, 0);
  envelope.Prepare(1000);
  // Two points at 500 still make three segments. The second segment drops to 0, so from 500 on the
  // later point rules.
  ASSERT_EQ(envelope.Segments().size(), 3u);
  EXPECT_EQ(envelope.Segments()[1].target, 0.0);
  envelope.SetPosition(ByteOfMs(600));
  EXPECT_EQ(envelope.Gain(), 0);
}

TEST(VolumeEnvelope, ListsMultiplyAndAddTheEdge) {
  TVolumeParamsList list(true);
  TVolumeParams& half = list.NewEnvelope();
  half.AddPoint(0, 500);
  list.Prepare(1000, 1000);
  ASSERT_EQ(list.Count(), 2);
  list.SetPosition(0);
  EXPECT_EQ(list.Gain(), 0);  // the edge starts silent
  list.SetPosition(ByteOfMs(5));
  // 0.25 is the 0.5 envelope times the edge gain of 0.5 at 5 ms. The same holds 5 ms before the
  // end, at 995 ms.
  EXPECT_NEAR(list.Gain(), 0.25, 1e-3);
  list.SetPosition(ByteOfMs(500));
  EXPECT_NEAR(list.Gain(), 0.5, 1e-9);
  EXPECT_FALSE(list.Unity());
  list.SetPosition(ByteOfMs(995));
  EXPECT_NEAR(list.Gain(), 0.25, 1e-3);
  list.Advance(ByteOfMs(1000));
  EXPECT_TRUE(list.Ended());
  // Preparing again replaces the edge rather than adding a second.
  list.Prepare(2000, 2000);
  EXPECT_EQ(list.Count(), 2);
}

TEST(VolumeEnvelope, AnEmptyListIsUnityAndNeverEnds) {
  TVolumeParamsList main(false);
  main.Prepare(1000, 1000);
  main.SetPosition(0);
  EXPECT_TRUE(main.Unity());
  EXPECT_EQ(main.Gain(), 1.0);
  main.Advance(ByteOfMs(5000));
  EXPECT_FALSE(main.Ended());
}

}  // namespace
}  // namespace zol

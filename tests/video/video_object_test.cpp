// The video object's arithmetic: the clip time at a show time (start,
// speed, first clip time, duration), the field an interlaced frame shows,
// and the clips the "Tracks" section describes.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/ini_file.h"
#include "foundation/ini_object.h"
#include "foundation/ini_parser.h"
#include "foundation/ini_section.h"
#include "model/kinds/video_clip2.h"
#include "model/kinds/zol_video.h"

namespace zol {
namespace {

TEST(VideoObject, ClipTimeAtAShowTime) {
  struct TCase {
    TVideoTiming timing;  // start, multiplier, first clip time, duration
    double slideBegin;
    double showTime;
    double clipTime;
  };
  const TCase cases[] = {
      // FPSMultiplier 2 with Duration 10000: 10 s of clip in 5 s, then held.
      {{0, 2, 0, 10000}, 0, 0, 0},
      {{0, 2, 0, 10000}, 0, 2500, 5000},
      {{0, 2, 0, 10000}, 0, 5000, 10000},
      {{0, 2, 0, 10000}, 0, 9000, 10000},
      // Starting 1000 ms into a slide that begins at 4000, from 3000 ms of clip.
      {{5000, 1, 3000, 2000}, 4000, 4500, 3000},
      {{5000, 1, 3000, 2000}, 4000, 5000, 3000},
      {{5000, 1, 3000, 2000}, 4000, 6000, 4000},
      {{5000, 1, 3000, 2000}, 4000, 9000, 5000},
      // A clip that began on an earlier slide plays on from where it is.
      {{2000, 1, 0, 8000}, 4000, 3999, 0},
      {{2000, 1, 0, 8000}, 4000, 4000, 2000},
      // Half speed.
      {{0, 0.5, 100, 1000}, 0, 1000, 600},
      {{0, 0.5, 100, 1000}, 0, 3000, 1100},
  };
  for (const TCase& c : cases)
    EXPECT_DOUBLE_EQ(TZolVideo::VideoTime(c.timing, c.showTime, c.slideBegin), c.clipTime)
        << "start " << c.timing.start << " x" << c.timing.multiplier << " at " << c.showTime;
  // A multiplier that is no speed counts as 1.
  EXPECT_DOUBLE_EQ(TZolVideo::VideoTime({0, 0, 0, 1000}, 500, 0), 500);
  EXPECT_DOUBLE_EQ(TZolVideo::VideoTime({0, NAN, 0, 1000}, 500, 0), 500);
  EXPECT_DOUBLE_EQ(TZolVideo::VideoTime({0, 1, 7, 1000}, 0, NAN), 7);
}

TEST(VideoObject, FieldOfAnInterlacedFrame) {
  using T = TDeinterlaceType;
  struct TCase {
    T type;
    bool interlaced, topFirst;
    double t;  // against a middle of 100
    int field;
  };
  const TCase cases[] = {
      {T::Auto, false, true, 90, 0},   {T::Auto, false, false, 110, 0},
      {T::Auto, true, true, 90, 2},    {T::Auto, true, true, 110, 1},
      {T::Auto, true, false, 90, 1},   {T::Auto, true, false, 110, 2},
      {T::Wave, true, true, 90, 0},    {T::Wave, true, false, 110, 0},
      {T::BobEven, true, true, 90, 1}, {T::BobEven, false, true, 110, 2},
      {T::BobOdd, true, true, 90, 2},  {T::BobOdd, false, false, 110, 1},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TZolVideo::DeinterlaceField(c.type, c.interlaced, c.topFirst, c.t, 100), c.field)
        << int(c.type) << " " << c.interlaced << c.topFirst << " at " << c.t;
}

TEST(VideoObject, ClipsOfTheTracksSection) {
  auto project = MakeRef<TIniFile>();
  ASSERT_TRUE(ParseIniText(
      "[Tracks]\n"
      "object Other:AudioClip\nClipGUID={A}\nFileName=song.mp3\nend\n"
      "object Clip1:VideoClip\nClipGUID={A}\nLoadFromDisk=1\nFileName=movies\\a.mp4\nDuration=8000\n"
      "StartVideoTime=1500\nStartZOLTime=250\nFPSMultiplier=1.5\nClipCaption=Holiday\nStartSlideIdx=3\n"
      "Mute=1\nMasterID=M7\nend\n"
      "object Clip2:VideoClip\nClipGUID={B}\nFileName=b.avi\nDuration=oops\nStartSlideIdx=-4\nend\n",
      *project));
  const TIniSection* tracks = project->Section("Tracks");
  ASSERT_TRUE(tracks);
  std::optional<TVideoClip2> a = TVideoClip2::Find(tracks, "{a}");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->fileName, "movies\\a.mp4");
  EXPECT_TRUE(a->loadFromDisk);
  EXPECT_DOUBLE_EQ(a->duration, 8000);
  EXPECT_DOUBLE_EQ(a->startVideoTime, 1500);
  EXPECT_DOUBLE_EQ(a->startZolTime, 250);
  EXPECT_DOUBLE_EQ(a->fpsMultiplier, 1.5);
  EXPECT_EQ(a->clipCaption, "Holiday");
  EXPECT_EQ(a->startSlideIdx, 3);
  EXPECT_TRUE(a->mute);
  EXPECT_EQ(a->masterId, "M7");
  std::optional<TVideoClip2> b = TVideoClip2::Find(tracks, "{B}");
  ASSERT_TRUE(b);
  EXPECT_DOUBLE_EQ(b->duration, 0);
  EXPECT_EQ(b->startSlideIdx, 0);
  EXPECT_FALSE(TVideoClip2::Find(tracks, "{C}"));
  EXPECT_FALSE(TVideoClip2::Find(nullptr, "{A}"));
  // Written back and read again, a clip stays the same.
  auto copy = MakeRef<TIniObject>("Copy", "VideoClip");
  a->Write(*copy);
  TVideoClip2 again;
  again.Read(*copy);
  EXPECT_EQ(again.fileName, a->fileName);
  EXPECT_DOUBLE_EQ(again.fpsMultiplier, 1.5);
  EXPECT_EQ(again.startSlideIdx, 3);
  EXPECT_TRUE(again.mute);
}

}  // namespace
}  // namespace zol

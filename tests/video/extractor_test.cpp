// The frame extractor: which frame a clip time names, the pool of images
// decoded ahead on the worker, taking the nearest filled image; and the
// feed a video object draws from, shared per file and slide.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/file_stream.h"
#include "video/frame_source_factory.h"
#include "video/gif_video_source.h"
#include "video/video_fixtures.h"
#include "video/win_video_source.h"
#include "video/yuv_image.h"
#include "video/zol_video_extractor.h"

namespace zol {
namespace {

// A frame source of numbers: frame n writes n into the first luma byte.
class TNumberSource : public TFrameSource {
 public:
  TNumberSource(double fps, int32_t count) {
    fps_ = fps;
    frameCount_ = count;
    width_ = height_ = 4;
  }
  bool GetFrame(int32_t index, TVideoImage& image) override {
    TPixelImage* plane = image.LockPlane(0);
    if (!plane) return false;
    plane->ScanLine(0)[0] = uint8_t(index);
    image.UnlockPlane(0);
    ++decoded;
    return index < failFrom;
  }
  bool GetFrame24(int32_t, TPixelImage&) override { return false; }
  int decoded = 0;
  int32_t failFrom = INT32_MAX;
};

TEST(Extractor, FrameIndexOfATime) {
  struct TCase {
    double time;
    bool loop;
    int32_t frame;
  };
  // 25 fps, 100 frames: nearest frame, at least 0; past the end wrapped or held.
  const TCase cases[] = {{0, false, 0},      {19.9, false, 0},   {20, false, 1},    {-500, false, 0},
                         {3960, false, 99},  {4000, false, 99},  {9000, false, 99}, {4000, true, 0},
                         {4040, true, 1},    {8040, true, 1},    {NAN, false, 0}};
  for (const TCase& c : cases) {
    auto extractor = MakeRef<TZolVideoExtractor>(MakeRef<TNumberSource>(25, 100), c.loop);
    EXPECT_EQ(extractor->FrameIndexOf(c.time), c.frame) << c.time << (c.loop ? " looping" : "");
    extractor->Stop();
  }
  auto extractor = MakeRef<TZolVideoExtractor>(MakeRef<TNumberSource>(25, 100), false);
  const auto range = extractor->FrameTimeRange(10);
  EXPECT_DOUBLE_EQ(range.first, 380);
  EXPECT_DOUBLE_EQ(range.second, 420);
}

TEST(Extractor, DecodesAheadIntoThePoolAndHandsOutTheNearest) {
  auto source = MakeRef<TNumberSource>(25, 100);
  auto extractor = MakeRef<TZolVideoExtractor>(source, false);
  ASSERT_TRUE(extractor->Start());
  // Nothing filled yet: nothing to take.
  EXPECT_FALSE(extractor->Take(5).image);
  for (int i = 0; i < 3; ++i) extractor->AddImage(MakeRef<TYUVImage>(4, 4, TVideoPath::Planes));
  EXPECT_TRUE(extractor->Request(true, 10));
  EXPECT_TRUE(extractor->Request(true, 20));
  EXPECT_TRUE(extractor->Request(true, 14));
  EXPECT_EQ(extractor->FilledCount(), 3);
  // Nearest to 16 is 14 (distance 2).
  TZolVideoExtractor::TTaken taken = extractor->Take(16);
  ASSERT_TRUE(taken.image);
  EXPECT_EQ(taken.frameIndex, 14);
  EXPECT_EQ(static_cast<TYUVImage&>(*taken.image).Plane(0)->ScanLine(0)[0], 14);
  // On equal distance the later in the list: 20 (after 10) for 15.
  extractor->GiveBack(std::move(taken.image), 14);
  EXPECT_EQ(extractor->Take(15).frameIndex, 20);
  // A frame an image still holds is had again without decoding.
  const int decoded = source->decoded;
  EXPECT_TRUE(extractor->Request(true, 14));
  EXPECT_EQ(source->decoded, decoded);
  // With no free image left, the filled one farthest from a new frame
  // (10, from 50) takes it.
  EXPECT_TRUE(extractor->Request(true, 50));
  EXPECT_EQ(source->decoded, decoded + 1);
  EXPECT_FALSE(extractor->Holds(10));
  EXPECT_TRUE(extractor->Holds(14));
  EXPECT_TRUE(extractor->Holds(50));
  extractor->Stop();
}

TEST(Extractor, AFrameThatDoesNotDecodeEndsTheWait) {
  auto source = MakeRef<TNumberSource>(25, 100);
  source->failFrom = 40;
  auto extractor = MakeRef<TZolVideoExtractor>(source, false);
  ASSERT_TRUE(extractor->Start());
  extractor->AddImage(MakeRef<TYUVImage>(4, 4, TVideoPath::Planes));
  extractor->AddImage(MakeRef<TYUVImage>(4, 4, TVideoPath::Planes));
  EXPECT_TRUE(extractor->Request(true, 39));
  EXPECT_FALSE(extractor->Request(true, 41));
  // Frame 39 is still there to show.
  EXPECT_EQ(extractor->FilledCount(), 1);
  EXPECT_EQ(extractor->Take(41).frameIndex, 39);
  extractor->Reset();
  EXPECT_EQ(extractor->FilledCount(), 0);
  EXPECT_EQ(extractor->ImageCount(), 1);
  extractor->Stop();
}

TEST(Extractor, ClipFramesThroughTheFactoryChain) {
  TFrameSourceFactory factory;
  const std::string clip = test::CounterClip(test::ClipKinds()[0], 600);
  TRef<TFrameSource> source = factory.Create(MakeRef<TFileStream>(clip, TFileStream::Mode::Read), clip);
  ASSERT_TRUE(dynamic_cast<TWinVideoSource*>(source.get()));
  // The same bytes named ".GIF" go to the GIF reader, which refuses them.
  EXPECT_FALSE(factory.Create(MakeRef<TFileStream>(clip, TFileStream::Mode::Read), "CLIP.GIF"));
  EXPECT_FALSE(factory.Create(nullptr, "none.mp4"));

  auto extractor = MakeRef<TZolVideoExtractor>(source, false);
  ASSERT_TRUE(extractor->Start());
  extractor->AddImage(MakeRef<TYUVImage>(source->Width(), source->Height(), TVideoPath::Planes));
  extractor->AddImage(MakeRef<TYUVImage>(source->Width(), source->Height(), TVideoPath::Planes));
  // Playing at 25 fps: every frame is the one asked for.
  for (int frame = 100; frame < 140; ++frame) {
    const double time = frame * 40.0;
    const int32_t index = extractor->FrameIndexOf(time);
    ASSERT_TRUE(extractor->Request(true, index));
    TZolVideoExtractor::TTaken taken = extractor->Take(index);
    ASSERT_TRUE(taken.image);
    const TPixelImage* luma = static_cast<TYUVImage&>(*taken.image).Plane(0);
    EXPECT_EQ(test::ReadCounter(luma->ScanLine(0), luma->Pitch()), frame);
    extractor->GiveBack(std::move(taken.image), taken.frameIndex);
  }
  extractor->Stop();
}

}  // namespace
}  // namespace zol

// Clips read through the media wrapper: the frame reached for an index is
// the frame of that number, whichever way positioning goes (forward, the
// seek ladder, the time seek across more than 400 frames), for H.264/MP4,
// MPEG-2/PS, MPEG-4/AVI and VP9/WebM; the copy into planes, RGBA and grey;
// and the clips the wrapper refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "foundation/file_stream.h"
#include "foundation/memory_stream.h"
#include "support/captured_log.h"
#include "support/run_program.h"
#include "video/grey_table.h"
#include "video/video_fixtures.h"
#include "video/win_video_source.h"
#include "video/yuv_image.h"

namespace zol {
namespace {

using test::ReadCounter;
using TMove = TWinVideoSource::TMove;

TRef<TWinVideoSource> OpenClip(const std::string& path, int threads = 0) {
  return TWinVideoSource::Open(MakeRef<TFileStream>(path, TFileStream::Mode::Read), path, threads);
}

// The counter frame INDEX shows, read back through a planes image.
int FrameShown(TWinVideoSource& source, int index) {
  auto image = MakeRef<TYUVImage>(source.Width(), source.Height(), TVideoPath::Planes);
  if (!source.GetFrame(index, *image)) return -1;
  const TPixelImage* luma = image->Plane(0);
  return ReadCounter(luma->ScanLine(0), luma->Pitch());
}

TEST(WinVideoSource, ReachesEveryFrameWhicheverWayItIsPositioned) {
  struct TStep {
    int index;
    TMove move;  // None: any way
  };
  // Each step from where the one before left the wrapper.
  const TStep steps[] = {
      {0, TMove::None},    {1, TMove::Forward},   {2, TMove::Forward}, {31, TMove::Forward},
      {26, TMove::Ladder}, {300, TMove::Ladder},  {299, TMove::Ladder}, {329, TMove::Ladder},
      {560, TMove::Ladder}, {120, TMove::Ladder}, {0, TMove::Restart}, {-1, TMove::Ladder},
      {-1, TMove::None},
  };
  for (const test::TClipKind& kind : test::ClipKinds()) {
    SCOPED_TRACE(kind.name);
    TRef<TWinVideoSource> source = OpenClip(test::CounterClip(kind, 600));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->Width(), test::kClipWidth);
    EXPECT_EQ(source->Height(), test::kClipHeight);
    EXPECT_NEAR(source->FramesPerSecond(), 25, 1e-9);
    // MPEG program streams tell their length from their time stamps,
    // which leave out the last few frames.
    EXPECT_NEAR(source->FrameCount(), 600, kind.extension == ".mpg" ? 8 : 2);
    EXPECT_FALSE(source->Interlaced());
    EXPECT_EQ(source->CountsFrames(), kind.extension == ".mpg");
    for (TStep step : steps) {
      if (step.index < 0) step.index = source->FrameCount() - 1;  // the last frame
      SCOPED_TRACE("frame " + std::to_string(step.index));
      EXPECT_EQ(FrameShown(*source, step.index), step.index);
      // A program stream is counted from its start: backward is a restart.
      if (!source->CountsFrames()) {
        EXPECT_EQ(int(source->LastMove()), int(step.move));
      }
      EXPECT_EQ(source->LastDecoded(), step.index);
    }
  }
}

TEST(WinVideoSource, NamesCodecsAsTheFrameSourcesDo) {
  const std::pair<std::string, std::string> expected[] = {
      {".mp4", "H264"}, {".mpg", "MPEG2"}, {".avi", "MPEG4"}, {".webm", "OTHER"}};
  for (const test::TClipKind& kind : test::ClipKinds()) {
    TRef<TWinVideoSource> source = OpenClip(test::CounterClip(kind, 600));
    ASSERT_TRUE(source) << kind.name;
    for (const auto& [extension, codec] : expected)
      if (extension == kind.extension) {
        EXPECT_EQ(source->CodecName(), codec) << kind.name;
      }
  }
}

TEST(WinVideoSource, FarFromAKeyFrameTheTimeSeekDecodesForward) {
  // One key frame only: everything after frame 400 lies beyond the ladder.
  const std::string path = test::MakeClip(
      "one_key.mp4",
      "color=c=black:s=320x48:r=25:d=24,format=yuv420p,"
      "geq=lum='if(mod(floor(N/pow(2\\,floor(X/32)))\\,2)\\,235\\,16)':cb=128:cr=128",
      "-c:v libx264 -preset ultrafast -g 1000 -keyint_min 1000 -sc_threshold 0 -bf 0");
  TRef<TWinVideoSource> source = OpenClip(path);
  ASSERT_TRUE(source);
  EXPECT_EQ(FrameShown(*source, 350), 350);
  EXPECT_EQ(int(source->LastMove()), int(TMove::Ladder));
  const int64_t before = source->FramesDecoded();
  EXPECT_EQ(FrameShown(*source, 10), 10);
  EXPECT_EQ(FrameShown(*source, 520), 520);
  EXPECT_EQ(int(source->LastMove()), int(TMove::TimeSeek));
  EXPECT_GT(source->FramesDecoded() - before, 500);
}

TEST(WinVideoSource, CopiesIntoPlanesRgbaAndGrey) {
  TRef<TWinVideoSource> source = OpenClip(test::CounterClip(test::ClipKinds()[0], 600));
  ASSERT_TRUE(source);
  const int index = 0b1010011001;  // 665 > 600: the last frame, 599
  auto planes = MakeRef<TYUVImage>(source->Width(), source->Height(), TVideoPath::Planes);
  auto rgba = MakeRef<TYUVImage>(source->Width(), source->Height(), TVideoPath::RGBA);
  auto grey = MakeRef<TYUVImage>(source->Width(), source->Height(), TVideoPath::Greyscale);
  ASSERT_TRUE(source->GetFrame(index, *planes));
  ASSERT_TRUE(source->GetFrame(index, *rgba));
  ASSERT_TRUE(source->GetFrame(index, *grey));
  const int last = source->FrameCount() - 1;
  EXPECT_EQ(ReadCounter(planes->Plane(0)->ScanLine(0), planes->Plane(0)->Pitch()), last);
  EXPECT_EQ(test::ReadCounter(*rgba->Plane(0), 0, 0, 1), last);
  // Chroma of a grey clip is neutral.
  EXPECT_NEAR(planes->Plane(1)->ScanLine(10)[40], 128, 3);
  // Grey: each luma value through the grey table.
  const uint8_t* luma = planes->Plane(0)->ScanLine(24);
  const auto* packed = reinterpret_cast<const uint16_t*>(grey->Plane(0)->ScanLine(24));
  for (int x = 0; x < test::kClipWidth; x += 7) EXPECT_EQ(packed[x], GreyTable()[luma[x]]) << x;
  // RGBA: white blocks are white, black ones black, opaque.
  for (int bit = 0; bit < test::kCounterBits; ++bit) {
    const uint32_t c = rgba->Plane(0)->GetPixel(bit * 32 + 16, 24);
    if ((last >> bit) & 1)
      EXPECT_GT(c & 0xFF, 240u) << bit;
    else
      EXPECT_LT(c & 0xFF, 15u) << bit;
    EXPECT_EQ(c >> 24, 0xFFu);
  }
}

TEST(WinVideoSource, GreyTableFollowsItsFormula) {
  const auto& table = GreyTable();
  struct TCase {
    int in;
    uint16_t out;
  };
  // e = trunc(i x 219 / 255 + 16), then 5-6-5.
  for (TCase c : {TCase{0, uint16_t(4 * 32 + 2 * 2049)}, TCase{255, uint16_t(58 * 32 + 29 * 2049)},
                  TCase{128, uint16_t(31 * 32 + 15 * 2049)}})
    EXPECT_EQ(table[size_t(c.in)], c.out) << c.in;
}

TEST(WinVideoSource, DamagedClipsShowWhatDecodesAndLogOnce) {
  // An MP4 whose index comes first, cut in half: it promises 600 frames
  // and holds about 300.
  const std::string whole = test::ReadFile(test::MakeClip(
      "faststart.mp4",
      "color=c=black:s=320x48:r=25:d=24,format=yuv420p,"
      "geq=lum='if(mod(floor(N/pow(2\\,floor(X/32)))\\,2)\\,235\\,16)':cb=128:cr=128",
      "-c:v libx264 -preset ultrafast -g 50 -movflags +faststart"));
  test::TempDir dir;
  const std::string cut = dir.Write("cut.mp4", whole.substr(0, whole.size() / 2));
  test::CapturedLog log;
  TRef<TWinVideoSource> source = OpenClip(cut);
  ASSERT_TRUE(source);
  EXPECT_EQ(FrameShown(*source, 100), 100);
  // Past the cut: no frame, the image keeps what it held, one log line.
  auto image = MakeRef<TYUVImage>(source->Width(), source->Height(), TVideoPath::Planes);
  ASSERT_TRUE(source->GetFrame(50, *image));
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(source->GetFrame(550 + i * 3, *image));
  EXPECT_EQ(ReadCounter(image->Plane(0)->ScanLine(0), image->Plane(0)->Pitch()), 50);
  const std::string text = log.Text();
  size_t lines = 0;
  for (size_t at = text.find("GetFrame "); at != std::string::npos; at = text.find("GetFrame ", at + 1)) ++lines;
  EXPECT_EQ(lines, 1u) << text;
  // And it still reaches frames before the cut.
  EXPECT_EQ(FrameShown(*source, 20), 20);
}

TEST(WinVideoSource, RefusesWhatIsNoClipOrNamesOtherFiles) {
  test::TempDir dir;
  const std::string clip = test::CounterClip(test::ClipKinds()[0], 600);
  std::filesystem::copy_file(clip, dir / "inner.mp4");
  struct TCase {
    std::string name;
    std::string bytes;
  };
  const TCase cases[] = {
      {"empty.mp4", ""},
      {"noise.avi", std::string(5000, '\x5A')},
      {"list.ffconcat", "ffconcat version 1.0\nfile 'inner.mp4'\n"},
      {"list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\ninner.mp4\n#EXT-X-ENDLIST\n"},
      {"list.sdp", "v=0\no=- 0 0 IN IP4 127.0.0.1\ns=x\nc=IN IP4 127.0.0.1\nt=0 0\nm=video 5004 RTP/AVP 96\n"},
      {"gif.gif", test::WriteGif(8, 8, {{0, 0, 8, 8, 10, 0, -1, 1}}, -1)},
  };
  for (const TCase& c : cases) {
    const std::string path = dir.Write(c.name, c.bytes);
    EXPECT_FALSE(OpenClip(path)) << c.name;
  }
}

TEST(WinVideoSource, RefusesAbsurdFrameSizesBeforeDecoding) {
  const std::string path =
      test::MakeClip("wide.mp4", "color=c=gray:s=8208x16:r=25:d=0.2", "-c:v libx264 -preset ultrafast");
  test::CapturedLog log;
  EXPECT_FALSE(OpenClip(path));
  EXPECT_NE(log.Text().find("8208 x 16 refused"), std::string::npos) << log.Text();
}

TEST(WinVideoSource, InterlacedClipsSayWhichFieldComesFirst) {
  const std::string filter = "color=c=black:s=320x48:r=25:d=1,format=yuv420p";
  struct TCase {
    std::string name;
    std::string options;
    bool topFirst;
  };
  const TCase cases[] = {
      {"tff.mpg", "-c:v mpeg2video -flags +ilme+ildct -top 1 -f mpeg", true},
      {"bff.mpg", "-c:v mpeg2video -flags +ilme+ildct -top 0 -f mpeg", false},
  };
  for (const TCase& c : cases) {
    TRef<TWinVideoSource> source = OpenClip(test::MakeClip(c.name, filter, c.options));
    ASSERT_TRUE(source) << c.name;
    EXPECT_TRUE(source->Interlaced()) << c.name;
    EXPECT_EQ(source->TopFieldFirst(), c.topFirst) << c.name;
  }
}

}  // namespace
}  // namespace zol

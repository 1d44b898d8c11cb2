// Animated GIFs: the frame table (delays, disposal, loop count), the clock
// of a GIF as a frame source, frames composed with their predecessors'
// disposals, the sheet of all frames animated images ask for, and files
// the reader refuses.
#include <gtest/gtest.h>

#include "foundation/memory_stream.h"
#include "image/gif_atlas_store.h"
#include "image/gif_decoder.h"
#include "image/image_loaders.h"
#include "image/image_loader_registry.h"
#include "video/gif_video_source.h"
#include "video/grey_table.h"
#include "video/video_fixtures.h"
#include "video/yuv_image.h"

namespace zol {
namespace {

using test::GifPaletteColour;
using test::TGifFrameSpec;

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TRef<TGifVideoSource> OpenGif(const std::string& bytes) {
  auto stream = MakeRef<TMemoryStream>();
  stream->Write(bytes.data(), bytes.size());
  stream->SetPosition(0);
  return TGifVideoSource::Open(*stream, "test.gif");
}

// A 16 x 16 GIF: a red frame over all, a green 8 x 8 square at (8, 8)
// cleared afterwards (disposal 2), a blue square with a transparent hole at
// (0, 0) restored afterwards (disposal 3), and a yellow bar at the top.
const std::vector<TGifFrameSpec> kFrames = {
    {0, 0, 16, 16, 10, 1, -1, 1},  // 100 ms, keep
    {8, 8, 8, 8, 0, 2, -1, 2},     // 0: 50 ms, back to the background
    {0, 0, 8, 8, 20, 3, 0, 3},     // 200 ms, back to what was before
    {0, 0, 16, 4, 10, 1, -1, 5},   // 100 ms
};

uint32_t Rgb(const TPixelImage& image, int x, int y) {
  return image.GetPixel(x, y) & 0xFFFFFF;
}
uint8_t Alpha(const TPixelImage& image, int x, int y) {
  return uint8_t(image.GetPixel(x, y) >> 24);
}

TEST(GifSource, ReadsTheFrameTable) {
  const std::string bytes = test::WriteGif(16, 16, kFrames, 3);
  std::optional<TGifAnimation> animation = ReadGifAnimation(Bytes(bytes));
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->width, 16);
  EXPECT_EQ(animation->loopCount, 3);
  ASSERT_EQ(animation->frames.size(), kFrames.size());
  for (size_t i = 0; i < kFrames.size(); ++i) {
    const TGifFrameRecord& r = animation->frames[i];
    EXPECT_EQ(r.left, kFrames[i].left) << i;
    EXPECT_EQ(r.top, kFrames[i].top) << i;
    EXPECT_EQ(r.width, kFrames[i].width) << i;
    EXPECT_EQ(r.delay, kFrames[i].delay) << i;
    EXPECT_EQ(r.disposal, kFrames[i].disposal) << i;
    EXPECT_EQ(r.transparent, kFrames[i].transparent) << i;
  }
  EXPECT_EQ(ReadGifAnimation(Bytes(test::WriteGif(16, 16, kFrames, -1)))->loopCount, -1);
}

TEST(GifSource, ClockOfDelaysAndLoops) {
  // Delays 10, 0 and 20 hundredths: 10 frames a second, 350 ms a pass.
  const std::vector<TGifFrameSpec> three = {
      {0, 0, 4, 4, 10, 1, -1, 1}, {0, 0, 4, 4, 0, 1, -1, 2}, {0, 0, 4, 4, 20, 1, -1, 3}};
  struct TCase {
    int loopCount;
    int32_t frames;
  };
  for (TCase c : {TCase{-1, 4}, TCase{1, 4}, TCase{2, 7}, TCase{0, 1000000}}) {
    SCOPED_TRACE("loop count " + std::to_string(c.loopCount));
    TRef<TGifVideoSource> source = OpenGif(test::WriteGif(4, 4, three, c.loopCount));
    ASSERT_TRUE(source);
    EXPECT_DOUBLE_EQ(source->FramesPerSecond(), 10);
    EXPECT_DOUBLE_EQ(source->TotalLength(), 350);
    EXPECT_EQ(source->FrameCount(), c.frames);
    EXPECT_TRUE(source->RGBAOutput());
  }
  // Frame n shows the GIF frame at n x 100 ms: 0 ms first, 100 ms the
  // second (50 ms long), 150 .. 350 ms the third, then again or held.
  const TGifTiming twice = OpenGif(test::WriteGif(4, 4, three, 2))->Timing();
  const TGifTiming endless = OpenGif(test::WriteGif(4, 4, three, 0))->Timing();
  const int expectTwice[] = {0, 1, 2, 2, 0, 2, 2, 2, 2, 2};    // 0 .. 900 ms; held from 700 ms
  const int expectEndless[] = {0, 1, 2, 2, 0, 2, 2, 0, 1, 2};  // 700 ms starts pass 3
  for (int n = 0; n < 10; ++n) {
    EXPECT_EQ(twice.GifFrameAt(n), expectTwice[n]) << n;
    EXPECT_EQ(endless.GifFrameAt(n), expectEndless[n]) << n;
  }
  EXPECT_EQ(endless.GifFrameAt(1000000 * 7 + 8), 1);  // 100 ms into a pass
}

TEST(GifSource, ComposesFramesWithDisposals) {
  TRef<TGifVideoSource> source = OpenGif(test::WriteGif(16, 16, kFrames, 0));
  ASSERT_TRUE(source);
  struct TProbe {
    int x, y;
    uint32_t rgb;  // 0xFF000000: transparent
  };
  const uint32_t kClear = 0xFF000000;
  const uint32_t red = GifPaletteColour(1), green = GifPaletteColour(2), blue = GifPaletteColour(3),
                 yellow = GifPaletteColour(5);
  const std::vector<std::vector<TProbe>> frames = {
      {{1, 1, red}, {12, 12, red}},
      {{1, 1, red}, {12, 12, green}},
      // The green square is cleared to transparent; blue with a red hole.
      {{12, 12, kClear}, {1, 1, blue}, {4, 4, red}, {1, 12, red}},
      // The blue square is gone again (disposal 3), the cleared one stays.
      {{1, 1, yellow}, {1, 6, red}, {12, 12, kClear}, {12, 1, yellow}},
  };
  for (int pass = 0; pass < 2; ++pass)
    for (int gifFrame : {0, 1, 2, 3, 1, 3, 0, 2}) {
      SCOPED_TRACE("GIF frame " + std::to_string(gifFrame));
      auto image = MakeRef<TYUVImage>(16, 16, TVideoPath::RGBA);
      // GIF frames start at 0, 100, 150 and 350 ms; source frames are 100 ms apart.
      const int index[] = {0, 1, 2, 4};
      ASSERT_EQ(source->Timing().GifFrameAt(index[gifFrame]), gifFrame);
      ASSERT_TRUE(source->GetFrame(index[gifFrame], *image));
      for (const TProbe& p : frames[size_t(gifFrame)]) {
        if (p.rgb == kClear)
          EXPECT_EQ(Alpha(*image->Plane(0), p.x, p.y), 0) << p.x << "," << p.y;
        else
          EXPECT_EQ(Rgb(*image->Plane(0), p.x, p.y), p.rgb) << p.x << "," << p.y;
      }
    }
}

TEST(GifSource, WritesPlanesAndGreyToo) {
  TRef<TGifVideoSource> source = OpenGif(test::WriteGif(16, 16, kFrames, 0));
  ASSERT_TRUE(source);
  auto planes = MakeRef<TYUVImage>(16, 16, TVideoPath::Planes);
  auto grey = MakeRef<TYUVImage>(16, 16, TVideoPath::Greyscale);
  ASSERT_TRUE(source->GetFrame(0, *planes));
  ASSERT_TRUE(source->GetFrame(0, *grey));
  // Red in video range: Y 82, U 90, V 240.
  EXPECT_NEAR(planes->Plane(0)->ScanLine(3)[3], 82, 1);
  EXPECT_NEAR(planes->Plane(1)->ScanLine(3)[3], 90, 1);
  EXPECT_NEAR(planes->Plane(2)->ScanLine(3)[3], 240, 1);
  EXPECT_EQ(reinterpret_cast<const uint16_t*>(grey->Plane(0)->ScanLine(3))[3], GreyTable()[76]);
}

TEST(GifSource, KeyFramesSpareDecodingFromTheStart) {
  std::vector<TGifFrameSpec> many;
  for (int i = 0; i < 40; ++i) many.push_back({i % 8, 0, 1, 1, 5, 1, -1, uint8_t(1 + i % 5)});
  const std::string bytes = test::WriteGif(8, 8, many, 0);
  TGifAnimator animator(std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end()),
                        *ReadGifAnimation(Bytes(bytes)));
  animator.Compose(39);
  EXPECT_EQ(animator.FramesDrawn(), 40);
  // Back to frame 33: from key frame 30, four frames.
  const TPixelImage& canvas = animator.Compose(33);
  EXPECT_EQ(animator.FramesDrawn(), 44);
  EXPECT_EQ(canvas.GetPixel(1, 0) & 0xFFFFFF, GifPaletteColour(1 + 33 % 5));
  EXPECT_EQ(canvas.GetPixel(7, 0) & 0xFFFFFF, GifPaletteColour(1 + 31 % 5));
}

TEST(GifSource, FramesAtlasPacksEveryFrame) {
  InstallImageLoaders();
  const std::string bytes = test::WriteGif(16, 16, kFrames, 0);
  auto stream = MakeRef<TMemoryStream>();
  stream->Write(bytes.data(), bytes.size());
  stream->SetPosition(0);
  TRef<TBitmapStore> store = TImageLoaderRegistry::Process().Open(*stream, "anim.gif|framesatlas");
  ASSERT_TRUE(store);
  ASSERT_TRUE(dynamic_cast<TGifAtlasStore*>(store.get()));
  // Four frames: two columns, two rows.
  EXPECT_EQ(store->Width(), 32);
  EXPECT_EQ(store->Height(), 32);
  TRef<TPixelImage> sheet = store->GetBitmap(0);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(Rgb(*sheet, 12, 12), GifPaletteColour(1));           // frame 0
  EXPECT_EQ(Rgb(*sheet, 16 + 12, 12), GifPaletteColour(2));      // frame 1
  EXPECT_EQ(Rgb(*sheet, 1, 16 + 1), GifPaletteColour(3));        // frame 2
  EXPECT_EQ(Alpha(*sheet, 12, 16 + 12), 0);                      // frame 2, cleared
  EXPECT_EQ(Rgb(*sheet, 16 + 1, 16 + 1), GifPaletteColour(5));   // frame 3
  // A plain ".gif" is still the first frame only.
  stream->SetPosition(0);
  TRef<TBitmapStore> first = TImageLoaderRegistry::Process().Open(*stream, "anim.gif");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Width(), 16);
  struct TSheet {
    int frames, columns, rows;
  };
  for (TSheet c : {TSheet{1, 1, 1}, TSheet{2, 2, 1}, TSheet{5, 3, 2}, TSheet{9, 3, 3}, TSheet{10, 4, 3}}) {
    EXPECT_EQ(TGifAtlasStore::Columns(c.frames), c.columns) << c.frames;
    EXPECT_EQ(TGifAtlasStore::Rows(c.frames), c.rows) << c.frames;
  }
}

TEST(GifSource, RefusesWhatIsNoGifAndKeepsWhatACutFileHolds) {
  const std::string bytes = test::WriteGif(16, 16, kFrames, 0);
  EXPECT_FALSE(OpenGif(""));
  EXPECT_FALSE(OpenGif("GIF89a"));
  EXPECT_FALSE(OpenGif(std::string(200, 'x')));
  // A screen of 40000 x 40000 is refused before anything is made for it.
  std::string huge = bytes;
  huge[6] = char(0x40), huge[7] = char(0x9C), huge[8] = char(0x40), huge[9] = char(0x9C);
  EXPECT_FALSE(OpenGif(huge));
  // Cut inside the third frame: the first two frames stay.
  std::optional<TGifAnimation> whole = ReadGifAnimation(Bytes(bytes));
  ASSERT_TRUE(whole);
  const std::string cut = bytes.substr(0, whole->frames[2].position + 20);
  TRef<TGifVideoSource> source = OpenGif(cut);
  ASSERT_TRUE(source);
  EXPECT_EQ(source->Animator().FrameCount(), 2);
  auto image = MakeRef<TYUVImage>(16, 16, TVideoPath::RGBA);
  for (int n = 0; n < 50; ++n) EXPECT_TRUE(source->GetFrame(n, *image));
}

}  // namespace
}  // namespace zol

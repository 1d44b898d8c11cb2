// Video objects in slides drawn headless as -render draws them: the frame
// shown at a show time is the one the clip-time and frame-index formulas
// name (start, speed, first clip time, duration), through the Y/U/V
// planes, the RGBA path (GIF clips) and the grey path; borders, crop and
// forced aspect; animated GIFs with delays, disposals and loop counts.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/file_stream.h"
#include "image/image_loader_registry.h"
#include "image/image_loaders.h"
#include "support/run_program.h"
#include "video/video_fixtures.h"
#include "video/video_show.h"

namespace zol {
namespace {

using test::VideoObject;

constexpr int kW = 640, kH = 360;
constexpr uint32_t kBackground = 0x202020;

// The 320 x 48 clip fitted into the 640 x 360 slide: twice its size,
// centred, from y = 132.
int CounterOnSlide(const TPixelImage& frame) {
  return test::ReadCounter(frame, 0, 132, 2.0);
}

bool Near(uint32_t a, uint32_t b, int tolerance = 24) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

TEST(VideoRender, ShowsTheFrameTheClipTimeNames) {
  struct TMoment {
    double showTime;
    int frame;
  };
  struct TCase {
    std::string name;
    std::string items;
    std::vector<TMoment> moments;
  };
  // 25 frames a second: frame = round(clip time x 25 / 1000).
  const TCase cases[] = {
      {"plain", "", {{0, 0}, {1000, 25}, {2040, 51}, {8000, 200}}},
      // Twice as fast for 1000 ms of clip: 500 ms of show, then held.
      {"speed", "FPSMultiplier=2\nDuration=1000\n", {{200, 10}, {480, 24}, {2000, 25}, {9000, 25}}},
      // From 2000 ms of the clip, starting 1000 ms into the slide.
      {"start", "StartZOLTime=1000\nStartVideoTime=2000\nDuration=5000\n",
       {{0, 50}, {500, 50}, {1000, 50}, {1520, 63}, {7000, 175}, {9500, 175}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TVideoShow show;
    show.AddFile("clip.mp4", test::ReadFile(test::CounterClip(test::ClipKinds()[0], 600)));
    std::string items = "FileName=clip.mp4\n" + c.items;
    if (c.items.find("Duration") == std::string::npos) items += "Duration=24000\n";
    show.SetProject(kW, kH, VideoObject("Clip", items));
    for (const TMoment& m : c.moments) {
      TRef<TPixelImage> frame = show.FrameAt(m.showTime);
      ASSERT_TRUE(frame);
      EXPECT_EQ(CounterOnSlide(*frame), m.frame) << "at " << m.showTime << " ms";
      if (c.name == "plain" && m.showTime == 1000) test::KeepPicture(*frame, "video_planes");
    }
  }
}

TEST(VideoRender, PlanesRgbaAndGreyPathsShowTheSameFrame) {
  test::TVideoShow show;
  show.AddFile("clip.mp4", test::ReadFile(test::CounterClip(test::ClipKinds()[0], 600)));
  show.SetProject(kW, kH, VideoObject("Clip", "FileName=clip.mp4\nDuration=24000\n"));
  TRef<TPixelImage> planes = show.FrameAt(3000);
  ASSERT_TRUE(planes);
  EXPECT_EQ(CounterOnSlide(*planes), 75);
  EXPECT_TRUE(Near(planes->GetPixel(5, 5) & 0xFFFFFF, kBackground, 2));
  // Without the video shaders the frame is a 5-6-5 grey picture, whose
  // white is video range (235) and black 16.
  test::TVideoShow grey;
  grey.AddFile("clip.mp4", test::ReadFile(test::CounterClip(test::ClipKinds()[0], 600)));
  grey.SetProject(kW, kH, VideoObject("Clip", "FileName=clip.mp4\nDuration=24000\n"));
  TRef<TPixelImage> frame = grey.FrameAt(3000, true);
  ASSERT_TRUE(frame);
  test::KeepPicture(*frame, "video_grey");
  EXPECT_EQ(CounterOnSlide(*frame), 75);
  // Bit 0 of 75 is set, bit 2 is not.
  EXPECT_TRUE(Near(frame->GetPixel(32, 180) & 0xFFFFFF, 0xD8D8D8, 24)) << std::hex << frame->GetPixel(32, 180);
  EXPECT_TRUE(Near(frame->GetPixel(2 * 80, 180) & 0xFFFFFF, 0x1E1E1E, 24)) << std::hex << frame->GetPixel(160, 180);
}

TEST(VideoRender, BorderCropAndAspect) {
  const std::string clip = test::ReadFile(test::CounterClip(test::ClipKinds()[0], 600));
  struct TProbe {
    int x, y;
    uint32_t rgb;  // 1: a block (black or white), 2: the clip's white, 3: black
  };
  struct TCase {
    std::string name;
    std::string items;
    std::vector<TProbe> probes;
  };
  // At 1000 ms frame 25 = 0b11001: blocks 0, 3, 4 white.
  const TCase cases[] = {
      // A red border of 10 % of the height around the clip: the clip and
      // its border (48 + 2 x 4.8 high) fitted, 2 x 57.6 = ... wide enough to
      // leave the red band at the top of the clip area.
      {"border", "EnableBorder=1\nBorderWidth=10\nBorderColor=-65536\nAntialiasedBorder=0\n",
       {{100, 180, 3}, {kW / 2, 180 - 48 - 3, 0xFF0000}, {kW / 2, 180 + 48 + 3, 0xFF0000}}},
      // Cropped to the middle half: blocks 3 .. 6 (x 80 .. 240) fill 640 x 192.
      {"crop", "EnableCrop=1\nCropRect=25,0,25,0\n",
       {{(112 - 80) * 4, 180, 2}, {(144 - 80) * 4, 180, 2}, {(176 - 80) * 4, 180, 3}, {(208 - 80) * 4, 180, 3}}},
      // Forced to 2:1: the middle 96 x 48 of the clip (x 112 .. 208), fitted 640 x 320.
      {"aspect", "EnableAspect=1\nAspect=2\n",
       {{5, 30, 1}, {5, 10, kBackground}, {(128 - 112) * 640 / 96, 180, 2}, {(176 - 112) * 640 / 96, 180, 3}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TVideoShow show;
    show.AddFile("clip.mp4", clip);
    show.SetProject(kW, kH, VideoObject("Clip", "FileName=clip.mp4\nDuration=24000\n" + c.items));
    TRef<TPixelImage> frame = show.FrameAt(1000);
    ASSERT_TRUE(frame);
    test::KeepPicture(*frame, "video_" + c.name);
    for (const TProbe& p : c.probes) {
      const uint32_t got = frame->GetPixel(p.x, p.y) & 0xFFFFFF;
      if (p.rgb == 1)
        EXPECT_TRUE(Near(got, 0xEBEBEB, 30) || Near(got, 0x101010, 30)) << p.x << "," << p.y << " " << std::hex << got;
      else if (p.rgb == 2)
        EXPECT_TRUE(Near(got, 0xEBEBEB, 30)) << p.x << "," << p.y << " " << std::hex << got;
      else if (p.rgb == 3)
        EXPECT_TRUE(Near(got, 0x101010, 30)) << p.x << "," << p.y << " " << std::hex << got;
      else
        EXPECT_TRUE(Near(got, p.rgb, 30)) << p.x << "," << p.y << " " << std::hex << got;
    }
  }
}

TEST(VideoRender, AnimatedGifPlaysItsFramesAtTheirTimes) {
  // 64 x 36: red (100 ms, kept), a green square on the right (50 ms, then
  // cleared), a blue square on the left with a hole (200 ms, then
  // restored); fitted 10 x into the slide.
  const std::vector<test::TGifFrameSpec> frames = {
      {0, 0, 64, 36, 10, 1, -1, 1}, {40, 8, 16, 16, 0, 2, -1, 2}, {8, 8, 16, 16, 20, 3, 0, 3}};
  const uint32_t red = test::GifPaletteColour(1), green = test::GifPaletteColour(2), blue = test::GifPaletteColour(3);
  struct TMoment {
    double time;
    uint32_t left, right;  // the colours at the two squares' centres
  };
  struct TCase {
    std::string name;
    int loopCount;
    std::vector<TMoment> moments;
  };
  // A pass is 350 ms: red 0 .. 100, green 100 .. 150, blue 150 .. 350;
  // the right square shows the bare screen (the slide) once cleared.
  const TCase cases[] = {
      // Frame 0 covers the whole screen again at the start of each pass.
      {"twice", 2,
       {{0, red, red}, {100, red, green}, {200, blue, kBackground}, {400, red, red},
        {500, blue, kBackground}, {900, blue, kBackground}, {5000, blue, kBackground}}},
      {"endless", 0,
       {{0, red, red}, {100, red, green}, {200, blue, kBackground}, {700, red, red},
        {800, red, green}, {7000 + 200, blue, kBackground}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TVideoShow show;
    show.AddFile("anim.gif", test::WriteGif(64, 36, frames, c.loopCount));
    show.SetProject(kW, kH, VideoObject("Gif", "FileName=anim.gif\nDuration=100000\n"));
    for (const TMoment& m : c.moments) {
      TRef<TPixelImage> frame = show.FrameAt(m.time);
      ASSERT_TRUE(frame);
      if (m.time == 200) test::KeepPicture(*frame, "gif_" + c.name);
      // The left square's ring at (10, 10) and the right square's centre
      // (48, 16), GIF pixels, 10 x.
      EXPECT_TRUE(Near(frame->GetPixel(100, 100) & 0xFFFFFF, m.left, 8))
          << "left at " << m.time << ": " << std::hex << frame->GetPixel(100, 100);
      EXPECT_TRUE(Near(frame->GetPixel(480, 160) & 0xFFFFFF, m.right, 8))
          << "right at " << m.time << ": " << std::hex << frame->GetPixel(480, 160);
    }
  }
}

TEST(VideoRender, ThePlayerRendersTheClipsFrames) {
  test::TVideoShow show;
  show.AddFile("clip.mp4", test::ReadFile(test::CounterClip(test::ClipKinds()[0], 600)));
  show.SetProject(kW, kH, VideoObject("Clip", "FileName=clip.mp4\nDuration=24000\n"));
  const std::string out = show.Folder() / "frames";
  const test::RunResult r = test::RunCommand(test::ShellQuote(test::BuiltProgram("zolviewer")) + " -filename " +
                                             test::ShellQuote(show.Folder() / "show.zol") + " -render " +
                                             test::ShellQuote(out) + " -frames 0,1000,2040,7960");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  InstallImageLoaders();
  for (const auto& [ms, frame] : {std::pair{0, 0}, {1000, 25}, {2040, 51}, {7960, 199}}) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%08d.png", ms);
    auto stream = MakeRef<TFileStream>(out + name, TFileStream::Mode::Read);
    TRef<TBitmapStore> png = TImageLoaderRegistry::Process().Open(*stream, name);
    ASSERT_TRUE(png) << name;
    TRef<TPixelImage> picture = png->GetBitmap(0);
    ASSERT_TRUE(picture) << name;
    EXPECT_EQ(CounterOnSlide(*picture), frame) << name;
  }
}

TEST(VideoRender, AnimatedImageStepsThroughTheGifsFrameSheet) {
  // Four 32 x 18 frames: red, then a green square, then blue, then yellow,
  // as a 2 x 2 sheet the image steps through with its own intervals.
  const std::vector<test::TGifFrameSpec> frames = {{0, 0, 32, 18, 10, 1, -1, 1},
                                                   {16, 4, 8, 8, 10, 1, -1, 2},
                                                   {0, 0, 32, 18, 10, 1, -1, 3},
                                                   {0, 0, 32, 18, 10, 1, -1, 5}};
  test::TVideoShow show;
  show.AddFile("anim.gif", test::WriteGif(32, 18, frames, 0));
  show.SetProject(kW, kH,
                  "object Anim:Image\nGUID=Anim\nImageName=anim.gif\nAnimEnable=1\nAnimColumns=2\nAnimRows=2\n"
                  "AnimCount=4\nAnimInterval=100,200,100,100\nend\n");
  struct TMoment {
    double time;
    uint32_t corner, middle;  // at GIF pixels (2, 2) and (20, 8), 20 x
  };
  const uint32_t red = test::GifPaletteColour(1), green = test::GifPaletteColour(2),
                 blue = test::GifPaletteColour(3), yellow = test::GifPaletteColour(5);
  for (const TMoment& m : {TMoment{50, red, red}, TMoment{150, red, green}, TMoment{250, red, green},
                           TMoment{350, blue, blue}, TMoment{450, yellow, yellow}, TMoment{550, red, red}}) {
    TRef<TPixelImage> frame = show.FrameAt(m.time);
    ASSERT_TRUE(frame);
    if (m.time == 150) test::KeepPicture(*frame, "gif_sheet");
    EXPECT_TRUE(Near(frame->GetPixel(40, 40) & 0xFFFFFF, m.corner, 8))
        << "corner at " << m.time << ": " << std::hex << frame->GetPixel(40, 40);
    EXPECT_TRUE(Near(frame->GetPixel(400, 160) & 0xFFFFFF, m.middle, 8))
        << "middle at " << m.time << ": " << std::hex << frame->GetPixel(400, 160);
  }
}

TEST(VideoRender, AClipThatCannotBeOpenedLeavesTheSlideAsItIs) {
  for (const std::string& bytes : {std::string(), std::string(3000, '\x11')}) {
    test::TVideoShow show;
    show.AddFile("broken.mp4", bytes);
    show.SetProject(kW, kH,
                    VideoObject("Broken", "FileName=broken.mp4\nDuration=1000\n") +
                        VideoObject("Missing", "FileName=missing.avi\nDuration=1000\n"));
    TRef<TPixelImage> frame = show.FrameAt(500);
    ASSERT_TRUE(frame);
    for (int y = 10; y < kH; y += 50)
      for (int x = 10; x < kW; x += 50) EXPECT_TRUE(Near(frame->GetPixel(x, y) & 0xFFFFFF, kBackground, 2));
  }
}

}  // namespace
}  // namespace zol

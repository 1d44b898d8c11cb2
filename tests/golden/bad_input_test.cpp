// What a frame shows when the show is damaged: a slide that cannot be read
// leaves the show's background colour; a missing or broken picture is drawn
// as the placeholder picture.
#include <gtest/gtest.h>

#include <string>

#include "golden/golden_picture.h"
#include "golden/golden_show.h"
#include "model/object_test_support.h"

namespace zol {
namespace {

using test::GoldenSlide;
using test::Key;
using test::Obj;
using test::PixelIs;

constexpr uint32_t kShowBackground = 0x123456;

TEST(GoldenBadInput, ASlideThatFailsToLoadShowsTheBackground) {
  // Slide 2 holds an object without GUID: reading it fails, its container
  // stays empty, and its time shows the colour around the slides.
  const std::string slides = GoldenSlide(1, "bstyle=1\nbcolor=65280\n") +
                             "[Slide2]\nbstyle=1\nbcolor=16711680\nobject Container:Root\n"
                             "object Broken:Box\nSize=10,10\nend\nend\n" +
                             GoldenSlide(3, "bstyle=1\nbcolor=255\n");
  test::TGoldenShow show;
  show.SetProject({160, 90}, "opt_scr_hidercolor=1193046\nopt_repeat=stop\n", 3, 2000, slides);
  struct TMoment {
    double time;
    uint32_t colour;
  } moments[] = {{1000, 0x00FF00}, {3000, kShowBackground}, {5000, 0x0000FF}, {3000, kShowBackground}};
  for (const TMoment& m : moments) {
    TRef<TPixelImage> frame = show.FrameAt(m.time);
    ASSERT_TRUE(frame);
    for (int y : {0, 45, 89})
      for (int x : {0, 80, 159}) EXPECT_TRUE(PixelIs(*frame, x, y, m.colour, 2)) << "at " << m.time << " ms";
  }
}

TEST(GoldenBadInput, MissingAndBrokenPicturesShowThePlaceholder) {
  test::TGoldenShow show;
  show.Folder().Write("broken.png", std::string("\x89PNG\r\n\x1a\nnot really", 18));
  const std::string images =
      Obj("Image", "Missing", "ImageName=missing.png\n", Key("Position=-50,0\nScaleX=45\nScaleY=45\n")) +
      Obj("Image", "Broken", "ImageName=broken.png\n", Key("Position=50,0\nScaleX=45\nScaleY=45\n"));
  show.SetProject({400, 300}, "", 1, 4000, GoldenSlide(1, "bstyle=1\nbcolor=2105376\n", images));
  TRef<TPixelImage> frame = show.FrameAt(1000);
  ASSERT_TRUE(frame);
  // Each placeholder (the message and the name on grey) covers the middle
  // of its half of the slide.
  for (int x : {100, 300}) {
    int covered = 0;
    for (int y = 100; y < 200; ++y) covered += !test::ColourNear(frame->GetPixel(x, y), 0x202020, 6);
    EXPECT_GE(covered, 40) << "nothing drawn around x = " << x;
  }
  EXPECT_TRUE(PixelIs(*frame, 2, 2, 0x202020));
  EXPECT_TRUE(test::MatchesGolden(*frame, "placeholders_missing_and_broken"));
}

}  // namespace
}  // namespace zol

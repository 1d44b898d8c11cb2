// The drawer's effects seen through whole frames: blur and sharpen from an
// object's Blur key, a viewport whose stencil is a gradient over a picture,
// and a colour-managed picture graded through its cube.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "golden/golden_picture.h"
#include "golden/golden_show.h"
#include "image/color_management.h"
#include "model/object_test_support.h"
#include "package/colour_selection.h"
#include "render/color.h"

namespace zol {
namespace {

using test::GoldenSlide;
using test::Key;
using test::Obj;
using test::PixelIs;

int Grey(uint32_t colour) {
  return (ColorR(colour) + ColorG(colour) + ColorB(colour)) / 3;
}

// Two white 60 x 60 squares on grey (the picture fitted into 400 x 300 is
// 300 x 300; scale 20 makes it 60 x 60), centred at x = 100 and 300. The
// right one has Blur 30: the drawer blurs it by 400 x 30 / 1000 = 12 pixels.
TEST(GoldenEffects, BlurIsAppliedAndStaysNearItsObject) {
  test::TGoldenShow show;
  auto white = MakeRef<TPixelImage>(60, 60, TPixelFormat::kRGB32);
  white->Fill(0xFFFFFFFF);
  show.AddPicture("white.png", *white);
  const std::string squares =
      Obj("Image", "Sharp", "ImageName=white.png\n", Key("Position=-50,0\nScaleX=20\nScaleY=20\n")) +
      Obj("Image", "Blurred", "ImageName=white.png\n", Key("Position=50,0\nScaleX=20\nScaleY=20\nBlur=30\n"));
  show.SetProject({400, 300}, "", 1, 4000, GoldenSlide(1, "bstyle=1\nbcolor=6316128\n", squares));  // 0x606060
  TRef<TPixelImage> frame = show.FrameAt(1000);
  ASSERT_TRUE(frame);

  // Along the middle row, the pixels between grey and white: the sharp
  // square's left edge (x = 70) has none or one, the blurred one's (x = 270)
  // is spread over many, rising all the way.
  auto between = [&](int from, int to) {
    int count = 0;
    for (int x = from; x < to; ++x) {
      const int grey = Grey(frame->GetPixel(x, 150));
      count += grey > 0x60 + 8 && grey < 0xFF - 8;
    }
    return count;
  };
  EXPECT_LE(between(50, 90), 1);
  EXPECT_GE(between(250, 290), 8);
  for (int x = 250; x < 290; ++x)
    EXPECT_LE(Grey(frame->GetPixel(x, 150)), Grey(frame->GetPixel(x + 1, 150)) + 1) << x;
  EXPECT_TRUE(PixelIs(*frame, 300, 150, 0xFFFFFF, 16)) << "the middle stays white";
  // Far from it nothing changed: the blur covers only its object's reach.
  for (const auto& [x, y] : {std::pair{300, 40}, std::pair{300, 260}, std::pair{200, 150}, std::pair{395, 150}})
    EXPECT_TRUE(PixelIs(*frame, x, y, 0x606060, 1)) << x << ", " << y;
  EXPECT_TRUE(test::MatchesGolden(*frame, "effects_blur"));
}

// A step from grey 90 to grey 170; the right copy has Blur -25: sharpened
// by 400 x 25 / 100, the "unsharp" strength 1. Sharpening overshoots on
// both sides of the step; the plain copy stays within the step's greys.
TEST(GoldenEffects, SharpenOvershootsAtEdges) {
  test::TGoldenShow show;
  auto step = MakeRef<TPixelImage>(60, 60, TPixelFormat::kRGB32);
  step->Fill(0xFF5A5A5A);
  step->FillRect({30, 0, 60, 60}, 0xFFAAAAAA);
  show.AddPicture("step.png", *step);
  const std::string copies =
      Obj("Image", "Plain", "ImageName=step.png\n", Key("Position=-50,0\nScaleX=20\nScaleY=20\n")) +
      Obj("Image", "Sharpened", "ImageName=step.png\n", Key("Position=50,0\nScaleX=20\nScaleY=20\nBlur=-25\n"));
  show.SetProject({400, 300}, "", 1, 4000, GoldenSlide(1, "bstyle=1\nbcolor=2105376\n", copies));
  TRef<TPixelImage> frame = show.FrameAt(1000);
  ASSERT_TRUE(frame);
  auto range = [&](int centre) {
    int low = 255, high = 0;
    for (int x = centre - 20; x <= centre + 20; ++x) {
      const int grey = Grey(frame->GetPixel(x, 150));
      low = std::min(low, grey);
      high = std::max(high, grey);
    }
    return std::pair{low, high};
  };
  const auto [plainLow, plainHigh] = range(100);
  EXPECT_GE(plainLow, 0x5A - 2);
  EXPECT_LE(plainHigh, 0xAA + 2);
  const auto [sharpLow, sharpHigh] = range(300);
  EXPECT_LT(sharpLow, 0x5A - 10) << "darker than the dark side next to the step";
  EXPECT_GT(sharpHigh, 0xAA + 10) << "lighter than the light side next to the step";
  // Flat parts away from the step keep their grey, and the background away
  // from the sharpened copy is untouched.
  EXPECT_TRUE(PixelIs(*frame, 278, 150, 0x5A5A5A, 3));
  EXPECT_TRUE(PixelIs(*frame, 322, 150, 0xAAAAAA, 3));
  for (const auto& [x, y] : {std::pair{300, 40}, std::pair{300, 260}, std::pair{200, 150}, std::pair{395, 150}})
    EXPECT_TRUE(PixelIs(*frame, x, y, 0x202020, 1)) << x << ", " << y;
  EXPECT_TRUE(test::MatchesGolden(*frame, "effects_sharpen"));
}

// A 200 x 200 viewport (150 x 150 on the slide, centred) whose stencil is a
// white-to-black gradient from top to bottom and whose content is a picture
// of four quadrants: the picture shows fully at the top and fades out
// towards the bottom over the background.
TEST(GoldenEffects, ViewportStencilGradientOverAPicture) {
  constexpr uint32_t kBackground = 0x202020;
  constexpr uint32_t kTopLeft = 0xFFE0401C, kTopRight = 0xFF1CB040, kBottomLeft = 0xFF2040E0,
                     kBottomRight = 0xFFF0D020;
  test::TGoldenShow show;
  show.AddPicture("card.png", *test::QuadrantPicture(100, 100, kTopLeft, kTopRight, kBottomLeft, kBottomRight));
  const std::string stencil =
      Obj("MaskStencil", "Stencil", "",
          Obj("Box", "Gradient", "Size=200,200\nFillMode=VGradient\nColor1=16777215\nColor2=0\n"));
  const std::string content = Obj("MaskContent", "Content", "", Obj("Image", "Card", "ImageName=card.png\n"));
  const std::string viewport =
      Obj("Viewport", "Window", "Size=200,200\n", stencil + content + Key("ScaleX=50\nScaleY=50\n"));
  show.SetProject({400, 300}, "", 1, 4000, GoldenSlide(1, "bstyle=1\nbcolor=2105376\n", viewport));
  TRef<TPixelImage> frame = show.FrameAt(1000);
  ASSERT_TRUE(frame);

  // The viewport covers x 125 .. 275 and y 75 .. 225; the stencil's
  // brightness, and so the picture's share, falls from 1 at y = 75 to 0 at 225.
  auto expected = [&](uint32_t content, int y) {
    const double share = std::clamp(1 - (y + 0.5 - 75) / 150.0, 0.0, 1.0);
    auto channel = [&](int shift) {
      const double c = (content >> shift) & 0xFF, b = (kBackground >> shift) & 0xFF;
      return uint32_t(b + (c - b) * share + 0.5) << shift;
    };
    return channel(16) | channel(8) | channel(0);
  };
  const struct {
    int x, y;
    uint32_t content;
  } probes[] = {{160, 80, kTopLeft},    {240, 80, kTopRight},    {160, 140, kTopLeft},
                {240, 140, kTopRight},  {160, 170, kBottomLeft}, {240, 170, kBottomRight},
                {160, 220, kBottomLeft}, {240, 220, kBottomRight}};
  for (const auto& p : probes) EXPECT_TRUE(PixelIs(*frame, p.x, p.y, expected(p.content, p.y), 14));
  // Outside the viewport: the background.
  for (const auto& [x, y] : {std::pair{120, 150}, std::pair{280, 150}, std::pair{200, 70}, std::pair{200, 230}})
    EXPECT_TRUE(PixelIs(*frame, x, y, kBackground, 2)) << x << ", " << y;
  EXPECT_TRUE(test::MatchesGolden(*frame, "effects_viewport_gradient_stencil"));
}

// A show for an Adobe RGB display: every untagged (sRGB) picture is graded
// through the cube colour management makes for it. Each stripe shows what
// colour management makes of its colour, and red stays red.
TEST(GoldenEffects, AColourManagedPictureKeepsItsHuesThroughTheCube) {
  const uint32_t stripes[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080};
  auto picture = MakeRef<TPixelImage>(32, 8, TPixelFormat::kRGB32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 32; ++x) picture->SetPixel(x, y, stripes[x / 8]);
  test::TGoldenShow show;
  show.AddPicture("stripes.png", *picture);
  // The picture (32 x 8 fitted into 400 x 300) is 400 x 100: stripes 100 wide.
  show.SetProject({400, 300}, "ColorManagement=AdobeRGB\n", 1, 4000,
                  GoldenSlide(1, "bstyle=1\nbcolor=0\n", Obj("Image", "Stripes", "ImageName=stripes.png\n")));
  show.Open();
  ASSERT_TRUE(CurrentColourSelection().conversionActive) << "the show asks for colour management";
  TRef<TPixelImage> frame = show.FrameAt(1000);
  ASSERT_TRUE(frame);
  const std::optional<TColorTransform> transform = TColorManagement::Process().TransformFor(nullptr, nullptr);
  ASSERT_TRUE(transform);
  for (int s = 0; s < 4; ++s) {
    const uint32_t want = transform->ApplyToColor(stripes[s]);
    EXPECT_TRUE(PixelIs(*frame, s * 100 + 50, 150, want, 4)) << "stripe " << s;
  }
  const uint32_t red = frame->GetPixel(50, 150), blue = frame->GetPixel(250, 150);
  EXPECT_GE(ColorR(red), 200);
  EXPECT_LE(ColorG(red), 16);
  EXPECT_LE(ColorB(red), 16);
  EXPECT_LE(ColorR(blue), 16);
  EXPECT_GE(ColorB(blue), 200);
  EXPECT_TRUE(test::MatchesGolden(*frame, "effects_colour_managed_stripes"));
  SetColourSelection({});
}

}  // namespace
}  // namespace zol

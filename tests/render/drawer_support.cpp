/*
 * Builds the fixtures the drawer tests share: box parameters, in-memory pictures, and DrawerTest,
 * which opens a drawer on a fresh render output and turns a test lambda into one captured frame.
 * Frame wraps the lambda in a TLambdaItem that clears first, draws that item as the frame's root
 * and returns the drawer's Capture; FrameOf does the same for an existing item. Open must run
 * before Frame or FrameOf, and TearDown drops the drawer before the output it was opened on.
 */
#include "drawer_support.h"

#include <cstdio>
#include <cstdlib>

#include "render/color.h"
#include "render/custom_texture.h"

namespace zol::test {

TBoxParams Box(TBoxFill fill, uint32_t c1, uint32_t c2, float w, float h, float opacity) {
  TBoxParams p;
  p.fill = fill;
  p.color1 = c1;
  p.color2 = c2;
  p.width = w;
  p.height = h;
  p.opacity = opacity;
  return p;
}

TRef<TPixelImage> SolidPicture(int width, int height, uint32_t colour) {
  auto image = MakeRef<TPixelImage>(width, height, TPixelFormat::kARGB32);
  image->Fill(colour);
  return image;
}

// The uint8_t casts wrap each channel modulo 256. At (1, 0), for example, this gives red 37, green
// 3 and blue 7.
TRef<TPixelImage> PatternPicture(int width, int height) {
  auto image = MakeRef<TPixelImage>(width, height, TPixelFormat::kARGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image->SetPixel(x, y,
                      PackColor(uint8_t(x * 37 + y), uint8_t(y * 53 + x * 3), uint8_t((x ^ y) * 7), 255));
  return image;
}

// An ASSERT failing here only returns from Open, not from the calling test. A budget of -1 lifts
// the per-frame upload limit, so every picture reaches the device in its first frame.
void DrawerTest::Open(int width, int height) {
  width_ = width, height_ = height;
  output_ = std::make_unique<RenderOutput>(width, height);
  ASSERT_TRUE(output_->Device()) << "no output: " << output_->Error();
  drawer_ = MakeRef<T3DDrawer>();
  drawer_->Open(output_->Device());
  ASSERT_TRUE(drawer_->IsReady()) << "no GL context could be made";
  drawer_->SetUploadBudget(-1);
}

void DrawerTest::TearDown() {
  drawer_ = nullptr;
  output_.reset();
}

// The item's lambda holds draw and background by reference. This works because DrawItem runs it
// before Frame returns.
TRef<TPixelImage> DrawerTest::Frame(const std::function<void(TDeviceDrawer&)>& draw, uint32_t background) {
  auto item = MakeRef<TLambdaItem>([&](TDeviceDrawer& d) {
    d.ClearAll(background, false);
    draw(d);
  });
  drawer_->DrawItem(*item);
  return drawer_->Capture();
}

TRef<TPixelImage> DrawerTest::FrameOf(TDrawItem& item, uint32_t background) {
  return Frame([&](TDeviceDrawer& d) { d.DrawItem(item); }, background);
}

// When the variable is unset or empty, nothing is written.
void DrawerTest::Keep(const TPixelImage& image, const std::string& name) {
  const char* folder = std::getenv("ZOL_DRAWER_PICTURES");
  if (!folder || !*folder) return;
  WritePam(image, std::string(folder) + "/" + name + ".pam");
}

::testing::AssertionResult RectNear(const TPixelImage& image, const TRect& rect, uint32_t expected,
                                    int tolerance) {
  // Returns the first failing pixel's result, so the message names that pixel. An empty rect
  // passes.
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x)
      if (auto r = PixelNear(image, x, y, expected, tolerance); !r) return r;
  return ::testing::AssertionSuccess();
}

}  // namespace zol::test

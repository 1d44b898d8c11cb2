// Test support for the scene drawer: a drawer open on the test output, items
// drawn from lambdas, pictures made in the test, and frames captured (and,
// when ZOL_DRAWER_PICTURES names a folder, saved there for looking at).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "render/box_params.h"
#include "render/draw_item.h"
#include "render/drawer/t3d_drawer.h"
#include "render/memory_picture.h"
#include "render_output.h"

namespace zol::test {

// The colours and axes the drawer tests draw with.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kBlack = 0xFF000000,
                   kWhite = 0xFFFFFFFF;
constexpr TPoint3F kX{1, 0, 0}, kY{0, 1, 0};

// Box parameters of one fill, two colours, a size (in axis units) and an opacity.
TBoxParams Box(TBoxFill fill, uint32_t c1, uint32_t c2, float w, float h, float opacity = 100);

// An item whose Draw runs a function, with an optional blur amount.
class TLambdaItem : public TDrawItem {
 public:
  explicit TLambdaItem(std::function<void(TDeviceDrawer&)> draw, float blur = 0)
      : draw_(std::move(draw)), blur_(blur) {}
  float GetBlur() override { return blur_; }
  void Draw(TDeviceDrawer& drawer) override { draw_(drawer); }
  void AfterDraw(TDeviceDrawer&) override { ++afterDraws; }
  int afterDraws = 0;

 private:
  std::function<void(TDeviceDrawer&)> draw_;
  float blur_;
};

// A picture made in the test that counts how often the drawer asks for its
// pixels.
class TTestPicture : public TMemoryPicture {
 public:
  using TMemoryPicture::TMemoryPicture;
  TRef<TPixelImage> PictureBitmap(int level) override {
    ++bitmapsFetched;
    return TMemoryPicture::PictureBitmap(level);
  }
  int bitmapsFetched = 0;
};

// A picture of one colour.
TRef<TPixelImage> SolidPicture(int width, int height, uint32_t colour);
// A picture whose every pixel differs from its neighbours.
TRef<TPixelImage> PatternPicture(int width, int height);

class DrawerTest : public ::testing::Test {
 protected:
  // A drawer open on a fresh WIDTH x HEIGHT output, uploading everything at once.
  void Open(int width, int height);
  void TearDown() override;

  // One frame: clears to BACKGROUND, runs DRAW inside it, answers the frame.
  TRef<TPixelImage> Frame(const std::function<void(TDeviceDrawer&)>& draw, uint32_t background = 0xFF000000);
  // Draws ITEM as the frame's root (after clearing) and answers the frame.
  TRef<TPixelImage> FrameOf(TDrawItem& item, uint32_t background = 0xFF000000);
  // Saves IMAGE as NAME.pam in ZOL_DRAWER_PICTURES when that is set.
  static void Keep(const TPixelImage& image, const std::string& name);

  std::unique_ptr<RenderOutput> output_;
  TRef<T3DDrawer> drawer_;
  int width_ = 0, height_ = 0;
};

// Expects every pixel of RECT in IMAGE to be EXPECTED within TOLERANCE.
::testing::AssertionResult RectNear(const TPixelImage& image, const TRect& rect, uint32_t expected,
                                    int tolerance = 1);

}  // namespace zol::test

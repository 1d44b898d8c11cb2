// Widening a capture's edges: the copies planned for slide and filter
// captures, and their result on a real render target.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "frame_fixture.h"
#include "render/render_target_texture.h"
#include "transitions/edge_extender.h"

namespace zol::test {
namespace {

using TCopies = std::vector<std::pair<TRect, TRect>>;

TEST(EdgeExtenderPlan, FilterCapturesGainOneColumnAndOneRow) {
  const TCopies copies = TEdgeExtender::Plan({256, 128}, {100, 50}, TEdgeExtender::TWidth::OnePixel);
  const TCopies want = {{{99, 0, 100, 50}, {100, 0, 101, 50}}, {{0, 49, 101, 50}, {0, 50, 101, 51}}};
  EXPECT_EQ(copies, want);
}

TEST(EdgeExtenderPlan, SlideCapturesDoubleUpToThirtyOnePixelsWithinTheTarget) {
  const TCopies copies = TEdgeExtender::Plan({128, 64}, {100, 50}, TEdgeExtender::TWidth::Doubling);
  // Columns: 1, 2, 4, 8, then the 13 left (not 16); rows: 1, 2, 4, 7.
  const TCopies want = {
      {{99, 0, 100, 50}, {100, 0, 101, 50}},  {{99, 0, 101, 50}, {101, 0, 103, 50}},
      {{99, 0, 103, 50}, {103, 0, 107, 50}},  {{99, 0, 107, 50}, {107, 0, 115, 50}},
      {{102, 0, 115, 50}, {115, 0, 128, 50}}, {{0, 49, 128, 50}, {0, 50, 128, 51}},
      {{0, 49, 128, 51}, {0, 51, 128, 53}},   {{0, 49, 128, 53}, {0, 53, 128, 57}},
      {{0, 50, 128, 57}, {0, 57, 128, 64}},
  };
  EXPECT_EQ(copies, want);
  // A capture filling its target, or none at all, needs nothing.
  EXPECT_TRUE(TEdgeExtender::Plan({128, 64}, {128, 64}, TEdgeExtender::TWidth::Doubling).empty());
  EXPECT_TRUE(TEdgeExtender::Plan({128, 64}, {0, 0}, TEdgeExtender::TWidth::OnePixel).empty());
  EXPECT_TRUE(TEdgeExtender::Plan({128, 64}, {200, 10}, TEdgeExtender::TWidth::OnePixel).empty());
}

class EdgeExtenderTest : public FrameFixture {};

TEST_F(EdgeExtenderTest, TheLastColumnAndRowAreRepeatedOnTheDevice) {
  Open(64, 64);
  // A 300 x 200 picture in a 512 x 256 target: columns and rows of the
  // copies run past the 256-pixel scratch target and are split.
  auto target = MakeRef<TRenderTargetTexture>(*screen_, TSize{300, 200}, false);
  ASSERT_TRUE(target->GetTexture());
  ASSERT_EQ(target->AllocatedSize(), (TSize{512, 256}));
  auto picture = MakeRef<TPixelImage>(512, 256, TPixelFormat::kARGB32);
  picture->Fill(0xFF808080u);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) picture->SetPixel(x, y, PackColor(uint8_t(x), uint8_t(y), 40, 255));
  {
    TRef<T3DSurface> surface = target->GetTexture()->GetSurface(0);
    const TRect all{0, 0, 512, 256};
    TRef<TPixelImage> level = surface->Lock(&all, false);
    ASSERT_TRUE(level);
    level->CopyFrom(*picture);
    surface->Unlock(level.get());
  }
  auto extender = MakeRef<TEdgeExtender>(*screen_);
  ASSERT_TRUE(extender->Extend(*target, {300, 200}, TEdgeExtender::TWidth::Doubling));
  EXPECT_GE(extender->Batches(), 2);
  auto image = MakeRef<TPixelImage>(512, 256, TPixelFormat::kARGB32);
  ASSERT_TRUE(target->GetTexture()->GetSurface(0)->ReadInto(*image));
  int wrong = 0;
  for (int y = 0; y < 231; ++y) {
    for (int x = 0; x < 331; ++x) {
      const int sx = std::min(x, 299), sy = std::min(y, 199);
      wrong += ChannelDistance(image->GetPixel(x, y), PackColor(uint8_t(sx), uint8_t(sy), 40, 255)) > 0;
    }
  }
  EXPECT_EQ(wrong, 0);
  // Beyond the 31 pixels the target keeps what it had.
  EXPECT_EQ(image->GetPixel(340, 10) & 0xFFFFFFu, 0x808080u);
  EXPECT_EQ(image->GetPixel(10, 240) & 0xFFFFFFu, 0x808080u);
}

}  // namespace
}  // namespace zol::test

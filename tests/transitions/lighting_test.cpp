// Lit drawing: the back end's light shines from the viewer, so a surface
// facing the viewer keeps its colour, one turned away darkens toward the
// ambient share, and vertices without a normal stay unlit. Drawn through
// the triangle batch the transition tiles use.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "frame_fixture.h"
#include "render/gl/gl_lighting.h"
#include "transitions/triangle_batch.h"

namespace zol::test {
namespace {

constexpr int kW = 64, kH = 48;
constexpr uint32_t kColour = 0xFFC86432u;  // 200, 100, 50

class LightingTest : public FrameFixture {
 protected:
  void SetUp() override { Open(kW, kH); }

  // The whole output as two triangles of kColour with NORMAL, drawn LIT.
  uint32_t DrawWith(TPoint3F normal, bool lit) {
    auto batch = MakeRef<TTriangleBatch>(*screen_);
    const float xs[6] = {0, kW, kW, 0, kW, 0}, ys[6] = {0, 0, kH, 0, kH, kH};
    std::vector<TVertexRecord> records(6);
    for (int i = 0; i < 6; ++i) {
      records[size_t(i)].x = xs[i], records[size_t(i)].y = ys[i];
      records[size_t(i)].diffuse = kColour;
      records[size_t(i)].nx = normal.x, records[size_t(i)].ny = normal.y, records[size_t(i)].nz = normal.z;
    }
    EXPECT_TRUE(screen_->BeginScene());
    screen_->ClearAll(kOpaqueBlack, true);
    EXPECT_TRUE(batch->Draw(records, nullptr, lit));
    screen_->EndScene(false);
    auto image = MakeRef<TPixelImage>(kW, kH, TPixelFormat::kARGB32);
    EXPECT_TRUE(screen_->Renderer()->GetBackBuffer()->ReadInto(*image));
    return image->GetPixel(kW / 2, kH / 2);
  }
};

uint32_t Scaled(uint32_t c, double f) {
  return PackColor(uint8_t(std::lround(ColorR(c) * f)), uint8_t(std::lround(ColorG(c) * f)),
                   uint8_t(std::lround(ColorB(c) * f)), 255);
}

TEST_F(LightingTest, SurfacesTurnedFromTheViewerDarken) {
  const double angle = std::numbers::pi / 3;
  struct Case {
    TPoint3F normal;
    bool lit;
    double factor;
  };
  const Case cases[] = {
      {{0, 0, -1}, true, 1},
      {{float(std::sin(angle)), 0, float(-std::cos(angle))}, true, kAmbientLight + (1 - kAmbientLight) * 0.5},
      {{0, float(-std::sin(angle)), float(-std::cos(angle))},
       true,
       kAmbientLight + (1 - kAmbientLight) * 0.5},
      {{0, 0, 1}, true, kAmbientLight},
      {{0, 0, 0}, true, 1},
      {{0, 0, 1}, false, 1},
  };
  for (const Case& c : cases) {
    if (c.lit) {
      EXPECT_NEAR(LightFactor(c.normal.x, c.normal.y, c.normal.z), c.factor, 1e-6);
    }
    EXPECT_LE(ChannelDistance(DrawWith(c.normal, c.lit), Scaled(kColour, c.factor)), 1)
        << c.normal.x << "," << c.normal.y << "," << c.normal.z << " lit " << c.lit;
  }
}

}  // namespace
}  // namespace zol::test

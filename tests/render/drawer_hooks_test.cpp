// Where the scene drawer meets the rest: the transition driver hook and the
// effect renderer it makes, the view, the render-target pools, state
// changes that draw pending quads first, closing and reopening.
#include <gtest/gtest.h>

#include "drawer_support.h"
#include "foundation/assertion.h"
#include "render/color.h"
#include "render/drawer/transition_driver.h"
#include "render/filter_params.h"
#include "render/render_target_lease.h"
#include "render/vertex_buffer.h"

namespace zol::test {
namespace {

// Records every rect the drawer hands over, so a test can check that the last one equals the
// output rect.
class TRecordingEffecter : public T3DEffectRenderer {
 public:
  void SetDrawRect(const TRect& rect) override { rects.push_back(rect); }
  std::vector<TRect> rects;
};

// A hand-made transition: the outgoing slide captured into a target and
// shown over the left half of the incoming one.
class THalvesDriver : public TTransitionDriver {
 public:
  // Borrows a full-pool target for the capture, draws the outgoing item into it with the capture
  // flag set, and draws the incoming item on the screen. It then lays the capture over the left
  // half. The flag is cleared before PopTarget, which is why the test sees InSlideCapture false
  // afterwards. The lease gives the target back when it goes out of scope.
  void DrawTransition(T3DDrawer& drawer, TDrawItem* outgoing, TDrawItem* incoming, TFilterParams&) override {
    ++calls;
    T3DScreen& screen = drawer.Screen();
    TRenderTargetLease capture(drawer.FullPool(), screen);
    ASSERT_TRUE(capture);
    // An ASSERT failing here returns from DrawTransition only.
    ASSERT_TRUE(screen.PushTarget(*capture, 0, 0));
    screen.ClearAll(kBlack, false);
    drawer.SetInSlideCapture(true);
    if (outgoing) drawer.DrawItem(*outgoing);
    drawer.SetInSlideCapture(false);
    screen.PopTarget();
    if (incoming) drawer.DrawItem(*incoming);
    const TRect out = drawer.DeviceRect();
    // For an 80 x 40 device rect, w = 40 and h = 40. The capture therefore covers x 0 to 40, the
    // red half the test expects.
    const float w = float(out.Width()) / 2, h = float(out.Height());
    screen.DrawTargetTexture(*capture, {0, 0, 0}, {0, 0, w, h}, {w, 0, 0}, {0, h, 0}, {0, 0});
  }
  // Counts the calls and keeps the renderer it made, so the test can compare it with
  // drawer_->EffectRenderer().
  TRef<T3DEffectRenderer> CreateEffectRenderer(T3DDrawer&) override {
    effecter = MakeRef<TRecordingEffecter>();
    ++made;
    return effecter;
  }
  int calls = 0;
  int made = 0;
  TRef<TRecordingEffecter> effecter;
};

class DrawerHooksTest : public DrawerTest {
 protected:
  // Puts back the driver that was there before. When InstallDriver never ran, previous_ is null
  // and the driver is set to nullptr.
  void TearDown() override {
    SetTransitionDriver(previous_);
    DrawerTest::TearDown();
  }
  TRef<THalvesDriver> InstallDriver() {
    auto driver = MakeRef<THalvesDriver>();
    previous_ = SetTransitionDriver(driver);
    return driver;
  }
  TRef<TTransitionDriver> previous_;
};

TEST_F(DrawerHooksTest, TransitionsAreDrawnByTheInstalledDriver) {
  TRef<THalvesDriver> driver = InstallDriver();
  Open(80, 40);
  bool capturedInCapture = false;
  auto outgoing = MakeRef<TLambdaItem>([&](TDeviceDrawer& d) {
    capturedInCapture = d.InSlideCapture();
    d.FillQuad({0, 0}, {80, 40}, kRed);
  });
  auto incoming = MakeRef<TLambdaItem>([](TDeviceDrawer& d) { d.FillQuad({0, 0}, {80, 40}, kBlue); });
  auto params = MakeRef<TFilterParams>();
  auto frame =
      Frame([&](TDeviceDrawer& d) { d.DrawTransition(outgoing.get(), incoming.get(), params.get()); });
  ASSERT_TRUE(frame);
  Keep(*frame, "hooks_transition");
  EXPECT_EQ(driver->calls, 1);
  EXPECT_TRUE(capturedInCapture);
  EXPECT_FALSE(drawer_->InSlideCapture());
  EXPECT_TRUE(RectNear(*frame, {0, 0, 40, 40}, kRed, 1));
  EXPECT_TRUE(RectNear(*frame, {40, 0, 80, 40}, kBlue, 0));
  // The effect renderer was made once, on the first frame, for the output.
  EXPECT_EQ(driver->made, 1);
  EXPECT_EQ(drawer_->EffectRenderer(), driver->effecter.get());
  ASSERT_FALSE(driver->effecter->rects.empty());
  EXPECT_EQ(driver->effecter->rects.back(), (TRect{0, 0, 80, 40}));
  // Without parameters the incoming slide is simply drawn.
  frame = Frame([&](TDeviceDrawer& d) { d.DrawTransition(outgoing.get(), incoming.get(), nullptr); });
  EXPECT_EQ(driver->calls, 1);
  EXPECT_TRUE(RectNear(*frame, {0, 0, 80, 40}, kBlue, 0));
  EXPECT_EQ(driver->made, 1);
}

TEST_F(DrawerHooksTest, WithoutADriverTheIncomingSlideIsDrawn) {
  // Keeps the old driver in previous_ so that TearDown restores it.
  previous_ = SetTransitionDriver(nullptr);
  Open(32, 32);
  auto incoming = MakeRef<TLambdaItem>([](TDeviceDrawer& d) { d.FillQuad({0, 0}, {32, 32}, kGreen); });
  auto params = MakeRef<TFilterParams>();
  auto frame = Frame([&](TDeviceDrawer& d) { d.DrawTransition(nullptr, incoming.get(), params.get()); });
  EXPECT_TRUE(RectNear(*frame, {0, 0, 32, 32}, kGreen, 0));
  // With no driver, no effect renderer exists.
  EXPECT_FALSE(drawer_->EffectRenderer());
}

TEST_F(DrawerHooksTest, TheViewMapsTheCanvasOntoTheOutput) {
  Open(100, 50);
  auto frame = Frame([](TDeviceDrawer& d) {
    // A 200 x 100 canvas shown whole on the 100 x 50 output.
    d.SetView({0, 0, 200, 100}, {200, 100}, {100, 50, -100}, true);
    d.FillQuad({100, 50}, {200, 100}, kRed);
  });
  ASSERT_TRUE(frame);
  EXPECT_TRUE(RectNear(*frame, {50, 25, 100, 50}, kRed, 0));
  EXPECT_TRUE(PixelNear(*frame, 49, 30, kBlack, 0));
  // Only its right half, shown on the whole output.
  frame = Frame([](TDeviceDrawer& d) {
    // Canvas x 100 to 200 now fills the 100-pixel width at scale 1, and y keeps scale 0.5. The
    // quad from (100, 50) to (150, 100) therefore lands on (0, 25) to (50, 50).
    d.SetView({100, 0, 200, 100}, {200, 100}, {150, 50, -100}, true);
    d.FillQuad({100, 50}, {150, 100}, kRed);
  });
  EXPECT_TRUE(RectNear(*frame, {0, 25, 50, 50}, kRed, 0));
  EXPECT_TRUE(PixelNear(*frame, 51, 30, kBlack, 0));
}

TEST_F(DrawerHooksTest, EveryStateChangeDrawsPendingQuadsFirst) {
  Open(32, 32);
  T3DScreen& screen = drawer_->Screen();
  TShader* shader = drawer_->Shader(TDrawerShader::Premul);
  const float constants[4] = {1, 0, 0, 0};
  struct Change {
    const char* name;
    std::function<void()> apply;
  } changes[] = {
      {"shader", [&] { screen.SetShader(shader); }},
      {"no shader", [&] { screen.SetShader(nullptr); }},
      {"constants", [&] { screen.SetShaderConstants(0, constants, 1); }},
      {"texture", [&] { screen.SetTexture(3, nullptr); }},
      {"blend mode", [&] { screen.SetBlendMode(TBlendMode::Maximum); }},
      {"tint", [&] { screen.SetModulateColor(true); }},
  };
  // Each change must flush the batcher, taking the pending count from above 0 to 0. Shader, blend
  // mode and tint are reset afterwards so the next case starts with a quad under the usual state.
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    Frame([&](TDeviceDrawer& d) {
      d.FillQuad({0, 0}, {8, 8}, kRed);
      EXPECT_GT(screen.Batcher().Pending(), 0);
      change.apply();
      EXPECT_EQ(screen.Batcher().Pending(), 0);
      screen.SetShader(nullptr);
      screen.SetBlendMode(TBlendMode::Normal);
      screen.SetModulateColor(false);
    });
  }
}

TEST_F(DrawerHooksTest, PoolsLendAndTakeBackTargets) {
  Open(64, 64);
  T3DScreen& screen = drawer_->Screen();
  // True gives premultiplied ARGB targets; false gives RGB targets that are not premultiplied.
  auto pool = MakeRef<TRenderTargetManager>(true);
  pool->Resize({1000, 600});
  // Resize rounds each side up to a power of two: 1000 becomes 1024 and 600 becomes 1024.
  EXPECT_EQ(pool->Size(), (TSize{1024, 1024}));
  TRef<TRenderTargetTexture> a = pool->Take(screen);
  TRef<TRenderTargetTexture> b = pool->Take(screen);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Lender(), pool.get());
  EXPECT_EQ(a->Kind(), TTextureKind::TargetARGB);
  EXPECT_TRUE(a->Premultiplied());
  pool->Return(*a);
  pool->Return(*b);
  // Return clears a target's Lender.
  EXPECT_EQ(b->Lender(), nullptr);
  // The one given back last is lent first.
  EXPECT_EQ(pool->Take(screen), b);
  pool->Return(*b);
  // Same powers of two: the free targets stay; others: they go.
  pool->Resize({1024, 1000});
  EXPECT_EQ(pool->FreeCount(), 2u);
  pool->Resize({1100, 600});
  EXPECT_EQ(pool->Size(), (TSize{2048, 1024}));
  EXPECT_EQ(pool->FreeCount(), 0u);
  // A target of another size cannot come back.
  EXPECT_THROW(pool->Return(*a), EAssertion);
  auto opaque = MakeRef<TRenderTargetManager>(false);
  opaque->Resize({16, 16});
  TRef<TRenderTargetTexture> c = opaque->Take(screen);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Kind(), TTextureKind::TargetRGB);
  EXPECT_FALSE(c->Premultiplied());
  {
    // c is still out, so the lease takes a new target and returns it at the closing brace, which
    // leaves one free.
    TRenderTargetLease lease(*opaque, screen);
    EXPECT_TRUE(lease);
    EXPECT_EQ(opaque->FreeCount(), 0u);
  }
  EXPECT_EQ(opaque->FreeCount(), 1u);
}

TEST_F(DrawerHooksTest, TheDrawersPoolsFollowTheOutput) {
  Open(100, 60);
  Frame([](TDeviceDrawer&) {});
  // 100 x 60 rounds up to 128 x 64 for the full pool, and the half pool is half of that on each
  // side. The camera sits over the output's centre (50, 30).
  EXPECT_EQ(drawer_->FullPool().Size(), (TSize{128, 64}));
  EXPECT_EQ(drawer_->HalfPool().Size(), (TSize{64, 32}));
  EXPECT_EQ(drawer_->DeviceRect(), (TRect{0, 0, 100, 60}));
  EXPECT_EQ(drawer_->Camera(), (TPoint3F{50, 30, -60}));
}

TEST_F(DrawerHooksTest, AClosedDrawerOpensAgainOnItsNextFrame) {
  Open(32, 32);
  EXPECT_TRUE(drawer_->TestDevice());
  drawer_->Close();
  EXPECT_FALSE(drawer_->IsReady());
  // Frame reopens the closed drawer and rebuilds its shaders, which the Unsharp check confirms.
  auto frame = Frame([](TDeviceDrawer& d) { d.FillQuad({0, 0}, {16, 16}, kRed); });
  ASSERT_TRUE(frame);
  EXPECT_TRUE(drawer_->IsReady());
  EXPECT_TRUE(PixelNear(*frame, 8, 8, kRed, 0));
  EXPECT_TRUE(drawer_->Shader(TDrawerShader::Unsharp)->DeviceShader());
}

}  // namespace
}  // namespace zol::test

// The transition driver inside the scene drawer: one frame of a slide's
// transition composed from the outgoing and incoming items through the
// filter the slide's TZolFilter makes, on a headless GL device.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "frame_fixture.h"
#include "model/catalog/filter_registry.h"
#include "model/catalog/zol_filter.h"
#include "render/draw_item.h"
#include "render/drawer/t3d_drawer.h"
#include "transitions/custom_d3d_effecter.h"
#include "transitions/custom_transition_factory.h"
#include "transitions/filter_factory.h"
#include "transitions/overturn_effect.h"
#include "transitions/slide_transition_driver.h"

namespace zol::test {
namespace {

constexpr int kW = 320, kH = 200;

// Vertical stripes 20 pixels wide, colours from PALETTE by stripe.
uint32_t Stripe(int palette, int x) {
  // Wraps any x into 0 .. kW - 1 before taking the 20-pixel stripe index 0 .. 15, so shifted
  // lookups stay valid: x = -5 gives 315 and stripe 15, and x = 330 gives 10 and stripe 0.
  const int s = ((x % kW) + kW) % kW / 20;
  // Palette 0 runs red from 200 down to 65 and blue from 30 up to 210 with green fixed at 40.
  // Palette 1 keeps red at 20, runs green 90 .. 240 and blue 180 .. 90. Both are fully opaque.
  return palette == 0 ? PackColor(uint8_t(200 - s * 9), 40, uint8_t(30 + s * 12), 255)
                      : PackColor(20, uint8_t(90 + s * 10), uint8_t(180 - s * 6), 255);
}

// A draw item covering the whole output with 16 one-colour quads. Because each column's colour
// comes from Stripe, tests can compute the expected pixel for any column, even when shifted.
class TStripes : public TDrawItem {
 public:
  explicit TStripes(int palette) : palette_(palette) {}
  void Draw(TDeviceDrawer& drawer) override {
    // Each quad takes the colour of its left edge and spans the full height. The 16 quads tile 0
    // .. kW with no overlap.
    for (int x = 0; x < kW; x += 20)
      drawer.FillQuad({float(x), 0}, {float(x + 20), float(kH)}, Stripe(palette_, x));
  }

 private:
  int palette_;
};

// Each test gets a fresh headless device and drawer. The frame root holds raw pointers to the two
// stripe items, which the fixture's refs keep alive for as long as the root.
class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallGLEngine();
    InstallTransitions();
    device_ = MakeRef<THeadlessDrawDevice>(kW, kH);
    drawer_ = MakeRef<T3DDrawer>();
    drawer_->Open(device_.get());
    ASSERT_TRUE(drawer_->IsReady()) << "no GL context could be made";
    outgoing_ = MakeRef<TStripes>(0);
    incoming_ = MakeRef<TStripes>(1);
    root_ = MakeRef<TTransitionFrameRoot>();
    root_->outgoing = outgoing_.get();
    root_->incoming = incoming_.get();
  }
  // Releases in reverse of creation: the root pointing at the stripes, then the drawer opened on
  // the device, then the device.
  void TearDown() override {
    root_ = nullptr;
    drawer_ = nullptr;
    device_ = nullptr;
  }
  // An empty optional means no effect at all. Duration and smoothline go into the TSlideEffect
  // unchanged.
  static TRef<TZolFilter> Transition(std::optional<TZolEffect> effect, double duration = 1000,
                                     double smoothline = 0) {
    return MakeRef<TZolFilter>(TSlideEffect{std::move(effect), duration, smoothline});
  }
  // Elapsed is set only when parameters are given. A null TRANSITION draws the root with no
  // parameters. EXPECT rather than ASSERT lets a failed draw still return the captured image.
  TRef<TPixelImage> Frame(TZolFilter* transition, float elapsed) {
    if (transition) transition->SetElapsed(elapsed);
    root_->params = transition;
    EXPECT_TRUE(drawer_->DrawItem(*root_));
    auto image = MakeRef<TPixelImage>(kW, kH, TPixelFormat::kARGB32);
    EXPECT_TRUE(drawer_->CaptureInto(*image));
    return image;
  }
  // The cast relies on the process-wide driver being a TSlideTransitionDriver. LastOutcome reports
  // which path the most recent frame took.
  TSlideTransitionDriver& Driver() { return static_cast<TSlideTransitionDriver&>(*GetTransitionDriver()); }
  TCustomD3DEffecter& Effecter() { return static_cast<TCustomD3DEffecter&>(*drawer_->EffectRenderer()); }
  // Counts pixels whose channel distance exceeds TOLERANCE. The frame is saved under a "driver_"
  // name whether or not it matches.
  int Mismatches(const TPixelImage& image, const std::function<uint32_t(int, int)>& expected, int tolerance,
                 const std::string& name) {
    int bad = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) bad += ChannelDistance(image.GetPixel(x, y), expected(x, y)) > tolerance;
    SaveFrame(image, "driver_" + name);
    return bad;
  }
  // Pixels showing a colour of PALETTE (at any stripe, dimmed by up to half).
  int CountPalette(const TPixelImage& image, int palette) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const uint32_t c = image.GetPixel(x, y);
        // Cleared black pixels belong to neither slide, such as the frame of an edge-on flip.
        if (c == kOpaqueBlack) continue;
        // A pixel counts when its palette's dominant channel beats the other by more than 40: red
        // over green for palette 0, green over red for palette 1.
        n += palette == 0 ? ColorR(c) > ColorG(c) + 40 : ColorG(c) > ColorR(c) + 40;
      }
    return n;
  }

  TRef<TDrawDevice> device_;
  TRef<T3DDrawer> drawer_;
  TRef<TStripes> outgoing_, incoming_;
  TRef<TTransitionFrameRoot> root_;
};

TEST_F(DriverTest, ACrossFadeAtItsMidpointIsTheHalfBlend) {
  TRef<TZolFilter> fade = Transition(MakeEffect(TEffectType::Dissolve, {1}));
  // Half of a 1000 ms dissolve. The expected weight is 127 / 255, not exactly one half, within
  // tolerance 1.
  TRef<TPixelImage> frame = Frame(fade.get(), 500);
  EXPECT_EQ(Driver().LastOutcome(), TSlideTransitionDriver::TOutcome::Filtered);
  EXPECT_EQ(Mismatches(
                *frame, [](int x, int) { return Blend(Stripe(0, x), Stripe(1, x), 127 / 255.0); }, 1,
                "crossfade_50"),
            0);
  ASSERT_TRUE(fade->DrawFilter());
  EXPECT_EQ(fade->DrawFilter()->ClipRect(), (TRect{0, 0, kW, kH}));
  // The filter's time is the elapsed milliseconds passed to SetElapsed, not a 0 .. 1 progress.
  EXPECT_FLOAT_EQ(fade->DrawFilter()->Time(), 500);
}

TEST_F(DriverTest, OutsideTheTransitionOnlyTheIncomingSlideShows) {
  TRef<TZolFilter> fade = Transition(MakeEffect(TEffectType::Dissolve, {1}));
  auto incomingOnly = [](int x, int) { return Stripe(1, x); };
  // The end itself, past the end, before the start and NaN all fall outside. Each must show the
  // incoming slide exactly, with tolerance 0.
  for (float elapsed : {1000.0f, 5000.0f, -1.0f, NAN}) {
    EXPECT_EQ(Mismatches(*Frame(fade.get(), elapsed), incomingOnly, 0, "outside"), 0) << elapsed;
    EXPECT_EQ(Driver().LastOutcome(), TSlideTransitionDriver::TOutcome::IncomingOnly) << elapsed;
  }
  // No effect (duration 0), an effect whose variant enables nothing, no parameters.
  TRef<TZolFilter> none = Transition(std::nullopt, 0);
  EXPECT_EQ(Mismatches(*Frame(none.get(), 10), incomingOnly, 0, "no_effect"), 0);
  // Eight zero flags enable no variant, so no draw filter is made and the frame falls back to the
  // incoming slide.
  TRef<TZolFilter> empty = Transition(MakeEffect(TEffectType::Gates, std::vector<uint8_t>(8, 0)));
  EXPECT_EQ(Mismatches(*Frame(empty.get(), 500), incomingOnly, 0, "no_known_flag"), 0);
  EXPECT_EQ(empty->DrawFilter(), nullptr);
  EXPECT_EQ(Mismatches(*Frame(nullptr, 0), incomingOnly, 0, "no_params"), 0);
}

TEST_F(DriverTest, PushMovesBothSlidesJoinedInItsDirection) {
  // Flags left, up, right, down: "left" is code 2, the pictures move left.
  TRef<TZolFilter> push = Transition(MakeEffect(TEffectType::Push, {1, 0, 0, 0}));
  // A quarter of the 1000 ms, so both pictures have moved kW / 4 = 80 pixels.
  TRef<TPixelImage> frame = Frame(push.get(), 250);
  // The outgoing slide is a quarter width to the left, the incoming one
  // follows it in from the right.
  const int quarter = kW / 4;
  EXPECT_EQ(Mismatches(
                *frame,
                [&](int x, int) {
                  // Worked numbers: output x = 0 shows outgoing column 80 (stripe 4). Output x =
                  // 240 shows incoming column 0.
                  return x < kW - quarter ? Stripe(0, x + quarter) : Stripe(1, x - (kW - quarter));
                },
                1, "push_2_25"),
            0);
}

TEST_F(DriverTest, FlipShowsTheOutgoingSlideThenTheIncomingOne) {
  TRef<TZolFilter> flip = Transition(MakeEffect(TEffectType::Flip, {0, 0, 1, 0, 0, 0}, {}, {0.5f}));
  TRef<TPixelImage> early = Frame(flip.get(), 200);
  SaveFrame(*early, "driver_flip_20");
  // Early in the flip, over a quarter of the pixels show the outgoing palette and none the
  // incoming one. Late in the flip the reverse holds.
  EXPECT_GT(CountPalette(*early, 0), kW * kH / 4);
  EXPECT_EQ(CountPalette(*early, 1), 0);
  TRef<TPixelImage> late = Frame(flip.get(), 800);
  SaveFrame(*late, "driver_flip_80");
  EXPECT_EQ(CountPalette(*late, 0), 0);
  EXPECT_GT(CountPalette(*late, 1), kW * kH / 4);
  // Half way the picture is edge-on: only the cleared frame shows.
  EXPECT_EQ(Mismatches(
                *Frame(flip.get(), 500), [](int, int) { return kOpaqueBlack; }, 0, "flip_50"),
            0);

  // Reversed, the order is the other way round.
  TFilterFactory saved = TFilterRegistry::Process().Set(TEffectType::Flip, [](const TFilterRequest&) {
    auto flip = MakeRef<TOverturnEffect>(1, false, false, 0.5f);
    // Reversed, the incoming picture is shown first, as the checks below expect.
    flip->SetReverse(true);
    return TRef<TDrawFilter>(flip);
  });
  TRef<TZolFilter> reversed = Transition(MakeEffect(TEffectType::Flip, {0, 0, 1, 0, 0, 0}, {}, {0.5f}));
  TRef<TPixelImage> first = Frame(reversed.get(), 200);
  TFilterRegistry::Process().Set(TEffectType::Flip, saved);
  EXPECT_EQ(CountPalette(*first, 0), 0);
  EXPECT_GT(CountPalette(*first, 1), kW * kH / 4);
}

TEST_F(DriverTest, SwapAndCurlStartWithTheOutgoingSlideAndEndWithTheIncoming) {
  std::vector<uint8_t> curlFlags = {0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1};  // reversed, from the left
  std::vector<uint8_t> curlIn = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
  const std::vector<std::pair<std::string, TZolEffect>> effects = {
      {"swap", MakeEffect(TEffectType::Swap, {0, 0, 1, 0}, {}, {4, 1, 60})},
      {"curl_away", MakeEffect(TEffectType::Curling, curlFlags, {0, 0xFF0000}, {0.05f, 0.125f})},
      {"curl_in", MakeEffect(TEffectType::Curling, curlIn, {1, 0}, {0.05f, 0.125f})},
  };
  for (const auto& [name, effect] : effects) {
    TRef<TZolFilter> transition = Transition(effect);
    // At elapsed 0 the filtered frame must equal the outgoing slide within 1.
    EXPECT_EQ(Mismatches(
                  *Frame(transition.get(), 0), [](int x, int) { return Stripe(0, x); }, 1, name + "_0"),
              0)
        << name;
    EXPECT_EQ(Driver().LastOutcome(), TSlideTransitionDriver::TOutcome::Filtered);
    // The 40 % frame is only saved for inspection, not checked.
    SaveFrame(*Frame(transition.get(), 400), "driver_" + name + "_40");
    // Elapsed 1000 equals the duration, which falls outside the transition and draws the incoming
    // slide alone. That is why the tolerance is 0.
    EXPECT_EQ(Mismatches(
                  *Frame(transition.get(), 1000), [](int x, int) { return Stripe(1, x); }, 0, name + "_100"),
              0)
        << name;
  }
}

TEST_F(DriverTest, WithoutRenderTargetsTheIncomingSlideShowsAlone) {
  TRef<TZolFilter> fade = Transition(MakeEffect(TEffectType::Dissolve, {1}));
  // A first frame is drawn before the pool is resized, so the next frame meets the resized pool.
  Frame(fade.get(), 500);
  // A pool asked for targets no device can make.
  Effecter().OwnPool().Resize({1 << 20, 1 << 20});
  EXPECT_EQ(Mismatches(
                *Frame(fade.get(), 500), [](int x, int) { return Stripe(1, x); }, 0, "no_target"),
            0);
  EXPECT_EQ(Driver().LastOutcome(), TSlideTransitionDriver::TOutcome::NoTarget);
}

TEST_F(DriverTest, ACustomTransitionWithoutItsSectionCrossFades) {
  // The builder fails the test if called at all: a custom effect with a name but no section must
  // not reach it.
  InstallCustomTransitions([](const TTransitionSlideRequest&) -> TRef<TZolSlide> {
    ADD_FAILURE() << "no slide is built without a section";
    return nullptr;
  });
  TZolEffect custom = MakeEffect(TEffectType::Custom, {1});
  custom.name = "stars";
  // The section is left unset. Only the name and flags are given.
  TRef<TZolFilter> transition = Transition(custom);
  TRef<TPixelImage> frame = Frame(transition.get(), 500);
  // Uninstalled before the checks, so no later test sees this builder.
  InstallCustomTransitions(nullptr);
  EXPECT_EQ(Mismatches(
                *frame, [](int x, int) { return Blend(Stripe(0, x), Stripe(1, x), 127 / 255.0); }, 1,
                "custom_without_section"),
            0);
}

// A frame root whose slides are drawn through a view: a canvas of half the
// output's size magnified onto it.
class TViewedRoot : public TTransitionFrameRoot {
 public:
  void Draw(TDeviceDrawer& drawer) override {
    // The view is set before the base Draw, so both slides and their captures go through it.
    drawer.SetView({0, 0, kW / 2.0f, kH / 2.0f}, {kW / 2.0f, kH / 2.0f}, {kW / 4.0f, kH / 4.0f, -kH / 2.0f},
                   true);
    TTransitionFrameRoot::Draw(drawer);
  }
};

TEST_F(DriverTest, CapturesHoldWhatTheViewShows) {
  auto viewed = MakeRef<TViewedRoot>();
  root_ = viewed;
  // Each slide alone, as the view shows it (magnified twice: 40-pixel stripes).
  viewed->incoming = outgoing_.get();
  TRef<TPixelImage> out = Frame(nullptr, 0);
  viewed->incoming = incoming_.get();
  TRef<TPixelImage> in = Frame(nullptr, 0);
  // Magnified twice: output x = 50 shows canvas x = 25 (stripe 1), and x = 90 shows 45 (stripe 2).
  // Both must match exactly.
  EXPECT_EQ(ChannelDistance(in->GetPixel(50, 100), Stripe(1, 25)), 0);
  EXPECT_EQ(ChannelDistance(in->GetPixel(90, 100), Stripe(1, 45)), 0);
  // Only now do outgoing and incoming differ, for the transition frames below.
  viewed->outgoing = outgoing_.get();
  // The captures hold exactly that: a cross-fade all but over is the incoming slide.
  TRef<TZolFilter> fade = Transition(MakeEffect(TEffectType::Dissolve, {1}));
  // 999 of 1000 ms gives weight 254 / 255. Like 127 at 500, this is 255 × elapsed / duration with
  // the fraction dropped.
  TRef<TPixelImage> almost = Frame(fade.get(), 999);
  EXPECT_EQ(
      Mismatches(
          *almost, [&](int x, int y) { return Blend(out->GetPixel(x, y), in->GetPixel(x, y), 254 / 255.0); },
          1, "view_crossfade_99"),
      0);
  // A push moves the outgoing slide by a quarter of the output, whatever the view.
  TRef<TZolFilter> push = Transition(MakeEffect(TEffectType::Push, {1, 0, 0, 0}));
  // The shift is a quarter of the 320-pixel output, 80 pixels, not a quarter of the 160-wide
  // canvas.
  const int quarter = kW / 4;
  EXPECT_EQ(Mismatches(
                *Frame(push.get(), 250),
                [&](int x, int y) {
                  return x < kW - quarter ? out->GetPixel(x + quarter, y)
                                          : in->GetPixel(x - (kW - quarter), y);
                },
                1, "view_push_25"),
            0);
}

}  // namespace
}  // namespace zol::test

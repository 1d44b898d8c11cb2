// The flat filters drawn on a headless GL device, each frame compared with
// a picture computed here from the filter's geometry: the captured
// (incoming) picture over a plain outgoing colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "frame_fixture.h"
#include "model/catalog/zol_effect.h"
#include "transitions/alpha_filter.h"
#include "transitions/circle_filter.h"
#include "transitions/common_filter.h"
#include "transitions/filter_factory.h"
#include "transitions/push_filter.h"
#include "transitions/random_filter.h"
#include "transitions/slide_filter.h"
#include "transitions/soft_edge_profile.h"

namespace zol::test {
namespace {

// Draws each flat filter at chosen progress values in a 240 x 160 frame and compares every pixel
// with a model computed here. SetUp opens the device and loads Gradient as the incoming picture.
// Render draws a filter over the plain kOutgoing colour, and Expect turns an alpha model into the
// per-pixel colour that Mismatches checks, with a tolerance and a frame name. Models skip pixels
// on boundaries too close to call. Some tests also read a filter's bands, tile starts or shift
// directly.
constexpr int kW = 240, kH = 160;
constexpr uint32_t kOutgoing = 0xFF283CC8u;

// Red rises from 0 at x = 0 to 255 at x = kW - 1, and green does the same down the rows, so a
// moved picture can be located; x = 120 gives red 128.
uint32_t Gradient(int x, int y) {
  return PackColor(uint8_t(x * 255 / (kW - 1)), uint8_t(y * 255 / (kH - 1)), 80, 255);
}

class FlatFilterTest : public FrameFixture {
 protected:
  void SetUp() override {
    Open(kW, kH);
    SetIncoming(Picture(Gradient));
  }
  // The frame expected when the incoming picture shows with ALPHA(x, y)
  // (0 .. 1) at pixel centre (x + 0.5, y + 0.5); none: not compared.
  std::function<std::optional<uint32_t>(int, int)> Expect(
      std::function<std::optional<double>(double, double)> alpha) {
    return [alpha](int x, int y) -> std::optional<uint32_t> {
      const std::optional<double> a = alpha(x + 0.5, y + 0.5);
      if (!a) return std::nullopt;
      return Blend(kOutgoing, Gradient(x, y), *a);
    };
  }
};

// Each case pairs a progress with the alpha expected, which is p x 255 truncated: 0.25 gives 63
// and 0.999 gives 254.
TEST_F(FlatFilterTest, CrossFadeIsTheBlendOfItsProgress) {
  struct Case {
    double p;
    int alpha;
  };
  for (const Case& c : {Case{0, 0}, Case{0.25, 63}, Case{0.5, 127}, Case{0.999, 254}}) {
    TAlphaFilter filter;
    TRef<TPixelImage> frame = Render(filter, c.p, kOutgoing);
    const int bad = Mismatches(*frame, Expect([&](double, double) { return c.alpha / 255.0; }), 1,
                               "crossfade_" + std::to_string(int(c.p * 100)));
    EXPECT_EQ(bad, 0) << "p = " << c.p;
  }
  // AlphaAt holds its result to 0 .. 255: -1 gives 0 and 2 gives 255.
  EXPECT_EQ(TAlphaFilter::AlphaAt(0.5), 127);
  EXPECT_EQ(TAlphaFilter::AlphaAt(-1), 0);
  EXPECT_EQ(TAlphaFilter::AlphaAt(2), 255);
}

// The alpha a shape wipe gives at distance D with outer distance R and soft
// edge SOFT: opaque inside, the profile across the edge, nothing beyond.
double ShapeAlpha(double d, double R, double soft) {
  // r is where the soft edge starts. With R 100 and soft 24, r is 76, and d 88 lies halfway and
  // samples the profile at 127.5.
  const double r = R - soft;
  if (d <= r) return 1;
  if (d >= R) return 0;
  // The profile value is inverted, so alpha falls from 1 at r toward 0 at R.
  return (255 - TSoftEdgeProfile::Curve((d - r) * 255 / soft)) / 255;
}

TEST_F(FlatFilterTest, CircleAtHalfHasItsRadiusAndSoftEdge) {
  soft_ = 24;
  TCircleFilter filter(false, 0.5f, 0.5f);
  filter.Setup({0, 0, kW, kH}, soft_, 1000);
  // The range is the half diagonal plus the soft edge, hypot(120, 80) + 24 = 168.2, so at the end
  // the edge clears the corners.
  const double range = std::hypot(kW / 2.0, kH / 2.0) + soft_;
  EXPECT_NEAR(filter.Range(), range, 1e-3);
  TRef<TPixelImage> frame = Render(filter, 0.5, kOutgoing);
  // At p = 0.5 the outer radius is half the range, about 84.1.
  const double R = range / 2;
  const int bad = Mismatches(*frame, Expect([&](double x, double y) {
    return ShapeAlpha(std::hypot(x - kW / 2.0, y - kH / 2.0), R, soft_);
  }),
                             5, "circle_50");
  EXPECT_EQ(bad, 0);
  // Opaque just inside the soft edge, the outgoing colour just past it.
  EXPECT_LE(ChannelDistance(frame->GetPixel(kW / 2 + int(R - soft_) - 2, kH / 2),
                            Gradient(kW / 2 + int(R - soft_) - 2, kH / 2)),
            2);
  EXPECT_LE(ChannelDistance(frame->GetPixel(kW / 2 + int(R) + 2, kH / 2), kOutgoing), 2);
}

TEST_F(FlatFilterTest, CircleCoversTheRectangleAtTheEndAndReversedAtTheStart) {
  // A soft edge of 0.24 pixels leaves every pixel fully in or out. Reversing swaps which end of
  // the progress is covered.
  soft_ = 0.001f * kW;
  struct Case {
    bool reverse;
    double p;
    double alpha;
  };
  for (const Case& c : {Case{false, 1, 1}, Case{false, 0, 0}, Case{true, 0, 1}, Case{true, 1, 0}}) {
    TCircleFilter filter(c.reverse, 0.5f, 0.5f);
    TRef<TPixelImage> frame = Render(filter, c.p, kOutgoing);
    EXPECT_EQ(
        Mismatches(*frame, Expect([&](double, double) { return c.alpha; }), 1,
                   std::string("circle_") + (c.reverse ? "reverse_" : "") + std::to_string(int(c.p * 100))),
        0)
        << "reverse " << c.reverse << " p " << c.p;
  }
}

TEST_F(FlatFilterTest, ASoftEdgeThinnerThanTwoPixelsIsOneBand) {
  TCircleFilter filter(false, 0.5f, 0.5f);
  filter.Setup({0, 0, 1000, 500}, 1.5f, 1000);
  // A 1.5-pixel edge collapses into two bands: index -1, then index 14 stepping straight from 255
  // to 0.
  const std::vector<TCommonFilter::TBand> bands = filter.BandsAt(0.5);
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_EQ(bands[0].index, -1);
  EXPECT_EQ(bands[1].index, 14);
  EXPECT_FLOAT_EQ(bands[1].alphaInner, 255);
  EXPECT_FLOAT_EQ(bands[1].alphaOuter, 0);
  // A wide edge keeps its fifteen profile points.
  filter.Setup({0, 0, 1000, 500}, 300, 1000);
  EXPECT_EQ(filter.BandsAt(0.5).size(), 15u);
  // A circle on 1000 x 500 without soft edge covers the corners exactly at the end.
  filter.Setup({0, 0, 1000, 500}, 0, 1000);
  const std::vector<TCommonFilter::TBand> end = filter.BandsAt(1);
  ASSERT_FALSE(end.empty());
  // When the first band starts at 0, its outer radius must be the half diagonal hypot(500, 250),
  // about 559.02; otherwise the check compares 0.
  EXPECT_NEAR(end[0].inner == 0 ? end[0].outer : 0, std::hypot(500.0, 250.0), 1e-2);
}

// Independent of the filter: the documented generator and start rule.
std::vector<int> MosaicStarts(uint32_t seed, int count, double appearance) {
  std::vector<int> starts;
  uint32_t state = seed;
  for (int i = 0; i < count; ++i) {
    // Linear congruential step modulo 2^32 through unsigned wraparound, with the same seed the
    // filter receives.
    state = state * 1664525u + 1013904223u;
    // The low 23 bits give u in [0, 1), so with appearance 50 each start lies in 0 .. 4999.
    const double u = double(state & 0x7FFFFFu) / double(1 << 23);
    starts.push_back(int(std::trunc(u * std::trunc(appearance * 100))));
  }
  return starts;
}

TEST_F(FlatFilterTest, MosaicWithAFixedSeedRevealsItsTilesInOrder) {
  constexpr int kCols = 4, kRows = 3;
  constexpr double kAppearance = 50;
  const std::vector<int> starts = MosaicStarts(1234, kCols * kRows, kAppearance);
  TRandomFilter filter(kCols, kRows, 1234, float(kAppearance));
  filter.Setup({0, 0, kW, kH}, 0, 1000);
  EXPECT_EQ(filter.Starts(), starts);
  std::vector<int> order(starts.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  // The stable sort keeps tile order among equal starts and gives the rank in which tiles begin.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return starts[size_t(a)] < starts[size_t(b)]; });

  size_t shownBefore = 0;
  for (double p : {0.0, 0.2, 0.4, 0.6, 0.8, 0.95}) {
    // The reveal front runs from -256 at p = 0 to 4744 at p = 1. At p = 0.2, 0.2 x 5256 - 256 =
    // 795.2, which truncates to 795.
    const double d = std::trunc(p * (kAppearance * 100 + 256) - 256);
    auto tileAlpha = [&](size_t tile) {
      const double k = starts[tile] - d;
      // A tile stays hidden until the front comes within 255 of its start, fades in over those
      // 255, and is opaque once the front passes it; k = 100 gives 155 / 255.
      return k >= 255 ? 0.0 : k < 0 ? 1.0 : (255 - k) / 255;
    };
    TRef<TPixelImage> frame = Render(filter, p, kOutgoing);
    const int bad = Mismatches(*frame, Expect([&](double x, double y) -> std::optional<double> {
      const double cw = double(kW) / kCols, ch = double(kH) / kRows;
      const double fx = x / cw, fy = y / ch;
      // Tile borders are shared by two tiles.
      if (std::abs(fx - std::round(fx)) * cw < 1 || std::abs(fy - std::round(fy)) * ch < 1)
        return std::nullopt;
      // Row-major tile index from the pixel's column and row.
      return tileAlpha(size_t(int(fy)) * kCols + size_t(int(fx)));
    }),
                               2, "mosaic_" + std::to_string(int(p * 100)));
    EXPECT_EQ(bad, 0) << "p = " << p;
    // The tiles begun so far are the first ones of the start order.
    std::set<int> shown;
    for (size_t tile = 0; tile < starts.size(); ++tile)
      if (tileAlpha(tile) > 0) shown.insert(int(tile));
    // Alpha only grows as the front advances, so the shown count never falls and the shown tiles
    // must be the earliest in start order.
    EXPECT_GE(shown.size(), shownBefore);
    for (size_t k = 0; k < shown.size(); ++k)
      EXPECT_TRUE(shown.count(order[k])) << "p " << p << " rank " << k;
    shownBefore = shown.size();
  }
}

TEST_F(FlatFilterTest, MosaicWithoutAppearanceIsACrossFade) {
  // Appearance 0 makes every start 0, so all tiles fade together. The frame must match the
  // cross-fade within a channel distance of 2 at every pixel.
  TRandomFilter mosaic(5, 4, 99, 0);
  TAlphaFilter fade;
  for (double p : {0.3, 0.7}) {
    TRef<TPixelImage> a = Render(mosaic, p, kOutgoing);
    TRef<TPixelImage> b = Render(fade, p, kOutgoing);
    int different = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) different += ChannelDistance(a->GetPixel(x, y), b->GetPixel(x, y)) > 2;
    EXPECT_EQ(different, 0) << "p = " << p;
  }
}

TEST_F(FlatFilterTest, SlideAndPushAtAQuarterAreOffsetByAQuarterInTheirDirection) {
  struct Case {
    int code;
    int dx, dy;            // incoming offset at 25 %
    float shiftX, shiftY;  // the push's outgoing shift at 25 %
  };
  // At p = 0.25 the incoming picture is three quarters of a side away, 0.75 x 240 = 180 or 0.75 x
  // 160 = 120. The push's outgoing shift is a quarter, 60 or 40.
  for (const Case& c :
       {Case{1, -180, 0, 60, 0}, Case{2, 180, 0, -60, 0}, Case{3, 0, -120, 0, 40}, Case{4, 0, 120, 0, -40}}) {
    for (bool push : {false, true}) {
      TRef<TSlideFilter> filter = push ? MakeRef<TPushFilter>(c.code) : MakeRef<TSlideFilter>(c.code);
      EXPECT_TRUE(filter->ExtendEdges());
      TRef<TPixelImage> frame = Render(*filter, 0.25, kOutgoing);
      const int bad = Mismatches(
          *frame,
          [&](int x, int y) -> std::optional<uint32_t> {
            const int sx = x - c.dx, sy = y - c.dy;
            // Where the shifted incoming picture does not reach, the plain outgoing colour shows,
            // so the push's shift is checked only through OutgoingShift.
            if (sx < 0 || sy < 0 || sx >= kW || sy >= kH) return kOutgoing;
            return Gradient(sx, sy);
          },
          1, std::string(push ? "push_" : "slide_") + std::to_string(c.code));
      EXPECT_EQ(bad, 0) << "code " << c.code;
      if (push) {
        // The cast holds because push is true on this path, so the filter was made as a
        // TPushFilter.
        const TPointF shift = static_cast<TPushFilter&>(*filter).OutgoingShift(0.25);
        EXPECT_FLOAT_EQ(shift.x, c.shiftX);
        EXPECT_FLOAT_EQ(shift.y, c.shiftY);
      }
    }
  }
  // At the start the incoming picture lies one width away: nothing shows.
  TSlideFilter left(2);
  EXPECT_EQ(Mismatches(
                *Render(left, 0, kOutgoing), [](int, int) { return kOutgoing; }, 1, "slide_2_start"),
            0);
}

TEST_F(FlatFilterTest, GatesAndPageLinesAtHalf) {
  // A soft edge of 0.24 pixels keeps each pixel fully in or out. The edge then lies at range x
  // covered, for example 120 x 0.5 = 60 from the centre column for gates_4.
  soft_ = 0.001f * kW;
  const double w = kW, h = kH;
  struct Case {
    TEffectType type;
    int direction;
    double p;
    // The distance measure of the shape, the range it grows over and the
    // part of it covered at P.
    std::function<double(double, double)> distance;
    double range;
    double covered;
    const char* name;
  };
  const std::vector<Case> cases = {
      {TEffectType::Gates, 4, 0.5, [&](double x, double) { return std::abs(x - w / 2); }, w / 2, 0.5,
       "gates_4"},
      {TEffectType::Gates, 5, 0.5, [&](double, double y) { return std::abs(y - h / 2); }, h / 2, 0.5,
       "gates_5"},
      // Reversed gates close: at a quarter of the way three quarters are left.
      {TEffectType::Gates, 0, 0.25, [&](double x, double) { return std::abs(x - w / 2); }, w / 2, 0.75,
       "gates_0"},
      {TEffectType::Gates, 6, 0.5, [&](double x, double y) { return std::abs(x + y - (w + h) / 2); },
       (w + h) / 2, 0.5, "gates_6"},
      {TEffectType::Gates, 7, 0.5, [&](double x, double y) { return std::abs(x + (h - y) - (w + h) / 2); },
       (w + h) / 2, 0.5, "gates_7"},
      {TEffectType::Page, 4, 0.5, [&](double x, double) { return x; }, w, 0.5, "page_4"},
      {TEffectType::Page, 1, 0.5, [&](double, double y) { return h - y; }, h, 0.5, "page_1"},
      {TEffectType::Page, 6, 0.5, [&](double, double y) { return y; }, h, 0.5, "page_6"},
      {TEffectType::Page, 3, 0.25, [&](double x, double) { return x; }, w, 0.75, "page_3"},
      {TEffectType::Page, 7, 0.5, [&](double x, double y) { return x + y; }, w + h, 0.5, "page_7"},
      {TEffectType::Page, 0, 0.5, [&](double x, double y) { return (w - x) + (h - y); }, w + h, 0.5,
       "page_0"},
      {TEffectType::Page, 2, 0.5, [&](double x, double y) { return x + (h - y); }, w + h, 0.5, "page_2"},
      {TEffectType::Page, 5, 0.5, [&](double x, double y) { return (w - x) + y; }, w + h, 0.5, "page_5"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> flags(8, 0);
    flags[size_t(c.direction)] = 1;
    const TZolEffect effect = MakeEffect(c.type, flags);
    // The factory is called directly, then Setup is run again on this frame with the fixture's
    // soft edge before drawing.
    TRef<TDrawFilter> filter = MakeFamilyFilter({{0, 0, kW, kH}, effect, nullptr, false, 0.001, 1000});
    ASSERT_TRUE(filter) << c.name;
    filter->Setup({0, 0, kW, kH}, soft_, 1000);
    TRef<TPixelImage> frame = Render(*filter, c.p, kOutgoing);
    const double edge = c.range * c.covered;
    const int bad = Mismatches(*frame, Expect([&](double x, double y) -> std::optional<double> {
      const double d = c.distance(x, y);
      // Pixels within 1.5 of the edge could take either colour, so they are left out of the
      // comparison.
      if (std::abs(d - edge) < 1.5) return std::nullopt;
      return d < edge ? 1.0 : 0.0;
    }),
                               2, c.name);
    EXPECT_EQ(bad, 0) << c.name;
  }
}

}  // namespace
}  // namespace zol::test

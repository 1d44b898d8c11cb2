// The generated pictures' pieces: preset masks, pictures turned into masks,
// shadow names, silhouettes and their blur, contours and the resampler.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "effects/bspline_resampler.h"
#include "effects/curves_data.h"
#include "effects/drop_shadow.h"
#include "effects/mask_pictures.h"
#include "effects/shadow_generator.h"
#include "effects/shadow_params.h"

namespace zol {
namespace {

// Takes only the low 8 bits of the stored pixel as the mask level, so the tests compare levels
// 0..255 and ignore the other channels.
int Grey(const TPixelImage& picture, int x, int y) {
  return int(picture.GetPixel(x, y) & 0xFF);
}

// Each case is the part of a preset name after its prefix, read as
// width:height:shape:feather:radius. An empty rest gives a 512 x 512 mask with the other fields 0.
// An unknown shape (7) and unreadable numbers ("x", "y") fall back to 0. A feather of 500 is cut
// to 100 and a radius of -5 is raised to 0. Spaces before a field and a fractional feather (20.5)
// are accepted.
TEST(PresetMasks, NamesAreReadWithTheirDefaults) {
  struct TCase {
    const char* rest;
    int width, height, shape;
    double feather, radius;
  } cases[] = {
      {"100:50:1:20:30", 100, 50, 1, 20, 30},
      {" 100: 50: 1: 20.5: 30", 100, 50, 1, 20.5, 30},
      {"", 512, 512, 0, 0, 0},
      {"64:64:7:x:y", 64, 64, 0, 0, 0},
      {"64:64:1:500:-5", 64, 64, 1, 100, 0},
  };
  for (const TCase& c : cases) {
    const auto mask = DecodePresetMask(c.rest);
    ASSERT_TRUE(mask) << c.rest;
    EXPECT_EQ(mask->width, c.width);
    EXPECT_EQ(mask->height, c.height);
    EXPECT_EQ(mask->shape, c.shape);
    EXPECT_DOUBLE_EQ(mask->feather, c.feather);
    EXPECT_DOUBLE_EQ(mask->radius, c.radius);
  }
  // Refused: a zero width, a negative height, a width of 99999, and 100000 x 100000, each side of
  // which the first case would take alone.
  for (const char* bad : {"0:10:0:0:0", "10:-3:0:0:0", "99999:10:0:0:0", "100000:100000:1:0:0"})
    EXPECT_FALSE(DecodePresetMask(bad)) << bad;
}

// Rebuilds the expected row 49 from the test's own model of the disc: full inside r < c - 10,
// empty beyond r = c, and an eased fade across the 10 pixels between.
TEST(PresetMasks, AnEllipseFadesAlongItsEasedRamp) {
  const TRef<TPixelImage> disc = DrawPresetMask({100, 100, 1, 20, 0});
  // 49.5 is the centre of a 100-pixel span whose pixel centres run from 0 to 99.
  const double c = 49.5;
  for (int x = 0; x < 100; x += 3) {
    const double r = std::hypot(x - c, 49 - c);
    // Worked example at x = 3. r = hypot(-46.5, -0.5) ≈ 46.503, so t = (10 + 46.503 - 49.5) / 10 ≈
    // 0.7003. The second branch gives e = 1 - 2 * 0.2997² ≈ 0.8203, and e * 255 ≈ 209.2 rounds to
    // 209, so the level expected is 255 - 209 = 46.
    const double expected = r < c - 10 ? 255 : r > c ? 0 : [&] {
      const double t = (10 + r - c) / 10;
      // A quadratic ease in and out. It is 2t² up to t = 0.5 and mirrored after it, so both halves
      // meet at e = 0.5 and the ramp starts and ends flat.
      const double e = t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
      return 255 - std::nearbyint(e * 255);
    }();
    EXPECT_EQ(Grey(*disc, x, 49), int(expected)) << x;
  }
  EXPECT_EQ(Grey(*disc, 0, 0), 0);
  EXPECT_EQ(Grey(*disc, 50, 50), 255);
}

TEST(PresetMasks, ARoundedRectangleHasSoftCornersAndEdges) {
  const TRef<TPixelImage> mask = DrawPresetMask({200, 100, 0, 50, 40});  // rho 20, ramp 11
  EXPECT_EQ(Grey(*mask, 100, 50), 255);
  EXPECT_EQ(Grey(*mask, 0, 0), 0);                  // outside the corner circle
  EXPECT_EQ(Grey(*mask, 20, 20), 255);              // the corner circle's centre
  EXPECT_LT(Grey(*mask, 100, 0), 128);              // the top edge fades out
  EXPECT_EQ(Grey(*mask, 100, 12), 255);             // inside the ramp
  // Opposite edges must fade alike: the top and bottom rows in the middle column, and the left and
  // right columns in the middle row.
  EXPECT_EQ(Grey(*mask, 100, 0), Grey(*mask, 100, 99));
  EXPECT_EQ(Grey(*mask, 0, 50), Grey(*mask, 199, 50));
}

TEST(Masks, PicturesBecomeMasksByTheirBrightness) {
  auto picture = MakeRef<TPixelImage>(3, 1, TPixelFormat::kARGB32);
  picture->SetPixel(0, 0, 0xFF808080);
  picture->SetPixel(1, 0, 0xFFFF0000);
  picture->SetPixel(2, 0, 0xFF000000);
  // Worked example: opaque grey 0x808080 becomes white with alpha 0x80. Pure red keeps its
  // channels and its full alpha, and opaque black becomes fully transparent white.
  ConvertToMask(*picture);
  EXPECT_EQ(picture->GetPixel(0, 0), 0x80FFFFFFu);  // grey: white with its level as alpha
  EXPECT_EQ(picture->GetPixel(1, 0), 0xFFFF0000u);  // a pure colour keeps its channels: m = 0
  EXPECT_EQ(picture->GetPixel(2, 0), 0x00FFFFFFu);
  // Real transparency is kept as it is.
  auto alpha = MakeRef<TPixelImage>(1, 1, TPixelFormat::kARGB32);
  // An alpha of 0x40 is below opaque, so the pixel is expected back unchanged rather than rebuilt
  // from its brightness.
  alpha->SetPixel(0, 0, 0x40102030);
  ConvertToMask(*alpha);
  EXPECT_EQ(alpha->GetPixel(0, 0), 0x40102030u);
}

TEST(Shadows, NamesRoundTripAndRectanglesNormalise) {
  TShadowParams p;
  p.source = "pics\\a:b.png";
  p.right = 123.456f;
  p.bottom = 50;
  p.marginX = p.marginY = 2.5f;
  p.marginAlpha = 200;
  p.blur = 3.25f;
  p.contour = 5;
  p.level = 1;
  // Fields are joined with ':' and the source comes last. Its own colon and backslash then come
  // back whole on decoding.
  const std::string name = EncodeShadowName(p);
  // A right edge of 123.456 is written with two decimals as 123.46, so the decoded value is 123.46
  // and not the value first set.
  EXPECT_EQ(name, "0:0:123.46:50:2.5:2.5:200:3.25:5:8:255:255:1:pics\\a:b.png");
  const TShadowParams back = DecodeShadowName(name);
  EXPECT_EQ(back.source, p.source);
  EXPECT_FLOAT_EQ(back.right, 123.46f);
  EXPECT_EQ(back.marginAlpha, 200);
  EXPECT_EQ(back.contour, 5);
  EXPECT_EQ(back.level, 1);
  // A name with too few fields still decodes: margin alpha 255 and fill type 8, with alpha1 at 0.
  const TShadowParams junk = DecodeShadowName("a:b");
  EXPECT_EQ(junk.marginAlpha, 255);
  EXPECT_EQ(junk.fillType, 8);
  EXPECT_EQ(junk.alpha1, 0);

  // 400 x 100 and 800 x 200 boxes share one 400 x 100 silhouette.
  TShadowParams small, large;
  small.right = 400, small.bottom = 100;
  large.right = 800, large.bottom = 200;
  // Both rectangles scale down to the same 400 x 100 shape, so their encoded names match and they
  // can share one silhouette.
  ASSERT_TRUE(NormaliseRectangle(small));
  ASSERT_TRUE(NormaliseRectangle(large));
  EXPECT_EQ(small.right, 400);
  EXPECT_EQ(large.right, 400);
  EXPECT_EQ(EncodeShadowName(small), EncodeShadowName(large));
  TShadowParams moved;
  moved.left = 1;
  // A rectangle whose left edge is not 0 is refused.
  EXPECT_FALSE(NormaliseRectangle(moved));
}

TEST(Shadows, LargeSilhouettesAreHalvedFirst) {
  double w = 2000, h = 1000;
  // ShadowSizeSteps halves the sizes it is given in place and returns how many halvings it made.
  // 2000 x 1000 takes one, leaving w = 1000. A 20 x 40000 silhouette takes two.
  EXPECT_EQ(ShadowSizeSteps(w, h), 1);
  EXPECT_EQ(w, 1000);
  double tall = 20, high = 40000;
  EXPECT_EQ(ShadowSizeSteps(tall, high), 2);
  TShadowParams p;
  p.right = 2000, p.bottom = 1000;
  int steps = 0;
  // With no picture, the silhouette is drawn from the rectangle alone, and it comes back already
  // halved to 1000 x 500 with steps set to 1.
  const TGreyImage silhouette = MakeSilhouette(nullptr, p, steps);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(silhouette.width, 1000);
  EXPECT_EQ(silhouette.height, 500);
}

TEST(Shadows, NamesThatDescribeNoSilhouetteGiveNone) {
  // Names that give a zero size, edges of ±1e30, a NaN right edge, or a width of 5000000 each
  // yield an empty silhouette.
  for (const char* rest : {"0:0:0:0:0:0:255:1:0:8:255:255:0:N\\A", "-1e30:0:1e30:10:-1e30:0:255:1:0:8:255:255:0:N\\A",
                           "0:0:nan:10:0:0:255:1:0:8:255:255:0:N\\A", "0:0:5000000:10:0:0:255:1:0:8:255:255:0:N\\A"}) {
    int steps = 0;
    EXPECT_EQ(MakeSilhouette(nullptr, DecodeShadowName(rest), steps).width, 0) << rest;
  }
  // A huge blur is made as the largest blur, or not at all when too large.
  EXPECT_EQ(TDropShadow(1e9, 0).Pad(), int(std::ceil(2.5 * (TDropShadow::kMaxBlur + 1))));
  EXPECT_THROW(TDropShadow(1e9, 0).Make(TGreyImage(3000, 3000)), std::runtime_error);
}

TEST(Shadows, RectangleSilhouettesRampTheirAlpha) {
  TShadowParams p;
  p.right = 11, p.bottom = 5;
  // The alpha ramps between alpha1 = 0 and alpha2 = 200. Each case sets one fill type and checks
  // one pixel of the 11 x 5 silhouette.
  p.alpha1 = 0, p.alpha2 = 200;
  struct TCase {
    uint8_t fill;
    int x, y;
    int alpha;
  } cases[] = {{6, 0, 0, 0}, {6, 10, 0, 181}, {7, 10, 0, 0}, {5, 0, 4, 160}, {4, 0, 0, 160}, {8, 5, 2, 0},
               {0, 10, 4, 175}};
  for (const TCase& c : cases) {
    p.fillType = c.fill;
    int steps = 0;
    const TGreyImage b = MakeSilhouette(nullptr, p, steps);
    EXPECT_EQ(b.At(c.x, c.y), c.alpha) << int(c.fill);
  }
  // Opaque alphas with a margin: the ring has the margin alpha.
  TShadowParams ring;
  ring.right = ring.bottom = 10;
  ring.marginX = ring.marginY = 2;
  ring.marginAlpha = 100;
  int steps = 0;
  const TGreyImage b = MakeSilhouette(nullptr, ring, steps);
  // Margins of 2 on each side widen the 10-pixel box to 10 + 2 * 2 = 14.
  EXPECT_EQ(b.width, 14);
  EXPECT_EQ(b.At(0, 0), 100);
  EXPECT_EQ(b.At(7, 7), 255);
}

TEST(Shadows, TheBlurSpreadsASquareSymmetricallyAndKeepsItsMass) {
  TGreyImage square(20, 20);
  for (int y = 5; y < 15; ++y)
    for (int x = 5; x < 15; ++x) square.Row(y)[x] = 255;
  // A blur of 4 gives a pad of ceil(2.5 * (4 + 1)) = ceil(12.5) = 13, by the same rule as the
  // capped case above.
  const TDropShadow drop(4, 0);
  const TGreyImage shadow = drop.Make(square);
  EXPECT_EQ(shadow.width, 20 + 2 * drop.Pad());
  EXPECT_EQ(drop.Pad(), 13);
  // The output is 20 + 2 * 13 = 46 pixels wide, so c = 23 and the square's centre lies between
  // pixels 22 and 23.
  const int c = shadow.width / 2;
  EXPECT_GT(shadow.At(c, c), 120);
  EXPECT_GT(shadow.At(c, c), shadow.At(c - 8, c));
  EXPECT_EQ(shadow.At(0, 0), 0);
  // c - 8 = 15 and c + 7 = 30 lie at the same distance from the centre at 22.5. That is why the
  // offsets differ by one.
  EXPECT_NEAR(shadow.At(c - 8, c), shadow.At(c + 7, c), 6);  // symmetric about the centre
  double mass = 0;
  for (uint8_t v : shadow.pixels) mass += v;
  // The square holds 10 * 10 = 100 full pixels, so the sum of levels over 255 should stay near 100
  // after the blur.
  EXPECT_NEAR(mass / 255, 100, 12);
  // Nothing to blur below two pixels.
  TGreyImage one(1, 5);
  TGreyImage out(3, 3);
  // A source one pixel wide is expected to make ResampleBSpline throw.
  EXPECT_THROW(ResampleBSpline(one, out, 1), std::runtime_error);
}

TEST(Contours, PresetsAndStoredCurvesMakeTables) {
  const TCurvesData linear = TCurvesData::Preset(0);
  // Preset 0 must map each input to within 1 of itself.
  for (int i = 0; i < 256; ++i) EXPECT_NEAR(linear.Table()[size_t(i)], i, 1);
  const TCurvesData cone = TCurvesData::Preset(1);
  EXPECT_EQ(cone.Name(), "Cone");
  EXPECT_EQ(cone.Table()[0], 0);
  EXPECT_EQ(cone.Table()[128], 255);
  EXPECT_EQ(cone.Table()[255], 0);
  // Outside the presets, and broken curves, give the identity.
  EXPECT_EQ(TCurvesData::Preset(12).Table()[77], 77);
  const TCurvePointByte tooFew[] = {{3, 4}};
  EXPECT_EQ(TCurvesData(tooFew).Table()[10], 10);
  const TCurvePointByte outside[] = {{0, 0}, {300, 5}};
  EXPECT_EQ(TCurvesData(outside).Table()[10], 10);
  // The 4096 table ends at the curve's last value.
  const auto table = TCurvesData::Preset(0).Table4096();
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[4095], 255);
  EXPECT_NEAR(table[2048], 128, 1);
  // Stored form: name length, name, count, points.
  const uint8_t stored[] = {4, 0, 0, 0, 'T', 'e', 's', 't', 0, 2, 0, 0, 0, 255, 0, 255, 0, 0};
  // The expected result is the name "Test" and a curve falling from 255 at 0 to 0 at 255.
  const TCurvesData read = TCurvesData::Read(stored);
  EXPECT_EQ(read.Name(), "Test");
  EXPECT_EQ(read.Table()[0], 255);
  EXPECT_EQ(read.Table()[255], 0);
  const uint8_t truncated[] = {200, 0, 0, 0, 'x'};
  // The name length 200 runs past the five bytes given, so reading falls back to the identity
  // table.
  EXPECT_EQ(TCurvesData::Read(truncated).Table()[9], 9);
}

}  // namespace
}  // namespace zol

// The colour grade an object is drawn with: colour management alone, and
// the key frames' filters through the reader the colour-filter module
// installs; and a managed picture graded on the real (headless) GL device.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "foundation/ini_value.h"
#include "image/builtin_profiles.h"
#include "image/color_management.h"
#include "model/kinds/color_grades.h"
#include "object_test_support.h"
#include "package/colour_selection.h"
#include "picture_test_support.h"
#include "render/color.h"
#include "render/gl/gl_engine.h"
#include "render/headless_draw_device.h"
#include "render/image_texture.h"
#include "render/screen_3d.h"
#include "render/screen_shader.h"
#include "render/surface_3d.h"

namespace zol {
namespace {

using test::Obj;
using test::TNodeRig;

// A filter that does nothing; only its identity matters here.
class TMarkFilter : public TLookupTableFilter {
 public:
  // The body is empty; lookups are compared only by which filter object they hold.
  void ApplyToTable(TPixelImage&) override {}
};

// Each item line passed in must end with a newline, because "end" is appended straight after; for
// example, KeyAt(0, "grps=1\n").
std::string KeyAt(int time, std::string_view items = "") {
  return "object :KeyPoint\nTime=" + std::to_string(time) + "\n" + std::string(items) + "end\n";
}

// Reads a key frame's "TestGrade" (grading class) and "TestKey" items.
class TGradeReaderScope {
 public:
  // The reader stays installed for the scope's lifetime, and the destructor puts back the one it
  // replaced.
  TGradeReaderScope() {
    previous_ = SetKeyFrameGradeReader([this](const TZolKeyFrame& key) {
      TKeyFrameGrade grade;
      // A missing or unreadable item reads as 0, so a key frame without TestGrade has no grading
      // class.
      grade.gradingClass = AsInt(key.Source()->Find("TestGrade"), 0);
      grade.key = uint64_t(AsInt(key.Source()->Find("TestKey"), 0));
      // Only a positive grading class gets a filter. It is cached per (key-frame index, TestKey),
      // so an unchanged key frame always gets the same object, while a new TestKey gets a new one,
      // which the reuse test relies on.
      if (grade.gradingClass > 0) {
        TRef<TLookupTableFilter>& filter = filters[{key.Index(), grade.key}];
        if (!filter) filter = MakeRef<TMarkFilter>();
        grade.filters = filter;
      }
      return grade;
    });
  }
  ~TGradeReaderScope() { SetKeyFrameGradeReader(std::move(previous_)); }
  // The filters handed out so far; tests compare lookup1's filters with entry {0, 0}.
  std::map<std::pair<int, uint64_t>, TRef<TLookupTableFilter>> filters;

 private:
  TKeyFrameGradeReader previous_;
};

TEST(ColorGrades, ColourManagementAlone) {
  // Passed as the colour-management cube; its pixels are never set, because only its identity is
  // compared.
  auto cms = MakeRef<TPixelImage>(32, 1024, TPixelFormat::kARGB32);
  struct TCase {
    std::string object;
    bool withCube;
    TColorGradeMode want;
  };
  // With no grade reader installed, key frames alone never turn grading on; only a cube does, and
  // then the mode is Cube.
  const TCase cases[] = {
      {Obj("Image", "A"), false, TColorGradeMode::None},
      {Obj("Image", "A"), true, TColorGradeMode::Cube},  // no key frames: the colours are still managed
      {Obj("Image", "A", "", KeyAt(0) + KeyAt(1000)), false, TColorGradeMode::None},
      {Obj("Image", "A", "", KeyAt(0) + KeyAt(1000)), true, TColorGradeMode::Cube},
      {Obj("Image", "A", "", KeyAt(0, "grps=1\n")), true, TColorGradeMode::Cube},  // no Color track
  };
  for (const TCase& c : cases) {
    TNodeRig rig(c.object);
    // 250 lies a quarter of the way between the key times 0 and 1000.
    rig.node->Evaluate(250, false);
    TColorGrades grades;
    TImageDrawParams params;
    grades.Fill(*rig.node, c.withCube ? cms : nullptr, params);
    EXPECT_EQ(params.gradeMode, c.want) << c.object;
    if (c.want == TColorGradeMode::None) {
      EXPECT_FALSE(params.lookup1);
      continue;
    }
    // With colour management alone, both lookups must exist, and lookup1 carries the cube as its
    // source with no filters.
    ASSERT_TRUE(params.lookup1 && params.lookup2);
    EXPECT_EQ(params.lookup1->Source().get(), cms.get());
    EXPECT_FALSE(params.lookup1->Filters());
    EXPECT_EQ(params.lookup1->Mode(), TColorGradeMode::Cube);
  }
}

TEST(ColorGrades, KeyFrameFiltersBetweenTwoKeyFrames) {
  TGradeReaderScope reader;
  auto cms = MakeRef<TPixelImage>(32, 1024, TPixelFormat::kARGB32);
  struct TCase {
    std::string first, second;
    bool withCube;
    TColorGradeMode want;
  };
  // The mode is Ramp when both keys have class 2, or when the second key has none. Class 2 against
  // class 3 forces Cube, and so does a cube; no grades at all gives None.
  const TCase cases[] = {
      {"TestGrade=2\n", "TestGrade=2\n", false, TColorGradeMode::Ramp},
      {"TestGrade=2\n", "", false, TColorGradeMode::Ramp},
      {"TestGrade=2\n", "TestGrade=3\n", false, TColorGradeMode::Cube},  // one mixes channels
      {"TestGrade=2\n", "TestGrade=2\n", true, TColorGradeMode::Cube},   // the colours are managed
      {"", "", false, TColorGradeMode::None},
  };
  for (const TCase& c : cases) {
    TNodeRig rig(Obj("Image", "A", "", KeyAt(0, c.first) + KeyAt(1000, c.second)));
    rig.node->Evaluate(250, false);
    TColorGrades grades;
    TImageDrawParams params;
    grades.Fill(*rig.node, c.withCube ? cms : nullptr, params);
    EXPECT_EQ(params.gradeMode, c.want) << c.first << c.second;
    if (c.want == TColorGradeMode::None) continue;
    // The weight is 250 / 1000 = 0.25 at the evaluated time.
    EXPECT_FLOAT_EQ(params.gradeWeight, 0.25f);
    ASSERT_TRUE(params.lookup1 && params.lookup2);
    EXPECT_NE(params.lookup1, params.lookup2);
    EXPECT_EQ(params.lookup1->Mode(), c.want);
    // Key frame 0 has no TestKey, so it reads as 0 and its filter is the cached entry {0, 0}.
    EXPECT_EQ(params.lookup1->Filters().get(), (reader.filters[{0, 0}].get()));
    // The source is the cube only in the case where one was passed; otherwise it is null.
    EXPECT_EQ(params.lookup1->Source().get(), c.withCube ? cms.get() : nullptr);
  }
}

TEST(ColorGrades, LookupsAreKeptUntilTheirFiltersChange) {
  TGradeReaderScope reader;
  TNodeRig rig(Obj("Image", "A", "", KeyAt(0, "TestGrade=2\n") + KeyAt(1000, "TestGrade=2\n")));
  // One TColorGrades object is reused across Fill calls, so any caching of lookups between them
  // can be seen.
  TColorGrades grades;
  TImageDrawParams first, again, changed;
  rig.node->Evaluate(100, false);
  grades.Fill(*rig.node, nullptr, first);
  rig.node->Evaluate(900, false);
  grades.Fill(*rig.node, nullptr, again);
  EXPECT_EQ(first.lookup1, again.lookup1);
  EXPECT_EQ(first.lookup2, again.lookup2);
  // At 900 the weight is 900 / 1000 = 0.9, while the lookups themselves stay the same.
  EXPECT_FLOAT_EQ(again.gradeWeight, 0.9f);

  // Setting TestKey to 7 on key frame 1 makes the reader hand out a new filter for {1, 7}. Only
  // lookup2 is rebuilt; the node is not evaluated again.
  rig.KeyFrame(1).Source()->FindOrCreate("TestKey")->SetValue("7");
  grades.Fill(*rig.node, nullptr, changed);
  EXPECT_EQ(changed.lookup1, first.lookup1);
  EXPECT_NE(changed.lookup2, first.lookup2) << "a changed chain is baked again";
}

// The display is Adobe RGB, so every untagged (sRGB) picture is graded
// through the cube colour management makes for it.
class TAdobeDisplayScope {
 public:
  // Turns on conversion to the built-in AdobeRGB profile for the whole process. The destructor
  // resets the selection to a default-constructed one, and copying is deleted so the reset runs
  // only once.
  TAdobeDisplayScope() {
    TColourSelection selection;
    selection.conversionActive = true;
    selection.profile = TColourSelection::Profile::BuiltIn;
    selection.name = "AdobeRGB";
    SetColourSelection(selection);
  }
  ~TAdobeDisplayScope() { SetColourSelection({}); }
  TAdobeDisplayScope(const TAdobeDisplayScope&) = delete;
  TAdobeDisplayScope& operator=(const TAdobeDisplayScope&) = delete;
};

// The drawer's "color_grading" rule: the picture times the vertex colour,
// through lookup 1 (stage 1) and lookup 2 (stage 2) weighted by c0.x, each
// cube sampled at x * 31 / 32 + 1 / 64.
constexpr std::string_view kGradingShader = R"(
uniform sampler2D s0;
uniform sampler3D s1;
uniform sampler3D s2;
out vec4 o;
vec3 Lut(sampler3D lut, vec3 x) { return texture(lut, x * (31.0 / 32.0) + 1.0 / 64.0).rgb; }
void main() {
  vec4 p = texture(s0, v_tex0) * v_diffuse;
  o = vec4(c[0].x * Lut(s2, p.rgb) + (1.0 - c[0].x) * Lut(s1, p.rgb), p.a);
}
)";

TEST(ColorGrades, ManagedPictureGradedOnTheDeviceKeepsItsColours) {
  test::TPictureKindsScope kinds;
  TAdobeDisplayScope display;
  // Four stripes of 8 x 8: red, green, blue and a grey.
  const uint32_t stripes[4] = {PackColor(255, 0, 0, 255), PackColor(0, 255, 0, 255),
                               PackColor(0, 0, 255, 255), PackColor(128, 128, 128, 255)};
  // Four vertical stripes, each 8 pixels wide; x / 8 picks the stripe, so x = 20 falls in the blue
  // one.
  TPixelImage picture(32, 8, TPixelFormat::kRGB32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 32; ++x) picture.SetPixel(x, y, stripes[x / 8]);
  // The picture goes through PNG and the picture rig, so it is decoded and colour-managed the same
  // way as a file in a package.
  std::optional<std::string> png = EncodePng(picture);
  ASSERT_TRUE(png);
  test::TPictureRig rig({{"stripes.png", *png}});
  rig.Read(Obj("Image", "A", "ImageName=stripes.png\n"));
  rig.At(0);
  TZolImage& image = rig.Get("A");
  ASSERT_TRUE(image.Bitmap());
  TRef<TPixelImage> cms(image.GetColorLut());
  ASSERT_TRUE(cms) << "an sRGB picture on an Adobe RGB display is managed";
  const TImageDrawParams params = image.GetDrawParams();
  ASSERT_EQ(params.gradeMode, TColorGradeMode::Cube);
  ASSERT_TRUE(params.lookup1 && params.lookup2);

  // The drawer's part, on the real device: the picture as decoded, graded
  // through the lookups on the GPU.
  InstallGLEngine();
  // The back buffer is the picture's size, one pixel per picture pixel, so the readback
  // coordinates match the stripes.
  auto device = MakeRef<THeadlessDrawDevice>(32, 8);
  auto screen = MakeRef<T3DScreen>();
  screen->Bind(device.get());
  ASSERT_TRUE(screen->Renderer()) << "no GL context could be made";
  auto texture = MakeRef<TImageTexture>(*screen, image.Bitmap()->GetBitmap(0));
  // Point filtering makes each sample one stripe's exact colour rather than a blend across stripe
  // edges.
  texture->SetPointFilter(true);
  auto shader = MakeRef<TShader>(*screen, std::string(4, '\0') + std::string(kGradingShader), false);
  ASSERT_TRUE(screen->BeginScene());
  ASSERT_TRUE(shader->DeviceShader());
  T3DRenderer& renderer = *screen->Renderer();
  TRef<TBaseTexture> lut1 = params.lookup1->DeviceTexture(*screen);
  TRef<TBaseTexture> lut2 = params.lookup2->DeviceTexture(*screen);
  ASSERT_TRUE(lut1 && lut2);
  screen->ClearAll(kOpaqueBlack, false);
  ASSERT_TRUE(renderer.SetShader(shader->DeviceShader()));
  // Units 1 and 2 are the shader's s1 and s2; unit 0 (s0) gets the picture through the texture
  // list passed to DrawTexturedQuad.
  ASSERT_TRUE(renderer.SetTexture(1, lut1.get()));
  ASSERT_TRUE(renderer.SetTexture(2, lut2.get()));
  const float weight[4] = {params.gradeWeight, 0, 0, 0};
  // The weight goes into c[0].x, which blends stage 1 against stage 2 in the shader.
  ASSERT_TRUE(renderer.SetShaderConstants(0, weight, 1, false));
  // White vertex colours make v_diffuse leave the picture's colours unchanged.
  const uint32_t white[4] = {kOpaqueWhite, kOpaqueWhite, kOpaqueWhite, kOpaqueWhite};
  TCustomTexture* list[] = {texture.get()};
  const TRectF uv{0, 0, 32, 8};
  screen->DrawTexturedQuad(list, white, &uv, {32, 0, 0}, {0, 8, 0}, {0, 0}, {0, 0, 0}, 1);
  screen->Flush();
  // The shader and both lookups are unbound before the scene ends, so nothing stays bound on the
  // shared renderer.
  renderer.SetShader(nullptr);
  renderer.SetTexture(1, nullptr);
  renderer.SetTexture(2, nullptr);
  ASSERT_TRUE(screen->EndScene(false));
  auto shown = MakeRef<TPixelImage>(32, 8, TPixelFormat::kARGB32);
  ASSERT_TRUE(screen->Renderer()->GetBackBuffer()->ReadInto(*shown));

  // Each stripe shows what colour management makes of its colour on the CPU.
  const std::optional<TColorTransform> transform = TColorManagement::Process().TransformFor(nullptr, nullptr);
  ASSERT_TRUE(transform);
  for (int s = 0; s < 4; ++s) {
    // Samples the middle of each stripe (x = s × 8 + 4, y = 4), away from the stripe edges, and
    // compares the three low bytes within 3; alpha is not compared.
    const uint32_t want = transform->ApplyToColor(stripes[s]), got = shown->GetPixel(s * 8 + 4, 4);
    for (int shift : {0, 8, 16})
      EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), 3)
          << "stripe " << s << ": got " << std::hex << got << ", want " << want;
  }
  // Red stays red (a cube read with red and blue swapped would show blue).
  const uint32_t red = shown->GetPixel(4, 4);
  EXPECT_GE(ColorR(red), 200);
  EXPECT_LE(ColorG(red), 16);
  EXPECT_LE(ColorB(red), 16);
  // x = 20 is the middle of the blue stripe, which must stay blue, mirroring the red check.
  const uint32_t blue = shown->GetPixel(20, 4);
  EXPECT_LE(ColorR(blue), 16);
  EXPECT_GE(ColorB(blue), 200);
}

}  // namespace
}  // namespace zol

// Text objects: painting through "Text: " pictures at the size they are
// shown, state colours, hit tests on the glyphs, macros, rasterised texts
// and the comment flag.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "image/picture.h"
#include "model/kinds/text_macro_hook.h"
#include "picture_test_support.h"
#include "text/text_picture_name.h"

namespace zol {
namespace {

using test::Key;
using test::Obj;
using test::PngOf;
using test::TPictureRig;
using test::TRecordingDrawer;

// Each test owns a kinds_ scope that lives as long as the test body.
class ZolText : public ::testing::Test {
 protected:
  test::TPictureKindsScope kinds_;
};

// Computed in double, so the axis lengths compared below keep their precision.
double Length(TPoint3F v) {
  return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
}

TEST_F(ZolText, PaintedAtTheLargestSizeItIsShown) {
  TPictureRig rig({});
  rig.Read(Obj("Text", "T", "Text=Hello\n",
               Key("Time=0\nScaleX=50\nScaleY=50\n") + Key("Time=1000\nScaleX=40\nScaleY=80\n") +
                   Obj("Box", "Ignored")));
  rig.At(0);
  TZolText& text = rig.Get<TZolText>("T");
  EXPECT_EQ(text.ChildCount(), 0) << "a text has no child objects";
  EXPECT_EQ(text.ShownLines(), std::vector<std::string>{"Hello"});
  ASSERT_TRUE(text.Picture());
  auto* painted = dynamic_cast<TTextPicture*>(PictureStore(*text.Picture()));
  ASSERT_TRUE(painted);
  EXPECT_TRUE(painted->Name().starts_with(kTextPicturePrefix)) << painted->Name();
  ASSERT_TRUE(text.Rendered());
  const TRectF box = text.Rendered()->textRect;
  EXPECT_EQ(text.ContentSize(), (TSizeF{box.Width(), box.Height()}));
  EXPECT_DOUBLE_EQ(text.LineHeight(), text.Rendered()->lineHeight);

  // The largest key-frame scale (80 %) of the 800 pixels the slide is shown at.
  const TSizeF natural = text.NaturalSize();
  ASSERT_GT(natural.height, 0);
  EXPECT_NEAR(rig.slide->LargestDisplayedSize().height, 800, 0.01);
  // The largest key-frame scale is 80 % of the 800-pixel slide height, 640 pixels; dividing by the
  // natural height gives the paint scale.
  EXPECT_NEAR(text.RasterScale(), 80 * 800 / 100.0 / natural.height, 1e-9);
  EXPECT_NEAR(box.Height(), natural.height * text.RasterScale(), 2);

  // Whatever it is painted at, a text is a share of its parent's height.
  EXPECT_NEAR(Length(text.Frame().yAxis) * text.ContentSize().height, 400, 0.01);
  rig.At(1000);
  // At 1000 ms ScaleY is 80 %, so 640; ScaleX is 40 %, half of ScaleY, which gives the 0.5 axis
  // ratio.
  EXPECT_NEAR(Length(text.Frame().yAxis) * text.ContentSize().height, 640, 0.01);
  EXPECT_NEAR(Length(text.Frame().xAxis) / Length(text.Frame().yAxis), 0.5, 1e-6);
}

TEST_F(ZolText, PaintedOnceAndAgainOnlyForAnotherSize) {
  TPictureRig rig({});
  int painted = 0;
  // Counts every call to the text picture generator while still painting through the normal one.
  rig.host->SetPictureGenerator(TGeneratedPicture::Text,
                                [&painted](TZolSlideHost& host, std::string_view rest) {
                                  ++painted;
                                  return GenerateTextPicture(host, rest);
                                });
  const std::string small = Obj("Text", "T", "Text=Hi\\n\\n\\nthere\n", Key("ScaleX=20\nScaleY=20\n"));
  const std::string large = Obj("Text", "T", "Text=Hi\\n\\n\\nthere\n", Key("ScaleX=60\nScaleY=60\n"));
  rig.Read(small);
  rig.At(0);
  EXPECT_EQ(painted, 1) << "measured while the slide sizes its objects, painted after";
  TZolText& text = rig.Get<TZolText>("T");
  const double scale = text.RasterScale();
  rig.At(500);
  rig.Read(small);
  rig.At(600);
  EXPECT_EQ(painted, 1) << "the same size needs no new paint";
  rig.Read(large);
  rig.At(700);
  EXPECT_EQ(painted, 2);
  // Scale 60 is three times scale 20, so the paint scale triples and a second picture is painted.
  EXPECT_NEAR(text.RasterScale(), 3 * scale, 1e-9);
}

TEST_F(ZolText, DrawnWithItsBoxOnTheObjectRectangle) {
  TPictureRig rig({});
  // 16711680 is 0xFF0000, which reaches the drawer as the tint.
  rig.Read(Obj("Text", "T", "Text=Hello\\nWorld\nTextColor=16711680\nAntialiased=1\n"));
  rig.At(0);
  TZolText& text = rig.Get<TZolText>("T");
  EXPECT_EQ(text.ShownLines(), (std::vector<std::string>{"Hello", "World"}));
  EXPECT_TRUE(text.Shadow().enabled) << "texts cast shadows unless told otherwise";
  auto drawer = MakeRef<TRecordingDrawer>();
  drawer->DrawItem(*rig.slide);
  ASSERT_EQ(drawer->images.size(), 1u);
  const test::TImageCall& call = drawer->images[0];
  EXPECT_TRUE(call.params.Whole()) << "the whole picture, overhangs included";
  EXPECT_FALSE(call.params.featherEdges) << "text edges are never smoothed";
  EXPECT_EQ(call.params.tintColor, 0xFF0000u);
  EXPECT_EQ(call.params.level, 0);
  const TRectF box = text.Rendered()->textRect;
  const TPointF origin = text.RectOrigin();
  // The picture is placed so that the top-left of its text box, not of the whole picture, lands on
  // the object's rectangle origin.
  test::ExpectNear3(call.TopLeft() + call.xAxis * box.left + call.yAxis * box.top,
                    text.Frame().Apply(origin.x, origin.y));
}

TEST_F(ZolText, EachStateHasItsColour) {
  TPictureRig rig({});
  rig.Read(Obj("Text", "T", "Text=Go\nTextColor=255\nTextColorHover=65280\nTextColorClick=255\n"));
  rig.At(0);
  TZolText& text = rig.Get<TZolText>("T");
  TPackedImage* normal = text.Picture();
  ASSERT_TRUE(normal);
  struct TStep {
    int state;
    uint32_t tint;
    bool samePicture;
  };
  // Hover (1) has its own green and so a new picture. Click (2) has the same blue as the normal
  // colour and keeps the normal picture. State 7 also draws blue with the normal picture.
  for (const TStep& step : {TStep{1, 0x00FF00, false}, TStep{2, 0x0000FF, true}, TStep{7, 0x0000FF, true}}) {
    text.SetTextState(step.state);
    EXPECT_EQ(text.GetDrawParams().tintColor, step.tint) << step.state;
    ASSERT_TRUE(text.Picture()) << step.state;
    EXPECT_EQ(text.Picture() == normal, step.samePicture) << step.state;
    // The display colour is the state's tint with full alpha added.
    EXPECT_EQ(text.DisplayTextColor(step.state), 0xFF000000u | step.tint);
  }
}

TEST_F(ZolText, HitOnlyOnItsGlyphRuns) {
  TPictureRig rig({});
  rig.Read(Obj("Text", "T", "Text=I\\nWWWWWWWW\n"));
  rig.At(0);
  TZolText& text = rig.Get<TZolText>("T");
  ASSERT_TRUE(text.Rendered());
  const TRenderedText& rendered = *text.Rendered();
  ASSERT_GE(rendered.runRects.size(), 2u);
  const TRectF box = rendered.textRect, narrow = rendered.runRects[0];
  // "I" is much narrower than the eight Ws, so its run starts well inside the text box.
  ASSERT_GT(narrow.left - box.left, 4) << "the short line is centred";
  const TPointF origin = text.RectOrigin();
  auto screen = [&](float x, float y) {
    const TPoint3F p = text.Frame().Apply(origin.x + x - box.left, origin.y + y - box.top);
    return TPointF{p.x, p.y};
  };
  // The middle of the first line's run, in the box's coordinates.
  const float row = (narrow.top + narrow.bottom) / 2;
  EXPECT_EQ(rig.slide->HitTest(screen((narrow.left + narrow.right) / 2, row), {}).object, &text);
  // A point inside the text box but left of the narrow run hits nothing.
  EXPECT_EQ(rig.slide->HitTest(screen(box.left + 2, row), {}).object, nullptr)
      << "inside the rectangle, beside the short line";
  EXPECT_EQ(rig.slide->HitTest(screen(box.left + 2, rendered.runRects[1].top + 2), {}).object, &text);
}

TEST_F(ZolText, MacrosAreExpandedBeforePainting) {
  int round = 0;
  std::vector<TZolText*> asked;
  // The expander is global, so the test installs one that replaces the first "<%N%>" with the
  // current round and records which text asked; the previous one is restored after the block.
  TTextMacroExpander previous = SetTextMacroExpander([&](TZolText& text, std::string_view line) {
    asked.push_back(&text);
    std::string out(line);
    if (const size_t at = out.find("<%N%>"); at != std::string::npos)
      out.replace(at, 5, std::to_string(round));
    return out;
  });
  {
    TPictureRig rig({});
    rig.Read(Obj("Text", "T", "Text=Slide <%N%>\n"));
    rig.At(0);
    TZolText& text = rig.Get<TZolText>("T");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), &text);
    const std::string first = PictureStore(*text.Picture())->Name();
    round = 12345;
    rig.At(10);
    EXPECT_EQ(PictureStore(*text.Picture())->Name(), first) << "kept until asked to paint again";
    // Only an explicit request paints the text again, and then the new round number changes the
    // picture name.
    text.RenderAgain();
    rig.At(20);
    ASSERT_TRUE(text.Picture());
    EXPECT_NE(PictureStore(*text.Picture())->Name(), first);
    EXPECT_GT(text.NaturalSize().width, 0);
  }
  SetTextMacroExpander(std::move(previous));
}

TEST_F(ZolText, RasterisedTextsShowTheirStoredPicture) {
  TPictureRig rig({{"raster.png", PngOf(200, 100)}});
  rig.Read(Obj("Text", "T", "Text=One\\nTwo\nRasterize=1\nImageName=raster.png\nLineSpacing=100\n"));
  rig.At(0);
  TZolText& text = rig.Get<TZolText>("T");
  ASSERT_TRUE(text.Picture());
  EXPECT_FALSE(text.Rendered());
  EXPECT_EQ(text.ContentSize(), (TSizeF{200, 100}));
  // 100 / 2.5 = 40: two lines plus the half line of spacing between them share the 100-pixel
  // picture height.
  EXPECT_DOUBLE_EQ(text.LineHeight(), 40) << "two lines and half a line between them";
  // The 200 × 100 picture fits the 1000 × 800 slide at min(1000 / 200, 800 / 100) = 5.
  EXPECT_DOUBLE_EQ(text.ScaleFactorX(), 5) << "fitted like a picture";
}

TEST_F(ZolText, OnlyOneCommentPerSlide) {
  TPictureRig rig({});
  rig.Read(Obj("Text", "A", "Text=a\nIsComment=1\n") + Obj("Text", "B", "Text=b\nIsComment=1\n") +
           Obj("Text", "C", "Text=c\n"));
  // With two comment texts, only the last one read keeps the flag.
  EXPECT_FALSE(rig.Get<TZolText>("A").IsComment());
  EXPECT_TRUE(rig.Get<TZolText>("B").IsComment());
  EXPECT_FALSE(rig.Get<TZolText>("C").IsComment());
  // Reading again re-evaluates the flag, so A becomes the comment once B no longer is one.
  rig.Read(Obj("Text", "A", "Text=a\nIsComment=1\n") + Obj("Text", "B", "Text=b\n") +
           Obj("Text", "C", "Text=c\n"));
  EXPECT_TRUE(rig.Get<TZolText>("A").IsComment());
  EXPECT_FALSE(rig.Get<TZolText>("B").IsComment());
}

TEST_F(ZolText, EmptyTextIsOneSpace) {
  TPictureRig rig({});
  // Only escaped newlines, no Text item, and an unknown escape all end up as a single space, which
  // still gets a picture and a non-zero height.
  rig.Read(Obj("Text", "T", "Text=\\n\\n\n") + Obj("Text", "U") +
           Obj("Text", "Broken", "Text=bad\\qescape\n"));
  rig.At(0);
  for (const char* name : {"T", "U", "Broken"}) {
    TZolText& text = rig.Get<TZolText>(name);
    EXPECT_EQ(text.ShownLines(), std::vector<std::string>{" "}) << name;
    EXPECT_TRUE(text.Picture()) << name;
    EXPECT_GT(text.ContentSize().height, 0) << name;
  }
}

}  // namespace
}  // namespace zol

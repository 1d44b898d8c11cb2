// Boxes, frames and splitters: their parameters, the fill each mode is drawn
// with, when they are not drawn, and the record and placement DrawBox gets.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/kinds/box_shadow_painter.h"
#include "model/kinds/zol_box.h"
#include "object_test_support.h"
#include "slide_test_support.h"

namespace zol {
namespace {

using test::Key;
using test::Obj;
using test::TSceneRecorder;
using test::TSlideRig;

// Draws the slide of RIG at time 0 and returns what the drawer got.
TRef<TSceneRecorder> DrawAtZero(TSlideRig& rig) {
  // The frame is evaluated at time 0 before drawing, and each call makes a fresh recorder, so its
  // lists and order string hold only this slide's calls.
  rig.At(0);
  auto drawer = MakeRef<TSceneRecorder>();
  drawer->DrawItem(*rig.slide);
  return drawer;
}

// Each case adds items to a 200 x 100 box whose Color1 16711680 is 0xFF0000 and whose Color2 255
// is 0x0000FF. With the default alpha of 255, red becomes 0xFFFF0000. A solid fill repeats colour
// 1 in color2, and mode names match in any letter case.
TEST(ZolBox, FillModesGiveTheDrawersFill) {
  struct TCase {
    std::string items;
    TBoxFillMode mode;
    TBoxFill fill;
    uint32_t color1;
    uint32_t color2;
  };
  // Colour 1 red, colour 2 blue, unless a case says otherwise.
  const TCase cases[] = {
      {"", TBoxFillMode::Solid, TBoxFill::Solid, 0xFFFF0000, 0xFFFF0000},
      {"FillMode=Solid\n", TBoxFillMode::Solid, TBoxFill::Solid, 0xFFFF0000, 0xFFFF0000},
      {"FillMode=HGradient\n", TBoxFillMode::HGradient, TBoxFill::LeftToRight, 0xFFFF0000, 0xFF0000FF},
      {"FillMode=VGradient\n", TBoxFillMode::VGradient, TBoxFill::TopToBottom, 0xFFFF0000, 0xFF0000FF},
      {"FillMode=TLBRGradient\n", TBoxFillMode::TLBRGradient, TBoxFill::DiagonalFromTopLeft, 0xFFFF0000,
       0xFF0000FF},
      {"FillMode=TRBLGradient\n", TBoxFillMode::TRBLGradient, TBoxFill::DiagonalFromTopRight, 0xFFFF0000,
       0xFF0000FF},
      {"FillMode=vgradient\n", TBoxFillMode::VGradient, TBoxFill::TopToBottom, 0xFFFF0000, 0xFF0000FF},
      // Unknown modes are solid.
      {"FillMode=Rainbow\n", TBoxFillMode::Solid, TBoxFill::Solid, 0xFFFF0000, 0xFFFF0000},
      {"FillMode=HGradientX\n", TBoxFillMode::Solid, TBoxFill::Solid, 0xFFFF0000, 0xFFFF0000},
      {"FillMode=4\n", TBoxFillMode::Solid, TBoxFill::Solid, 0xFFFF0000, 0xFFFF0000},
      {"FillMode=HGradient\nAlpha1=128\nAlpha2=16\n", TBoxFillMode::HGradient, TBoxFill::LeftToRight,
       0x80FF0000, 0x100000FF},
      {"Alpha1=128\nAlpha2=16\n", TBoxFillMode::Solid, TBoxFill::Solid, 0x80FF0000, 0x80FF0000},
      {"FillMode=HGradient\nAlpha1=300\nAlpha2=-4\n", TBoxFillMode::HGradient, TBoxFill::LeftToRight,
       0xFFFF0000, 0x000000FF},
  };
  // Alphas out of range are clamped. Alpha1 300 gives a top byte of 0xFF and Alpha2 -4 gives 0x00,
  // while 128 becomes 0x80. A solid box takes its alpha from Alpha1 alone.
  for (const TCase& c : cases) {
    TSlideRig rig(Obj("Box", "B", "Size=200,100\nColor1=16711680\nColor2=255\n" + c.items));
    auto& box = dynamic_cast<TZolBox&>(rig.Object("B"));
    EXPECT_EQ(box.FillMode(), c.mode) << c.items;
    const TRef<TSceneRecorder> drawer = DrawAtZero(rig);
    // An ASSERT failure returns from the whole test, so boxes[0] is never read from an empty list.
    ASSERT_EQ(drawer->boxes.size(), 1u) << c.items;
    const TBoxParams& params = drawer->boxes[0].params;
    EXPECT_EQ(params.fill, c.fill) << c.items;
    EXPECT_EQ(params.color1, c.color1) << c.items;
    EXPECT_EQ(params.color2, c.color2) << c.items;
  }
}

// The drawer's TBoxFill values are numeric codes: solid is 8, horizontal 6, vertical 5 and the two
// diagonals 0 and 1. The loop also checks that each mode's name converts back to the same mode.
TEST(ZolBox, FillCodesAreTheDrawersCornerCodes) {
  struct TCase {
    TBoxFillMode mode;
    std::string_view name;
    int code;
  };
  const TCase cases[] = {
      {TBoxFillMode::Solid, "Solid", 8},
      {TBoxFillMode::HGradient, "HGradient", 6},
      {TBoxFillMode::VGradient, "VGradient", 5},
      {TBoxFillMode::TLBRGradient, "TLBRGradient", 0},
      {TBoxFillMode::TRBLGradient, "TRBLGradient", 1},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(int(BoxFillOf(c.mode)), c.code) << c.name;
    EXPECT_EQ(BoxFillModeName(c.mode), c.name);
    EXPECT_EQ(BoxFillModeFromName(c.name), c.mode);
  }
}

// A Splitter is still a TZolBox but never reaches DrawBox. With a gradient, Alpha1 0 still draws
// because colour 2 shows. A solid box with Alpha1 0 is skipped, and Alpha2 0 alone changes nothing
// for it.
TEST(ZolBox, WhenABoxIsNotDrawn) {
  struct TCase {
    std::string type;
    std::string items;
    bool drawn;
  };
  const TCase cases[] = {
      {"Box", "", true},
      {"Frame", "", true},
      {"Splitter", "", false},  // never drawn
      {"Box", "Opacity=0.001\n", false},
      {"Box", "Opacity=0.002\n", true},
      {"Box", "Opacity=0\n", false},
      {"Box", "Alpha1=0\n", false},
      {"Box", "Alpha1=0\nFillMode=HGradient\n", true},  // colour 2 still shows
      {"Box", "Alpha1=0\nAlpha2=0\nFillMode=HGradient\n", false},
      {"Box", "Alpha2=0\n", true},  // a solid box shows colour 1 only
  };
  for (const TCase& c : cases) {
    std::string items = "Size=200,100\n" + c.items;
    std::string keys;
    // Opacity is moved out of the items into a key frame through Key. Everything from the word
    // Opacity to the end is taken, so each opacity case must keep that line last.
    if (size_t at = items.find("Opacity"); at != std::string::npos)
      keys = Key(items.substr(at)), items.erase(at);
    TSlideRig rig(Obj(c.type, "B", items, keys));
    // The type is checked before drawing, so a wrong object kind fails here rather than showing up
    // as a missing draw.
    ASSERT_TRUE(dynamic_cast<TZolBox*>(&rig.Object("B"))) << c.type;
    const TRef<TSceneRecorder> drawer = DrawAtZero(rig);
    EXPECT_EQ(drawer->boxes.size(), c.drawn ? 1u : 0u) << c.type << " " << c.items;
  }
}

// Color1 65280 is 0x00FF00, which with full alpha is the 0xFF00FF00 checked below. The key-frame
// opacity of 40 reaches the params unchanged, and Antialiased=1 becomes smooth edges on all sides.
TEST(ZolBox, DrawBoxGetsTheObjectFrameAndRecord) {
  TSlideRig rig(Obj("Box", "B", "Size=200,100\nAntialiased=1\nColor1=65280\n", Key("Opacity=40\n")));
  const TRef<TSceneRecorder> drawer = DrawAtZero(rig);
  ASSERT_EQ(drawer->boxes.size(), 1u);
  const test::TBoxCall& call = drawer->boxes[0];
  // 200 x 100 placed into the 1000 x 800 slide: five times larger, centred.
  test::ExpectNear3(call.TopLeft(), {0, 150, 0});
  // Both axes are 5 units long: 1000 / 200 across, which makes the 100-pixel height 500. That
  // leaves (800 - 500) / 2 = 150 above the box, the y of its top-left.
  test::ExpectNear3(call.xAxis, {5, 0, 0});
  test::ExpectNear3(call.yAxis, {0, 5, 0});
  EXPECT_EQ(call.params.width, 200);
  EXPECT_EQ(call.params.height, 100);
  EXPECT_FLOAT_EQ(call.params.opacity, 40);
  EXPECT_EQ(call.params.smoothEdges, TBoxEdges::All);
  EXPECT_EQ(call.params.color1, 0xFF00FF00u);
  EXPECT_EQ(drawer->order, "QB") << "the slide's background first";
}

// The two numbers of Size are read separately. A missing second number is 0, a negative width
// becomes 0, and an unreadable or oversized value gives 0. Alpha defaults to 255, colour 1 to 0
// and antialiasing to off.
TEST(ZolBox, SizeAndDefaults) {
  struct TCase {
    std::string items;
    TSizeF size;
  };
  const TCase cases[] = {
      {"Size=200,100\n", {200, 100}}, {"", {0, 0}}, {"Size=50\n", {50, 0}}, {"Size=-3,7\n", {0, 7}},
      {"Size=x,1e99\n", {0, 0}},
  };
  for (const TCase& c : cases) {
    TSlideRig rig(Obj("Box", "B", c.items));
    auto& box = dynamic_cast<TZolBox&>(rig.Object("B"));
    EXPECT_EQ(box.ContentSize(), c.size) << c.items;
    EXPECT_EQ(box.Alpha1(), 255);
    EXPECT_EQ(box.Alpha2(), 255);
    EXPECT_FALSE(box.Antialiased());
    EXPECT_EQ(box.Color1(), 0u);
  }
}

// The converter is installed before the object is read, so every conversion the box makes while
// computing display colours is counted. A colour hidden by a zero alpha keeps its raw value and is
// never passed to the converter.
TEST(ZolBox, OnlyColoursThatShowAreConvertedForTheDisplay) {
  struct TCase {
    std::string items;
    uint32_t display1;
    uint32_t display2;
    int conversions;
  };
  // The display swaps red and blue; colour 1 is 0x112233, colour 2 0x445566.
  const TCase cases[] = {
      {"FillMode=HGradient\n", 0x332211, 0x665544, 2},
      {"", 0x332211, 0x332211, 1},                                      // solid: colour 2 is colour 1's
      {"FillMode=HGradient\nColor2=1122867\n", 0x332211, 0x332211, 1},  // equal colours
      {"FillMode=HGradient\nAlpha1=0\n", 0x112233, 0x665544, 1},
      {"FillMode=HGradient\nAlpha1=0\nAlpha2=0\n", 0x112233, 0x445566, 0},
  };
  for (const TCase& c : cases) {
    int conversions = 0;
    TSlideRig rig("");
    rig.host->SetColorConverter([&conversions](uint32_t rgb) {
      ++conversions;
      // Swaps the low and high bytes and keeps the green byte, so 0x112233 becomes 0x332211.
      return (rgb & 0xFF00) | (rgb >> 16 & 0xFF) | (rgb & 0xFF) << 16;
    });
    rig.Read(Obj("Box", "B", "Size=10,10\nColor1=1122867\nColor2=4478310\n" + c.items));
    auto& box = dynamic_cast<TZolBox&>(rig.Object("B"));
    EXPECT_EQ(box.DisplayColor1(), c.display1) << c.items;
    EXPECT_EQ(box.DisplayColor2(), c.display2) << c.items;
    // A solid box, or two equal colours, converts only once, so the second display colour reuses
    // the first result instead of being converted again.
    EXPECT_EQ(conversions, c.conversions) << c.items;
  }
}

// Records the shadows it is asked to draw.
class TShadowRecorder : public TBoxShadowPainter {
 public:
  std::vector<TShadowDraw> draws;
  std::string* order = nullptr;
  void Draw(TZolBox&, TDeviceDrawer&, const TShadowDraw& draw) override {
    draws.push_back(draw);
    if (order) *order += "S";
  }
};

TEST(ZolBox, ShadowIsDrawnFirstOverTheWholeBox) {
  auto painter = std::make_shared<TShadowRecorder>();
  // The painter is global, so the previous one is kept and restored right after drawing, before
  // any check can end the test early.
  std::shared_ptr<TBoxShadowPainter> previous = SetBoxShadowPainter(painter);
  TSlideRig rig(Obj("Box", "B", "Size=200,100\nShadowEnable=1\nShadowOpacity=50\n") +
                Obj("Box", "Plain", "Size=200,100\n"));
  rig.At(0);
  auto drawer = MakeRef<TSceneRecorder>();
  // This is wired once the recorder exists, so the shadow letter goes into the same string as the
  // drawer's own calls.
  painter->order = &drawer->order;
  drawer->DrawItem(*rig.slide);
  SetBoxShadowPainter(previous);

  // The background fill comes first, then B's shadow, then B, then Plain, which has no shadow. A
  // shadow is drawn just before its own box.
  EXPECT_EQ(drawer->order, "QSBB");
  ASSERT_EQ(painter->draws.size(), 1u);
  const TShadowDraw& shadow = painter->draws[0];
  test::ExpectNear3(shadow.placement.position, {0, 150, 0});
  // The shadow axes span the whole box: 200 x 5 = 1000 across and 100 x 5 = 500 down, starting
  // from the same top-left as the box.
  test::ExpectNear3(shadow.placement.xAxis, {1000, 0, 0});
  test::ExpectNear3(shadow.placement.yAxis, {0, 500, 0});
  EXPECT_FLOAT_EQ(shadow.opacity, 50);
}

}  // namespace
}  // namespace zol

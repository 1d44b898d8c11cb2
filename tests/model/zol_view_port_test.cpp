// Viewports: their content shown through their stencil by the drawer's
// masked drawing, the masks' size and click-through default, and what is
// drawn when a part is missing or the viewport is not shown.
#include <gtest/gtest.h>

#include <string>

#include "model/kinds/zol_mask_content.h"
#include "model/kinds/zol_mask_stencil.h"
#include "model/kinds/zol_view_port.h"
#include "object_test_support.h"
#include "slide_test_support.h"

namespace zol {
namespace {

using test::Key;
using test::Obj;
using test::TSceneRecorder;
using test::TSlideRig;

// Tests for the viewport kind. Each test builds a slide from project text through the rig and
// moves it to time zero. It then checks one of four things: the stencil and content masks the
// viewport finds among its children, their size and click default, what the recording drawer
// receives when the slide is drawn, or which object a click reaches. Box gives every drawn child
// the same small size, so the recorded order shows only which children were drawn.
std::string Box(const std::string& name) {
  return Obj("Box", name, "Size=10,10\n");
}

// The kind is spelled "Viewport" here and "ViewPort" in the next test, so both spellings are read
// as a viewport. The masks declare no size of their own, yet each reports the viewport's 400x200.
TEST(ZolViewPort, KindsAndMaskDefaults) {
  TSlideRig rig(Obj("Viewport", "V", "Size=400,200\n",
                    Obj("MaskStencil", "S", "", Box("SB")) + Obj("MaskContent", "C", "", Box("CB"))));
  rig.At(0);
  auto* port = dynamic_cast<TZolViewPort*>(&rig.Object("V"));
  ASSERT_TRUE(port);
  EXPECT_EQ(port->ContentSize(), (TSizeF{400, 200}));
  ASSERT_TRUE(port->Stencil());
  ASSERT_TRUE(port->Content());
  for (TZolObject* mask :
       {static_cast<TZolObject*>(port->Stencil()), static_cast<TZolObject*>(port->Content())}) {
    EXPECT_EQ(mask->ContentSize(), (TSizeF{400, 200})) << mask->Name();
    EXPECT_TRUE(mask->TranspForClick()) << mask->Name();
  }
  EXPECT_EQ(port->Stencil()->Name(), "S");
  EXPECT_EQ(port->Content()->Name(), "C");
}

TEST(ZolViewPort, MasksFollowTheViewportsSize) {
  TSlideRig rig(Obj("ViewPort", "V", "Size=400,200\n", Obj("MaskStencil", "S", "TranspForClick=0\n")));
  // Reading new text into the same rig shrinks the viewport to 300x100, and the mask follows. Its
  // explicit TranspForClick=0 is kept rather than reset to the click-through default.
  rig.Read(Obj("ViewPort", "V", "Size=300,100\n", Obj("MaskStencil", "S", "TranspForClick=0\n")));
  rig.At(0);
  EXPECT_EQ(rig.Object("S").ContentSize(), (TSizeF{300, 100}));
  EXPECT_FALSE(rig.Object("S").TranspForClick()) << "the project text may still say otherwise";
}

TEST(ZolViewPort, DrawsItsContentThroughItsStencil) {
  struct TCase {
    std::string name;
    std::string children;
    std::string items;
    std::string order;  // M masked drawing, B a box
    std::string stencil, content;
  };
  const TCase cases[] = {
      // The drawer draws the content ("CB"), then the stencil ("SB"), then the plain child.
      {"both", Obj("MaskStencil", "S", "", Box("SB")) + Obj("MaskContent", "C", "", Box("CB")) + Box("P"), "",
       "MBBB", "S", "C"},
      {"content without children",
       Obj("MaskStencil", "S", "", Box("SB")) + Obj("MaskContent", "C") + Box("P"), "", "MBB", "S", "C"},
      {"last of each kind",
       Obj("MaskStencil", "S1") + Obj("MaskContent", "C1") + Obj("MaskStencil", "S2") +
           Obj("MaskContent", "C2"),
       "", "M", "S2", "C2"},
      {"no content", Obj("MaskStencil", "S", "", Box("SB")) + Box("P"), "", "B", "", ""},
      {"no stencil", Obj("MaskContent", "C", "", Box("CB")) + Box("P"), "", "B", "", ""},
      {"not yet active", Obj("MaskStencil", "S") + Obj("MaskContent", "C") + Box("P"), "DeltaTime1=1000\n",
       "B", "", ""},
  };
  for (const TCase& c : cases) {
    // The Opacity key is checked again on the mask call. The items are appended after the size; in
    // the "not yet active" case, DeltaTime1=1000 leaves the viewport unshown at time zero, so only
    // the plain box is drawn.
    TSlideRig rig(Obj("Viewport", "V", "Size=400,200\n" + c.items, c.children + Key("Opacity=60\n")));
    rig.At(0);
    auto drawer = MakeRef<TSceneRecorder>();
    drawer->DrawItem(*rig.slide);
    EXPECT_EQ(drawer->order, "Q" + c.order) << c.name;
    // Without both a stencil and a content, no masked drawing is recorded, and the order holds no
    // M.
    if (c.stencil.empty()) {
      EXPECT_TRUE(drawer->masks.empty()) << c.name;
      continue;
    }
    // Several masks of one kind still give one masked call, which uses the last stencil and the
    // last content read.
    ASSERT_EQ(drawer->masks.size(), 1u) << c.name;
    const test::TMaskCall& call = drawer->masks[0];
    EXPECT_EQ(call.mask, &rig.Object(c.stencil)) << c.name;
    EXPECT_EQ(call.content, &rig.Object(c.content)) << c.name;
    EXPECT_FLOAT_EQ(call.opacity, 60) << c.name;
    // The host's shared content picture: none here, whether asked for or not.
    EXPECT_EQ(call.pattern, nullptr) << c.name;
  }
}

TEST(ZolViewPort, ClicksReachTheContentsObjectsNotTheMasks) {
  TSlideRig rig(
      Obj("Viewport", "V", "Size=1000,800\nTranspForClick=1\n",
          Obj("MaskStencil", "S") + Obj("MaskContent", "C", "", Obj("Box", "Inside", "Size=100,100\n"))));
  rig.At(0);
  // The predicate passes over objects that are transparent for clicks. That covers the viewport,
  // set to 1 here, and both masks, which are click-through by default, so the hit lands on the
  // content's box.
  const THitResult hit = rig.slide->HitTest({500, 400}, [](TZolObject& o) { return !o.TranspForClick(); });
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.object->Name(), "Inside");
}

}  // namespace
}  // namespace zol

/*
 * Tests the order in which a slide's object tree is drawn, and how changes are tracked until
 * committed. The fixture swaps in an object creator that makes each Box a TNamedFrame, and
 * restores the previous creator afterwards. A TNamedFrame writes its name into a TRecordingDrawer,
 * or throws when its name starts with Broken. BeginDraw and EndDraw bracket the log, so each case
 * compares the whole bracketed order.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "model/kinds/zol_box.h"
#include "model/objects/object_creator.h"
#include "object_test_support.h"
#include "render/device_drawer.h"
#include "support/quiet_drawer.h"

namespace zol {
namespace {

using test::Key;
using test::Obj;
using test::TSlideRig;

// The scene drawer lives above the model; this one only records what it is
// asked to draw.
class TRecordingDrawer : public test::TQuietDrawer {
 public:
  std::string log;
  void BeginDraw() override { log += "["; }
  // The comma operator appends the closing bracket, then returns true.
  bool EndDraw() override { return log += "]", true; }
};

// A kind that writes its name when drawn, and fails when its name says so.
class TNamedFrame : public TZolBox {
 public:
  using TZolBox::TZolBox;
  void DrawSelf(TDeviceDrawer& drawer) override {
    if (Name().starts_with("Broken")) throw std::runtime_error("no picture");
    // Casts the drawer to TRecordingDrawer, so these boxes must be drawn with one.
    static_cast<TRecordingDrawer&>(drawer).log += Name() + " ";
  }
};

class ObjectDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    // Other kinds go through the built-in creator, so only boxes log their names.
    previous_ = SetObjectCreator([](TZolObjectKind kind, TZolObject& parent, TZolObjectProps& node) {
      return kind == TZolObjectKind::Box
                 ? TRef<TZolObject>(TZolObject::Make<TNamedFrame>(&parent, TRef<TZolObjectProps>(&node)))
                 : CreateBuiltInObject(kind, parent, node);
    });
  }
  void TearDown() override { SetObjectCreator(std::move(previous_)); }

  static std::string Box(std::string name, std::string items = "", std::string children = "") {
    // Every box gets Size=10,10 ahead of its own items.
    return Obj("Box", name, "Size=10,10\n" + items, children);
  }

 private:
  TObjectCreator previous_;
};

TEST_F(ObjectDraw, ParentsFirstThenChildrenInOrderSkippingWhatIsNotShown) {
  struct TCase {
    std::string tree;
    double t;
    std::string want;
  };
  // Late has DeltaTime1=1000, so at 500 only its child Kid is drawn, and at 1500 Late is drawn
  // too. Away has HideMode and ChildInvis set and its key turns it 180 degrees on Y, so neither it
  // nor Hidden is drawn.
  const TCase cases[] = {
      {Box("A", "", Box("A1") + Box("A2")) + Box("B"), 0, "[A A1 A2 B ]"},
      // A broken object is skipped for the frame; its children and the rest are drawn.
      {Box("Broken", "", Box("Child")) + Box("B"), 0, "[Child B ]"},
      // An object outside its time window is not drawn, its children are.
      {Box("Late", "DeltaTime1=1000\n", Box("Kid")) + Box("B"), 500, "[Kid B ]"},
      {Box("Late", "DeltaTime1=1000\n", Box("Kid")) + Box("B"), 1500, "[Late Kid B ]"},
      {Box("Away", "HideMode=1\nChildInvis=1\n", Key("AngleY=180\n") + Box("Hidden")) + Box("B"), 0, "[B ]"},
  };
  for (const TCase& c : cases) {
    TSlideRig rig(c.tree);
    rig.At(c.t);
    auto drawer = MakeRef<TRecordingDrawer>();
    EXPECT_TRUE(drawer->DrawItem(*rig.slide));
    EXPECT_EQ(drawer->log, c.want);
    EXPECT_FALSE(rig.slide->IsChanged()) << "drawing commits every object";
  }
}

TEST_F(ObjectDraw, ChangesAreTrackedUntilCommitted) {
  // A fades from 0 to 100 over 1000 ms, while Still has a single key and never changes.
  TSlideRig rig(Box("A", "", Key("Time=0\nOpacity=0\n") + Key("Time=1000\nOpacity=100\n")) +
                Box("Still", "", Key("Time=0\n")));
  EXPECT_TRUE(rig.slide->IsChanged()) << "a fresh read must be drawn";
  rig.At(0);
  rig.slide->Commit(true);
  EXPECT_FALSE(rig.slide->IsChanged());

  struct TStep {
    double t;
    bool changed;
  };
  // Each step commits afterwards, so changed means different from the last commit. A second 500 is
  // unchanged, 1000 reaches the last key, and 3000 and 4000 hold its values.
  const TStep steps[] = {{0, false}, {500, true}, {500, false}, {1000, true}, {3000, false}, {4000, false}};
  for (const TStep& step : steps) {
    rig.At(step.t);
    EXPECT_EQ(rig.slide->IsChanged(), step.changed) << step.t;
    EXPECT_EQ(rig.Object("Still").IsChanged(), false) << step.t;
    rig.slide->Commit(true);
  }
  // A second read marks the slide changed even though A's keys are the same.
  rig.Read(Box("A", "", Key("Time=0\nOpacity=0\n") + Key("Time=1000\nOpacity=100\n")) + Box("Still"));
  EXPECT_TRUE(rig.slide->IsChanged()) << "a re-read must be drawn";
}

TEST_F(ObjectDraw, OpacityAndBlurComeFromTheSlide) {
  TSlideRig rig(Box("A", "", Key("Opacity=40\nBlur=0.5\n")));
  rig.At(0);
  EXPECT_FLOAT_EQ(rig.Object("A").GetOpacity(), 40);
  // Blur 0.5 gives 500, so the expected slide width is 1000.
  EXPECT_FLOAT_EQ(rig.Object("A").GetBlur(), 500) << "slide width x Blur";
  // The object's opacity comes from its key, while the slide itself stays at 100.
  EXPECT_FLOAT_EQ(rig.slide->GetOpacity(), 100);
}

}  // namespace
}  // namespace zol

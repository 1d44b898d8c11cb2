// Key-frame modifiers with real formulas: the destinations and names a
// formula may use, constant folding of its own items, the "QSplineGraph"
// curve and its precomputed form, and formulas that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/calc_stack.h"
#include "calc/function_library.h"
#include "effects/object_effects.h"
#include "effects/qspline_graph.h"
#include "effects/zol_object_mod.h"
#include "foundation/ini_value.h"
#include "foundation/log.h"
#include "model/object_test_support.h"
#include "support/ease_curve.h"

namespace zol {
namespace {

using test::Key;
using test::Obj;
using test::TNodeRig;

// Builds the text of one modifier object: its destination, its formula, then any extra item lines
// placed before "end".
std::string Mod(const std::string& dst, const std::string& fn, const std::string& more = "") {
  return "object :Mod\ndst=" + dst + "\nfn=" + fn + "\n" + more + "end\n";
}

// Wraps ITEMS in a key frame whose first line sets its time in milliseconds.
std::string KeyAt(int time, const std::string& items) {
  return Key("Time=" + std::to_string(time) + "\n" + items);
}

// An image moving from (0, 0) at 0 ms to (100, 200) at 1000 ms, opacity 100
// to 0, with MODS on its first key frame.
std::string Mover(const std::string& mods) {
  return Obj("Image", "A", "",
             KeyAt(0, "Position=0,0\nOpacity=100\n" + mods) + KeyAt(1000, "Position=100,200\nOpacity=0\n"));
}

// Object effects are installed before every test, ahead of any rig reading modifier objects.
class Modifiers : public ::testing::Test {
 protected:
  void SetUp() override { InstallObjectEffects(); }
};

TEST_F(Modifiers, FormulasReadFieldsFractionsAndTheirOwnItems) {
  struct TCase {
    const char* name;
    std::string mods;
    int field;
    double t;
    float want;
  };
  // Traces at 500 ms, halfway between the keys. The fraction is 0.5, so T*T = 0.25 and X = 100 *
  // 0.25 = 25, and the same 0.25 on Y gives 200 * 0.25 = 50. Opacity has fallen to 50, so k*value
  // = 125 with no clamp. X is 50, so Y = 3 * 50 = 150. The chain gives 50 * 0.5 + 10 = 35. At 250
  // ms, opacity is 75, giving 37.5, and X is 25, giving Sqrt(25) * 10 = 50.
  const TCase cases[] = {
      {"ease on the group fraction", Mod("Pos.T", "T*T"), kFieldPosX, 500, 25},
      {"group named with .T", Mod("Pos.T", "Pos.T*Pos.T"), kFieldPosY, 500, 50},
      {"value of a group is its fraction", Mod("Pos.t", "value*value"), kFieldPosX, 500, 25},
      {"field modifier halves opacity", Mod("Opacity", "value*0.5"), kFieldOpacity, 250, 37.5f},
      {"another field of the object", Mod("Pos.Y", "Pos.X*3"), kFieldPosY, 500, 150},
      {"own item as constant", Mod("Opacity", "k*value", "k=2.5\n"), kFieldOpacity, 500, 125},
      {"library function", Mod("Pos.X", "Sqrt(value)*10"), kFieldPosX, 250, 50},
      {"T of a field's group", Mod("Opacity", "T*10"), kFieldOpacity, 500, 5},
      {"chain sees the earlier result", Mod("Opacity", "value*0.5") + Mod("Opacity", "value+10"), kFieldOpacity,
       500, 35},
      {"disabled passes", Mod("Opacity", "value*0.5", "Disable=1\n"), kFieldOpacity, 500, 50},
      // Formulas that cannot be used leave the key frame unmodified.
      {"unknown name", Mod("Opacity", "nothere*2"), kFieldOpacity, 500, 50},
      {"division by zero", Mod("Opacity", "value/0"), kFieldOpacity, 500, 50},
      {"formula over 256 bytes", Mod("Opacity", [] {
         // Appends "+0" until the formula passes 256 bytes. Its value would still equal value, so
         // only the length is refused.
         std::string sum = "value";
         while (sum.size() <= 256) sum += "+0";
         return sum;
       }()), kFieldOpacity, 500, 50},
      {"deep nesting", Mod("Opacity", std::string(120, '(') + "1" + std::string(120, ')')), kFieldOpacity, 500, 50},
      {"no formula", Mod("Opacity", ""), kFieldOpacity, 500, 50},
      {"a broken one leaves the next in the chain", Mod("Opacity", "1+") + Mod("Opacity", "value+10"),
       kFieldOpacity, 500, 60},
      // A formula that faults while running yields 0 for that evaluation.
      {"run-time fault yields 0", Mod("Opacity", "1/(value-50)"), kFieldOpacity, 500, 0},
  };
  for (const TCase& c : cases) {
    TNodeRig rig(Mover(c.mods), {5000, 0, 0});
    EXPECT_NEAR(rig.Value(c.field, c.t), c.want, 1e-3) << c.name;
  }
}

// The item k = 2.5 becomes the constant of a single "mulc" step. The curve call with constant
// controls becomes one precomputed call carrying those controls, fed by T.
TEST_F(Modifiers, OwnItemsFoldIntoTheCommandList) {
  TNodeRig rig(Mover(Mod("Opacity", "k*value", "k=2.5\n") + Mod("Pos.T", "QSplineGraph(T,0.42,0,0.58,1)")),
               {5000, 0, 0});
  const TZolKeyFrame& key = rig.KeyFrame(0);
  auto* opacity = dynamic_cast<TZolObjectMod*>(key.FieldModifiers().Chain(kFieldOpacity)[0].get());
  ASSERT_NE(opacity, nullptr);
  EXPECT_EQ(opacity->Commands().Trace(), "call value, mulc 2.5");
  auto* ease = dynamic_cast<TZolObjectMod*>(key.GroupModifiers().Chain(kGroupPos)[0].get());
  ASSERT_NE(ease, nullptr);
  EXPECT_EQ(ease->Commands().Trace(), "call T, call(1) QSplineGraph-opt(0.42:0;0.58:1)");
}

TEST_F(Modifiers, AnEaseInCurveMovesTheObjectAlongItsValues) {
  TNodeRig rig(Mover(Mod("Pos.T", "QSplineGraph(T,0.42,0,1,1)")), {5000, 0, 0});
  for (double f : {0.1, 0.25, 0.5, 0.75, 0.9}) {
    const double y = test::ExactEaseCurve(f, 0.42, 0, 1, 1);
    // The tolerances of 0.15 and 0.3 are both 0.15% of the 100 and 200 pixel travels.
    EXPECT_NEAR(rig.Value(kFieldPosX, f * 1000), 100 * y, 0.15) << f;
    EXPECT_NEAR(rig.Value(kFieldPosY, f * 1000), 200 * y, 0.3) << f;
  }
}

TEST_F(Modifiers, TheCurveAndItsPrecomputedFormStayNearTheExactCurve) {
  const double controls[][4] = {{0.42, 0, 0.58, 1}, {0.42, 0, 1, 1}, {0, 0, 0.58, 1}, {0.25, 0.1, 0.25, 1},
                                {0.68, -0.55, 0.27, 1.55}};
  for (const auto& c : controls) {
    // Builds the precomputed curve from its two inner control points and expects it split into
    // more than one piece.
    TQSplineGraph_opt opt({c[0], c[1]}, {c[2], c[3]});
    EXPECT_GT(opt.Curve().Pieces().size(), 1u);
    double worst = 0, worstBisect = 0;
    // Forward, backward and jumping, so the piece cursor moves both ways.
    for (int pass = 0; pass < 3; ++pass)
      for (int i = 0; i <= 1000; ++i) {
        // Pass 2 steps j by 617 modulo 1001. Since 617 and 1001 = 7 * 11 * 13 share no factor, the
        // 1001 values of i visit each j once, in jumps both ways. For example, i = 1, 2, 3 give j
        // = 617, 233, 850.
        const int j = pass == 0 ? i : pass == 1 ? 1000 - i : (i * 617) % 1001;
        const double x = j / 1000.0;
        const double exact = test::ExactEaseCurve(x, c[0], c[1], c[2], c[3]);
        TCalcStack stack;
        stack.Push(x);
        // Exec is given x on the stack and must leave the curve's value on top, which is compared
        // with the exact curve. QSplineValue is checked against the same curve alongside it.
        ASSERT_TRUE(opt.Exec(stack));
        worst = std::max(worst, std::fabs(stack.Top() - exact));
        worstBisect = std::max(worstBisect, std::fabs(QSplineValue(x, {c[0], c[1]}, {c[2], c[3]}) - exact));
      }
    // Flat pieces lie within 0.001 (a squared distance of 1e-6) of the curve.
    EXPECT_LT(worst, 2e-3) << c[0] << "," << c[1] << "," << c[2] << "," << c[3];
    EXPECT_LT(worstBisect, 2e-3);
  }
  // Names keep at most 5 decimals.
  EXPECT_EQ(TQSplineGraph_opt({0.123456, 0}, {1.5, 1}).Name(), "QSplineGraph-opt(0.12346:0;1.5:1)");
}

TEST_F(Modifiers, ALastKeyFrameModifierRunsToTheSlideEnd) {
  // With one key frame at 1000 ms, T runs from that key to the slide end at 5000. At 3000 ms T =
  // 0.5, giving 50, and at 5000 T = 1, giving 100.
  TNodeRig rig(Obj("Image", "A", "", KeyAt(1000, Mod("Opacity", "T*100"))), {5000, 0, 0});
  EXPECT_NEAR(rig.Value(kFieldOpacity, 3000), 50, 1e-3);
  EXPECT_NEAR(rig.Value(kFieldOpacity, 5000), 100, 1e-3);
}

TEST_F(Modifiers, AnUnchangedModifierIsKeptWhenTheKeyFrameIsReadAgain) {
  const std::string text = Mover(Mod("Opacity", "value*0.5", "id=m1\n$rev=3\n"));
  TNodeRig rig(text, {5000, 0, 0});
  TKeyFrameModifier* before = rig.KeyFrame(0).FieldModifiers().Chain(kFieldOpacity)[0].get();
  // Reads the same tree again with id m1 and $rev 3 unchanged. The chain must still hold the very
  // same modifier object.
  rig.node->ReadTree(TRef<TIniObject>(rig.project->Section("S")->FirstObject()), {5000, 0, 0});
  EXPECT_EQ(rig.KeyFrame(0).FieldModifiers().Chain(kFieldOpacity)[0].get(), before);
  // A new revision makes a new one.
  TIniObject* mod = rig.project->Section("S")->FirstObject()->FirstObject()->FirstObject();
  ASSERT_NE(mod, nullptr);
  SetInt64(mod->FindOrCreate("$rev"), 4);
  rig.node->ReadTree(TRef<TIniObject>(rig.project->Section("S")->FirstObject()), {5000, 0, 0});
  EXPECT_NE(rig.KeyFrame(0).FieldModifiers().Chain(kFieldOpacity)[0].get(), before);
}

TEST_F(Modifiers, AFormulaThatCannotBeUsedIsLoggedOnce) {
  // Counts only log lines that contain "modifier left out".
  struct TCountingLog : TLog {
    int lines = 0;
    void Log(std::string_view text) override {
      if (text.find("modifier left out") != std::string_view::npos) ++lines;
    }
  };
  TRef<TCountingLog> log = MakeRef<TCountingLog>();
  InstallLog(log);
  const std::string text = Mover(Mod("Opacity", "Sin(", "id=broken-once\n"));
  // Three rigs read the same broken formula with one id. Each drops the modifier, but the
  // expectation below allows one log line in all.
  for (int i = 0; i < 3; ++i) {
    TNodeRig rig(text, {5000, 0, 0});
    EXPECT_TRUE(rig.KeyFrame(0).FieldModifiers().Chain(kFieldOpacity).empty());
  }
  // The counting log is removed before its count is read, so later tests do not log into it.
  InstallLog(nullptr);
  EXPECT_EQ(log->lines, 1);
}

TEST_F(Modifiers, DeclaredParametersAreKept) {
  // pcount is 2, but three pinfo lines follow. The Matrix one is not kept, so Tint becomes the
  // second parameter. range:1,10,2 supplies a max of 10 and a default of 2, and the lowercase
  // "color" type is accepted.
  TNodeRig rig(Mover(Mod("Opacity", "value", "pcount=2\npinfo=name:Speed;id:speed;type:Float;range:1,10,2\n"
                                             "pinfo=name:Bad;type:Matrix\npinfo=name:Tint;type:color\n")),
               {5000, 0, 0});
  auto* mod = dynamic_cast<TZolObjectMod*>(rig.KeyFrame(0).FieldModifiers().Chain(kFieldOpacity)[0].get());
  ASSERT_NE(mod, nullptr);
  ASSERT_EQ(mod->Params().size(), 2u);
  EXPECT_EQ(mod->Params()[0].name, "Speed");
  EXPECT_EQ(mod->Params()[0].type, TFilterParamInfo::TType::Float);
  EXPECT_EQ(mod->Params()[0].max, 10);
  EXPECT_EQ(mod->Params()[0].defaultValue, 2);
  EXPECT_EQ(mod->Params()[1].name, "Tint");
}

}  // namespace
}  // namespace zol

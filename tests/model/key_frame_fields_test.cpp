/*
 * Checks the table that describes each animated field, and the name look-ups built on it. The
 * tests confirm that each row's index matches its place, and that the table check throws an
 * assertion whose text names the rule a spoiled copy breaks. They also check that dotted and bare
 * names resolve to fields, node variables or modifier destinations. Tests that spoil rows work on
 * a fresh vector copy, so one case never affects the next.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/assertion.h"
#include "model/keyframes/animated_fields.h"
#include "model/keyframes/key_frame_modifier.h"

namespace zol {
namespace {

// Copies the table into a vector so a case can change rows without touching the table the look-ups
// read. Each call gives a new copy.
std::vector<TAnimatedFieldDesk> FieldTable() {
  return {AnimatedFields().begin(), AnimatedFields().end()};
}

TEST(AnimatedFields, TableRowsMatchTheirPlaces) {
  const auto fields = AnimatedFields();
  ASSERT_EQ(fields.size(), size_t(kAnimatedFieldCount));
  // Row i must carry index i. Look-ups by field constant index straight into the table, so a
  // mismatch would reach the wrong row.
  for (int i = 0; i < kAnimatedFieldCount; ++i) EXPECT_EQ(fields[size_t(i)].index, i);
  // Spot checks of single rows: the Y angle's multiplier is 1/360, the zoom field is stored under
  // the item name Zoom, and the center's Y is element 1 of its comma list.
  EXPECT_EQ(AnimatedField(kFieldAngleY).unitMultiplier, 1.0 / 360);
  EXPECT_EQ(AnimatedField(kFieldFrameS).keyName, "Zoom");
  EXPECT_EQ(AnimatedField(kFieldCenterY).component, 1);
  EXPECT_EQ(FieldGroupNames()[kGroupColor], "Color");
  EXPECT_NO_THROW(CheckAnimatedFieldTable(fields));
}

TEST(AnimatedFields, TableCheckNamesTheBrokenRule) {
  struct TCase {
    const char* what;
    void (*spoil)(std::vector<TAnimatedFieldDesk>&);
    std::string text;
  };
  // Each case breaks one rule: a wrong index at row 3, a zero multiplier, a group of 8 or -1,
  // which the check treats as out of range, and broken comma-list positions. The expected text
  // only has to appear somewhere in the message.
  const TCase cases[] = {
      {"index", [](auto& t) { t[3].index = 4; }, "Invalid zol keyframe param index"},
      {"multiplier", [](auto& t) { t[6].unitMultiplier = 0; }, "Invalid keyframe Value multiplier"},
      {"group high", [](auto& t) { t[0].group = 8; }, "Invalid Group Range"},
      {"group low", [](auto& t) { t[0].group = -1; }, "Invalid Group Range"},
      {"third list", [](auto& t) { t[0].component = 0; }, "Invalid keyframe comma list items"},
      {"one list", [](auto& t) { t[9].component = t[10].component = -1; },
       "Invalid keyframe comma list items"},
  };
  for (const TCase& c : cases) {
    // A new copy for every case, so only the one spoiled rule can trip the check.
    std::vector<TAnimatedFieldDesk> table = FieldTable();
    c.spoil(table);
    try {
      CheckAnimatedFieldTable(table);
      // Reached only when the check accepted a spoiled table.
      ADD_FAILURE() << c.what << " passed";
    } catch (const EAssertion& e) {
      // Matches by substring, so the message may carry more detail around the rule's text.
      EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST(AnimatedFields, NamesFindGroupsAndFields) {
  struct TCase {
    std::string_view name;
    std::optional<int> field;
  };
  // Matching ignores case, as with pos.y and FRAME.S. A bare field name such as Opacity or Angle
  // finds its field, while a bare group name such as Pos or Color finds nothing. An empty part on
  // either side of the dot fails.
  const TCase fields[] = {
      {"Pos.X", kFieldPosX},
      {"pos.y", kFieldPosY},
      {"Opacity", kFieldOpacity},
      {"FRAME.S", kFieldFrameS},
      {"Angle", kFieldAngle},
      {"Angle.Y", kFieldAngleY},
      {"Blur", kFieldBlur},
      // The group part must be the field's own group.
      {"Scale.Z", std::nullopt},
      {"Pos", std::nullopt},
      {"Color", std::nullopt},
      {"Frame.X.Y", std::nullopt},
      {"", std::nullopt},
      {".X", std::nullopt},
  };
  for (const TCase& c : fields) EXPECT_EQ(FindFieldByDottedName(c.name), c.field) << c.name;
  // The group look-up ignores case as well, but takes no other spelling.
  EXPECT_EQ(FindFieldGroup("center"), kGroupCenter);
  EXPECT_EQ(FindFieldGroup("Centre"), std::nullopt);
}

TEST(AnimatedFields, NodeVariables) {
  struct TCase {
    std::string_view name;
    std::optional<TNodeVariable> want;
  };
  // Group names such as Pos, Color and Frame give a group variable, and field names give a field
  // variable. The .T suffix is a modifier destination, not a node variable, so Pos.T is refused
  // here.
  const TCase cases[] = {
      {"Pos.X", TNodeVariable{false, kFieldPosX}},
      {"Pos", TNodeVariable{true, kGroupPos}},
      {"Opacity", TNodeVariable{false, kFieldOpacity}},
      {"blur", TNodeVariable{false, kFieldBlur}},
      {"Color", TNodeVariable{true, kGroupColor}},
      {"Frame", TNodeVariable{true, kGroupFrame}},
      {"Pos.T", std::nullopt},
      {"value", std::nullopt},
  };
  for (const TCase& c : cases) EXPECT_EQ(FindNodeVariable(c.name), c.want) << c.name;
}

TEST(AnimatedFields, ModifierDestinations) {
  struct TCase {
    std::string_view dst;
    std::optional<TModifierDestination> want;
  };
  // A .T suffix, in any case, turns a group name into that group's fraction destination. Plain
  // field names, dotted or bare, are field destinations, so Opacity and Opacity.T differ. A longer
  // suffix, an unknown component, a bare group, an unknown group and an empty name are refused.
  const TCase cases[] = {
      {"Pos.T", TModifierDestination{true, kGroupPos}},
      {"color.t", TModifierDestination{true, kGroupColor}},
      {"Opacity", TModifierDestination{false, kFieldOpacity}},
      {"Opacity.T", TModifierDestination{true, kGroupOpacity}},
      {"Pos.X", TModifierDestination{false, kFieldPosX}},
      {"Frame.S", TModifierDestination{false, kFieldFrameS}},
      {"Pos.Tx", std::nullopt},
      {"Pos.Q", std::nullopt},
      {"Pos", std::nullopt},
      {"Nothing.T", std::nullopt},
      {"T", std::nullopt},
      {"", std::nullopt},
  };
  for (const TCase& c : cases) EXPECT_EQ(ParseModifierDestination(c.dst), c.want) << c.dst;
}

}  // namespace
}  // namespace zol

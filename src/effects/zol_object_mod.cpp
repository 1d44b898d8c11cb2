/*
 * Builds formula modifiers for key frames from a "Mod" object. It keeps the declared parameters,
 * checks the "dst" and "fn" items, and compiles the formula, sending each name through Resolve in
 * a fixed order of precedence. Evaluate runs the compiled list on the modifier's own stack. The
 * factory returns only modifiers without a problem and logs each unusable formula once, keyed by
 * identity id and formula text.
 */
#include "effects/zol_object_mod.h"

#include <algorithm>

#include "calc/expression_parser.h"
#include "calc/function_library.h"
#include "calc/math_functions.h"
#include "effects/node_variables.h"
#include "foundation/case_fold.h"
#include "foundation/ini_value.h"
#include "foundation/log.h"
#include "model/keyframes/animated_fields.h"
#include "model/keyframes/zol_object_props.h"

namespace zol {
namespace {

// "name:Speed;id:speed;type:Float;range:0,10,1" as key-value pairs.
std::optional<TFilterParamInfo> ParseParamInfo(std::string_view text) {
  // Splits the text on ';' and then on the first ':'. Pieces without a colon and unknown keys are
  // skipped, and a "type" that names none of the five kinds rejects the whole entry.
  TFilterParamInfo info;
  bool typed = false;
  size_t pos = 0;
  // Using "<=" means a trailing empty piece is still visited; setting pos to end + 1 after the
  // last piece ends the loop.
  while (pos <= text.size()) {
    size_t end = text.find(';', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view pair = text.substr(pos, end - pos);
    const size_t colon = pair.find(':');
    if (colon != std::string_view::npos) {
      const std::string_view key = pair.substr(0, colon);
      const std::string value(pair.substr(colon + 1));
      if (EqualNoCase(key, "name")) {
        info.name = value;
      } else if (EqualNoCase(key, "id")) {
        info.id = value;
      } else if (EqualNoCase(key, "type")) {
        static constexpr std::string_view kTypes[] = {"String", "Int", "Float", "Color", "Combo"};
        for (size_t i = 0; i < std::size(kTypes); ++i)
          if (EqualNoCase(value, kTypes[i])) {
            // The position in kTypes is the TType value, which matches the enum's numbers 0 to 4.
            info.type = TFilterParamInfo::TType(i);
            typed = true;
          }
        if (!typed) return std::nullopt;
      } else if (EqualNoCase(key, "range")) {
        // The range fills min, max and default in that order. For "0,10,1" this gives min 0, max
        // 10, default 1; "5" sets only min, and the other two keep their defaults.
        double* slots[] = {&info.min, &info.max, &info.defaultValue};
        size_t from = 0;
        for (double* slot : slots) {
          size_t comma = value.find(',', from);
          const std::string part = value.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
          if (std::optional<double> number = TextToReal(part)) *slot = *number;
          if (comma == std::string::npos) break;
          from = comma + 1;
        }
      }
    }
    pos = end + 1;
  }
  return info;
}

// The group a destination's time fraction belongs to: the destination up to
// its last ".".
int DestinationGroup(TModifierDestination destination) {
  // For a group destination the index already is the group; for a field destination, the field's
  // group is looked up instead.
  return destination.group ? destination.index : AnimatedField(destination.index).group;
}

}  // namespace

TZolObjectMod::TZolObjectMod(TZolObjectProps& node, const TIniObject& object, TModifierDestination destination)
    : node_(&node),
      identity_(TFilterIdentity::Read(object)),
      destination_(destination),
      destinationName_(AsString(object.Find("dst"))),
      destinationGroup_(DestinationGroup(destination)) {
  // Parameters are read even when the formula turns out unusable. The first problem found ends the
  // checks, and commands_ then stays empty.
  ReadParams(object);
  const std::string formula = AsString(object.Find("fn"));
  if (destinationName_.empty() || formula.empty()) {
    problem_ = "no formula or destination";
    return;
  }
  if (formula.size() > kMaxFormulaBytes) {
    problem_ = "formula longer than 256 bytes";
    return;
  }
  TExpressionParser parser(formula);
  // Compiles the whole formula. Each name the parser meets is given as a start and length within
  // it, cut out here and resolved.
  const bool ok = parser.Compile(commands_, 0, int(formula.size()), [this](std::string_view text, int start, int length) {
    return Resolve(text.substr(size_t(start), size_t(length)));
  });
  if (!ok) problem_ = "formula \"" + formula + "\": " + parser.ErrorMessage();
}

void TZolObjectMod::ReadParams(const TIniObject& object) {
  // pcount caps how many "pinfo" entries are kept and is clamped to 0..1000. Rejected entries do
  // not count toward the cap, and a missing pcount keeps none.
  const int count = std::clamp(AsInt(object.Find("pcount"), 0), 0, 1000);
  for (const TRef<TIniItem>& item : object.Items()) {
    if (int(params_.size()) >= count) break;
    if (!EqualNoCase(item->Name(), "pinfo")) continue;
    if (std::optional<TFilterParamInfo> info = ParseParamInfo(item->Value())) params_.push_back(std::move(*info));
  }
}

TRef<TCalcFunc> TZolObjectMod::Resolve(std::string_view name) const {
  // 1. The library.
  if (TRef<TCalcFunc> function = FindFunction(name)) return function;
  TZolObjectProps& node = *node_;
  // 2. A group's time: "T" is the destination's own group, "Pos.T" that group.
  if (!name.empty() && (name.back() == 'T' || name.back() == 't')) {
    if (name.size() == 1) return MakeRef<TTimeGetter>(std::string(name), node, destinationGroup_);
    // "Pos.T" takes the group FindFieldGroup gives for "Pos"; "xT" has no dot and falls through to
    // the later rules.
    if (name.size() > 2 && name[name.size() - 2] == '.')
      if (std::optional<int> group = FindFieldGroup(name.substr(0, name.size() - 2)))
        return MakeRef<TTimeGetter>(std::string(name), node, *group);
  }
  // 3. "value": the destination itself.
  if (EqualNoCase(name, "value")) {
    // For a group destination, "value" reads that group's time fraction; otherwise it reads the
    // field itself.
    if (destination_.group) return MakeRef<TTimeGetter>(std::string(name), node, destination_.index);
    return MakeRef<TFieldGetter>(std::string(name), node, destination_.index);
  }
  // 4. An item of the modifier's own object: a constant, folded when compiled.
  if (const TIniItem* item = identity_.source ? identity_.source->Find(name) : nullptr)
    return MakeRef<TMathConst>(std::string(name), AsReal(item, 0));
  // 5. A field of the object, or a group's fraction.
  if (std::optional<TNodeVariable> variable = FindNodeVariable(name)) {
    if (variable->groupTime) return MakeRef<TTimeGetter>(std::string(name), node, variable->index);
    return MakeRef<TFieldGetter>(std::string(name), node, variable->index);
  }
  return nullptr;
}

double TZolObjectMod::Evaluate() {
  // A modifier that was never compiled yields 0.
  if (commands_.Empty()) return 0;
  // Also yields 0 when the run leaves any count of values other than one on the stack, e.g. two
  // numbers.
  if (!Run(commands_, stack_) || stack_.Count() != 1) return 0;
  return stack_.Top();
}

TRef<TKeyFrameModifier> TObjectModifierFactory::Make(TZolObjectProps& node, const TIniObject& object,
                                                     TModifierDestination destination) {
  TRef<TZolObjectMod> modifier = MakeRef<TZolObjectMod>(node, object, destination);
  if (modifier->Problem().empty()) return modifier;
  // Left out, so the key frame moves as if it had no modifier; said once
  // per formula, not at every reload of its slide.
  const std::string key = modifier->Identity().id + "|" + AsString(object.Find("fn"));
  bool first = false;
  {
    std::lock_guard guard(lock_);
    // The set is emptied once it is full, which bounds it at kMaxLogged keys; formulas seen before
    // may then be logged again.
    if (logged_.size() >= kMaxLogged) logged_.clear();
    first = logged_.insert(key).second;
  }
  // Logging happens after the lock is released.
  if (first) LogText("Key frame modifier left out: " + modifier->Problem());
  return nullptr;
}

}  // namespace zol

// TZolObjectMod: a key frame's formula modifier. Its formula ("fn") is
// compiled once, when the "Mod" object is read, into a command list whose
// names are the object's fields and group fractions, the modifier's own
// numeric items and the calculator's library; evaluating it runs the list.
// A formula that cannot be used (missing, longer than 256 bytes, or not
// compiling) leaves the modifier with a problem; the factory then leaves it
// out, so the key frame moves unmodified. A run that faults yields 0. Made
// by the factory installed through SetModifierFactory on the thread that
// reads the slide; evaluated on the thread that plays it.
#pragma once

#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "calc/calc_command.h"
#include "effects/filter_identity.h"
#include "foundation/ini_object.h"
#include "model/keyframes/key_frame_modifier.h"

namespace zol {

class TZolObjectProps;

// A parameter a modifier declares for editors ("pinfo"); the player only keeps it.
struct TFilterParamInfo {
  enum class TType { String = 0, Int = 1, Float = 2, Color = 3, Combo = 4 };
  std::string name;
  std::string id;
  TType type = TType::String;
  double min = 0, max = 100, defaultValue = 0;
};
using TFilterParamInfoArray = std::vector<TFilterParamInfo>;

class TZolObjectMod : public TKeyFrameModifier {
 public:
  // Formulas longer than this are not compiled.
  static constexpr size_t kMaxFormulaBytes = 256;

  TZolObjectMod(TZolObjectProps& node, const TIniObject& object, TModifierDestination destination);

  double Evaluate() override;
  bool Disabled() const override { return identity_.disabled; }
  bool Accepts(const TIniObject& object) const override { return identity_.Accepts(object); }

  // What was read, for tests and traces.
  const TCalcCmdList& Commands() const { return commands_; }
  bool Compiled() const { return !commands_.Empty(); }
  const std::string& Destination() const { return destinationName_; }
  const TFilterParamInfoArray& Params() const { return params_; }
  const TFilterIdentity& Identity() const { return identity_; }
  // Why the formula cannot be used; empty when it can.
  const std::string& Problem() const { return problem_; }

 private:
  TRef<TCalcFunc> Resolve(std::string_view name) const;
  void ReadParams(const TIniObject& object);

  TZolObjectProps* node_;  // see node_variables.h for why it is not held
  TFilterIdentity identity_;
  TModifierDestination destination_;
  std::string destinationName_;
  int destinationGroup_ = 0;
  TCalcCmdList commands_;
  TCalcStack stack_;
  TFilterParamInfoArray params_;
  std::string problem_;
};

// What SetModifierFactory takes: makes the modifiers, leaves out those whose
// formula cannot be used and logs each such formula once. Any thread; a
// lock guards the formulas already logged.
class TObjectModifierFactory {
 public:
  static constexpr size_t kMaxLogged = 1024;
  TRef<TKeyFrameModifier> Make(TZolObjectProps& node, const TIniObject& object, TModifierDestination destination);

 private:
  std::mutex lock_;
  std::unordered_set<std::string> logged_;
};

}  // namespace zol

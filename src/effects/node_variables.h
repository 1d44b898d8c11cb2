// The variables a modifier's formula reads from its object's animation
// node: a field's current value (TFieldGetter) and a field group's time
// fraction (TTimeGetter). Both are calls without arguments that are never
// folded, since their value changes every frame. They point at the node
// without holding it: the node owns the key frames that own the modifiers
// whose command lists hold these, so it always outlives them. Run on the
// thread that evaluates the node.
#pragma once

#include "calc/calc_function.h"

namespace zol {

class TZolObjectProps;

class TFieldGetter : public TCalcFunc {
 public:
  TFieldGetter(std::string name, TZolObjectProps& node, int field);
  bool Exec(TCalcStack& stack) override;

 private:
  TZolObjectProps* node_;
  int field_;
};

class TTimeGetter : public TCalcFunc {
 public:
  TTimeGetter(std::string name, TZolObjectProps& node, int group);
  bool Exec(TCalcStack& stack) override;

 private:
  TZolObjectProps* node_;
  int group_;
};

}  // namespace zol

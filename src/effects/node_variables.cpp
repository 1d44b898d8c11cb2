/*
 * Formula calls that push a node's current field value or a field group's time fraction onto the
 * calc stack each time they run. Neither call ever reports failure.
 */
#include "effects/node_variables.h"

#include "calc/calc_stack.h"
#include "model/keyframes/zol_object_props.h"

namespace zol {

TFieldGetter::TFieldGetter(std::string name, TZolObjectProps& node, int field)
    : TCalcFunc(std::move(name), 0, false), node_(&node), field_(field) {}

bool TFieldGetter::Exec(TCalcStack& stack) {
  stack.Push(node_->FieldValue(field_));
  return true;
}

TTimeGetter::TTimeGetter(std::string name, TZolObjectProps& node, int group)
    : TCalcFunc(std::move(name), 0, false), node_(&node), group_(group) {}

bool TTimeGetter::Exec(TCalcStack& stack) {
  stack.Push(node_->GroupFraction(group_));
  return true;
}

}  // namespace zol

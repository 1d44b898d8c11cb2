// TCalcFunc: something a formula can call: a library function, a constant,
// or a variable its caller resolves (an animated field, a group fraction).
// Shared by reference between the library and every compiled command list
// that calls it. Pure functions may run while a formula is compiled; Exec
// runs on the thread that runs the list.
#pragma once

#include <string>
#include <string_view>

#include "foundation/ref.h"

namespace zol {

class TCalcStack;

class TCalcFunc : public TRefObject {
 public:
  TCalcFunc(std::string name, int argCount, bool pure)
      : name_(std::move(name)), argCount_(argCount), pure_(pure) {}

  const std::string& Name() const { return name_; }
  int ArgCount() const { return argCount_; }
  // The result depends only on the arguments, so constant arguments may be
  // evaluated once while compiling.
  bool Pure() const { return pure_; }

  // Pops the arguments (the last one on top) and pushes the result; false
  // when the stack holds too few values.
  virtual bool Exec(TCalcStack& stack) = 0;
  // CONSTANTS holds the trailing arguments found constant (the last on
  // top). May hand back a cheaper function taking fewer arguments: the
  // constants it no longer needs are dropped from the call.
  virtual bool Optimize(const TCalcStack& /*constants*/, TRef<TCalcFunc>& /*replacement*/) { return false; }

 private:
  std::string name_;
  int argCount_;
  bool pure_;
};

}  // namespace zol

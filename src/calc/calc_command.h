// The compiled form of a formula: stack commands, each an operation code, a
// function (for calls) and a constant, and the list that holds them with a
// reference to every function it calls. A list lives with its owner (a key
// frame's modifier) and runs on one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc/calc_function.h"
#include "calc/calc_stack.h"
#include "foundation/ref.h"

namespace zol {

enum class TCalcOp : int32_t {
  Load = 0,  // push the constant
  Neg = 1,   // top = -top
  Add = 2,
  Sub = 3,
  Mul = 4,
  Div = 5,
  AddC = 6,  // top = top + constant
  MulC = 7,  // top = top * constant
  CSub = 8,  // top = constant - top
  CDiv = 9,  // top = constant / top
  Call = 10, // Call + n: the function with n arguments
};

struct TCalcCommand {
  int32_t code = 0;
  TRef<TCalcFunc> function;
  double constant = 0;

  bool IsLoad() const { return code == int32_t(TCalcOp::Load); }
  // How many values the command takes from the stack (it always leaves one).
  int Operands() const;
  // "load 2", "mulc -2", "call x", "call(2) ArcTan2": how traces show it.
  std::string Trace() const;
};

class TCalcCmdList {
 public:
  TCalcCmdList() { commands_.reserve(16); }

  int Length() const { return int(commands_.size()); }
  bool Empty() const { return commands_.empty(); }
  const TCalcCommand& operator[](int index) const { return commands_[size_t(index)]; }
  TCalcCommand& operator[](int index) { return commands_[size_t(index)]; }
  const TCalcCommand& Last() const { return commands_.back(); }
  TCalcCommand& Last() { return commands_.back(); }

  void Append(TCalcCommand command) { commands_.push_back(std::move(command)); }
  void RemoveLast() { commands_.pop_back(); }
  void RemoveAt(int index) { commands_.erase(commands_.begin() + index); }
  void Clear() { commands_.clear(); }
  // The index where the subtree ending just before END starts.
  int SubtreeStart(int end) const;
  // Every command's trace, separated by ", ".
  std::string Trace() const;

 private:
  std::vector<TCalcCommand> commands_;
};

// Runs LIST on STACK (cleared first). False when an operation faults:
// division by zero, an invalid operation or an overflow (any result that is
// not a finite number), or a call that finds too few values. An empty list
// succeeds and leaves the stack empty.
bool Run(const TCalcCmdList& list, TCalcStack& stack);

}  // namespace zol

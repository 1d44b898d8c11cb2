/*
 * Describes and runs compiled formulas. Operands and SubtreeStart measure the stack effect of
 * commands, which lets a compiler find where an operand's commands begin. Trace renders the
 * commands as text. Run interprets a list in order on a TCalcStack and returns false at the first
 * command that faults.
 */
#include "calc/calc_command.h"

#include <cmath>

#include "foundation/real_text.h"

namespace zol {
namespace {

// Indexed by operation code 0 to 9, in TCalcOp order; call codes are handled apart.
constexpr int kOperands[10] = {0, 1, 2, 2, 2, 2, 1, 1, 1, 1};
constexpr const char* kNames[10] = {"load", "neg", "add", "sub", "mul", "div", "addc", "mulc", "csub", "cdiv"};

}  // namespace

int TCalcCommand::Operands() const {
  // A call code carries its argument count: code 12 is a call taking 2 values.
  if (code >= int32_t(TCalcOp::Call)) return code - int32_t(TCalcOp::Call);
  return code >= 0 ? kOperands[code] : 0;
}

std::string TCalcCommand::Trace() const {
  if (code >= int32_t(TCalcOp::Call)) {
    const int n = code - int32_t(TCalcOp::Call);
    std::string text = n > 0 ? "call(" + std::to_string(n) + ")" : std::string("call");
    return text + " " + (function ? function->Name() : std::string("?"));
  }
  std::string text = kNames[code];
  const TCalcOp op = TCalcOp(code);
  // Only loads and the operations that carry a constant show it.
  if (op == TCalcOp::Load || (op >= TCalcOp::AddC && op <= TCalcOp::CDiv)) text += " " + RealToText(constant);
  return text;
}

// Walks back from end-1, counting how many values are still owed: each command takes its operands
// and gives one value. For [load 2, load 3, add] with end 3, need goes 2, 1, 0, so the result is
// 0. A list too short to close the subtree also yields 0.
int TCalcCmdList::SubtreeStart(int end) const {
  int need = 1;
  int i = end - 1;
  for (; i >= 0; --i) {
    need += commands_[size_t(i)].Operands() - 1;
    if (need <= 0) break;
  }
  return i < 0 ? 0 : i;
}

std::string TCalcCmdList::Trace() const {
  std::string text;
  for (const TCalcCommand& command : commands_) {
    if (!text.empty()) text += ", ";
    text += command.Trace();
  }
  return text;
}

bool Run(const TCalcCmdList& list, TCalcStack& stack) {
  stack.Clear();
  const int length = list.Length();
  for (int i = 0; i < length; ++i) {
    const TCalcCommand& command = list[i];
    switch (TCalcOp(command.code)) {
      case TCalcOp::Load:
        stack.Push(command.constant);
        // continue skips the finiteness check after the switch, so loaded constants are not
        // checked here.
        continue;
      case TCalcOp::Neg:
        if (stack.Count() < 1) return false;
        stack.Top() = -stack.Top();
        continue;
      case TCalcOp::Add:
      case TCalcOp::Sub:
      case TCalcOp::Mul:
      case TCalcOp::Div: {
        if (stack.Count() < 2) return false;
        // The right operand is on top, so Sub and Div compute left minus or over right.
        const double r = stack.Pop();
        double& top = stack.Top();
        switch (TCalcOp(command.code)) {
          case TCalcOp::Add: top += r; break;
          case TCalcOp::Sub: top -= r; break;
          case TCalcOp::Mul: top *= r; break;
          default:
            // Only an exact zero divisor fails here; a tiny one may overflow and is caught by the
            // finiteness check.
            if (r == 0) return false;
            top /= r;
            break;
        }
        break;
      }
      case TCalcOp::AddC:
        if (stack.Count() < 1) return false;
        stack.Top() += command.constant;
        break;
      case TCalcOp::MulC:
        if (stack.Count() < 1) return false;
        stack.Top() *= command.constant;
        break;
      case TCalcOp::CSub:
        if (stack.Count() < 1) return false;
        stack.Top() = command.constant - stack.Top();
        break;
      case TCalcOp::CDiv:
        if (stack.Count() < 1 || stack.Top() == 0) return false;
        stack.Top() = command.constant / stack.Top();
        break;
      default: {
        // Codes from Call upward land here; a negative code gives n < 0 and fails. The function is
        // expected to pop its n values and push its result.
        const int n = command.code - int32_t(TCalcOp::Call);
        if (n < 0 || !command.function || stack.Count() < size_t(n)) return false;
        if (!command.function->Exec(stack)) return false;
        break;
      }
    }
    // What a floating-point unit with its faults unmasked would have stopped at.
    if (!std::isfinite(stack.Top())) return false;
  }
  // Reached with an empty stack when the list is empty.
  return true;
}

}  // namespace zol

/*
 * Runs the library's functions against the calc stack. Each Exec returns false with the stack
 * untouched when it holds too few arguments. Otherwise it pops all but the first argument and
 * overwrites the top with the result, so n arguments leave one value. Constants and zero-argument
 * functions push instead.
 */
#include "calc/math_functions.h"

#include <cmath>

#include "calc/calc_stack.h"
#include "calc/function_library.h"

namespace zol {

bool TMathConst::Exec(TCalcStack& stack) {
  stack.Push(value_);
  return true;
}

bool TMathWrapper0::Exec(TCalcStack& stack) {
  stack.Push(fn_());
  return true;
}

bool TMathWrapper1::Exec(TCalcStack& stack) {
  if (stack.Count() < 1) return false;
  stack.Top() = fn_(stack.Top());
  return true;
}

bool TMathWrapper1Ext::Exec(TCalcStack& stack) {
  if (stack.Count() < 1) return false;
  stack.Top() = double(fn_(stack.Top()));
  return true;
}

bool TMathWrapper2Ext::Exec(TCalcStack& stack) {
  if (stack.Count() < 2) return false;
  // The last argument is on top, so it comes off first, and the first argument is the value that
  // gets overwritten.
  const double b = stack.Pop();
  stack.Top() = double(fn_(stack.Top(), b));
  return true;
}

bool TMathWrapper3::Exec(TCalcStack& stack) {
  if (stack.Count() < 3) return false;
  const double c = stack.Pop();
  const double b = stack.Pop();
  stack.Top() = fn_(stack.Top(), b, c);
  return true;
}

double CalcPower(double x, double y) {
  if (y == 0) return 1;
  if (x == 0 && y > 0) return 0;
  if (y != std::trunc(y) || std::fabs(y) > 2147483647.0) return std::exp(y * std::log(x));
  // Traced: y = 5 is 101 in binary, so result takes x, base goes to x squared and then x to the
  // fourth, which result also takes, giving x to the fifth. y = -2 gives 1 over x squared.
  int64_t n = int64_t(std::fabs(y));
  double result = 1;
  double base = x;
  // Square-and-multiply: the same product as multiplying n times, in log n steps.
  while (n > 0) {
    if (n & 1) result *= base;
    base *= base;
    n >>= 1;
  }
  return y < 0 ? 1 / result : result;
}

double CalcRound(double x) {
  return std::nearbyint(x);  // the default rounding mode: halves to even
}

bool TPowerOptFunc::Exec(TCalcStack& stack) {
  if (stack.Count() < 2) return false;
  const double y = stack.Pop();
  stack.Top() = CalcPower(stack.Top(), y);
  return true;
}

bool TPowerOptFunc::Optimize(const TCalcStack& constants, TRef<TCalcFunc>& replacement) {
  // The top of constants is the exponent; only exactly 2 is replaced, by whatever the library
  // currently holds as Sqr.
  if (constants.Count() < 1 || constants.Top() != 2) return false;
  replacement = FindFunction("Sqr");
  return bool(replacement);
}

}  // namespace zol

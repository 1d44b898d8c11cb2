// The library's function classes: constants, wrappers of plain numeric
// functions by argument count, and the power function that turns a
// constant exponent of 2 into "Sqr". Immutable once made; any thread.
#pragma once

#include <cstdint>

#include "calc/calc_function.h"

namespace zol {

// Base of the functions the library holds.
class TMathFunc : public TCalcFunc {
 public:
  using TCalcFunc::TCalcFunc;
};

class TMathConst : public TMathFunc {
 public:
  TMathConst(std::string name, double value) : TMathFunc(std::move(name), 0, true), value_(value) {}
  bool Exec(TCalcStack& stack) override;

 private:
  double value_;
};

class TMathWrapper0 : public TMathFunc {
 public:
  using Fn = double (*)();
  TMathWrapper0(std::string name, Fn fn, bool pure) : TMathFunc(std::move(name), 0, pure), fn_(fn) {}
  bool Exec(TCalcStack& stack) override;

 private:
  Fn fn_;
};

class TMathWrapper1 : public TMathFunc {
 public:
  using Fn = double (*)(double);
  TMathWrapper1(std::string name, Fn fn) : TMathFunc(std::move(name), 1, true), fn_(fn) {}
  bool Exec(TCalcStack& stack) override;

 private:
  Fn fn_;
};

// One argument, computed in extended precision.
class TMathWrapper1Ext : public TMathFunc {
 public:
  using Fn = long double (*)(long double);
  TMathWrapper1Ext(std::string name, Fn fn) : TMathFunc(std::move(name), 1, true), fn_(fn) {}
  bool Exec(TCalcStack& stack) override;

 private:
  Fn fn_;
};

class TMathWrapper2Ext : public TMathFunc {
 public:
  using Fn = long double (*)(long double, long double);
  TMathWrapper2Ext(std::string name, Fn fn) : TMathFunc(std::move(name), 2, true), fn_(fn) {}
  bool Exec(TCalcStack& stack) override;

 private:
  Fn fn_;
};

class TMathWrapper3 : public TMathFunc {
 public:
  using Fn = double (*)(double, double, double);
  TMathWrapper3(std::string name, Fn fn) : TMathFunc(std::move(name), 3, true), fn_(fn) {}
  bool Exec(TCalcStack& stack) override;

 private:
  Fn fn_;
};

class TPowerOptFunc : public TMathFunc {
 public:
  explicit TPowerOptFunc(std::string name) : TMathFunc(std::move(name), 2, true) {}
  bool Exec(TCalcStack& stack) override;
  bool Optimize(const TCalcStack& constants, TRef<TCalcFunc>& replacement) override;
};

// x to the power y: y = 0 gives 1, x = 0 with y > 0 gives 0; a whole y within
// the 32-bit range by repeated multiplication (a negative y gives the
// reciprocal), any other y as exp(y ln x).
double CalcPower(double x, double y);
// Nearest integer, halves to even.
double CalcRound(double x);

}  // namespace zol

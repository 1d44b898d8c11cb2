// The expression calculator: values, compiled command lists (constant
// folding), error codes and texts, and the limits that keep hostile
// formulas from exhausting the stack.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/calc_command.h"
#include "calc/expression_parser.h"
#include "calc/function_library.h"
#include "calc/math_functions.h"

namespace zol {
namespace {

// A variable the caller resolves: "x" reads a value the test sets.
class TTestVariable : public TCalcFunc {
 public:
  // Exec reads x_ through the pointer each time it runs. The traces show that calls to x are never
  // folded, so one compiled list follows every new x_.
  explicit TTestVariable(double* value) : TCalcFunc("x", 0, false), value_(value) {}
  bool Exec(TCalcStack& stack) override {
    stack.Push(*value_);
    return true;
  }

 private:
  double* value_;
};

struct TCompiled {
  bool ok = false;
  TCalcError error = TCalcError::None;
  std::string errorText;
  std::string trace;
  TCalcCmdList list;
};

class CalculatorTest : public ::testing::Test {
 protected:
  // The resolver gets the whole text and the start and length of each name. It hands back the
  // variable for "x" and null for anything else, which the error cases show as Unknown, for
  // example "foo".
  TCompiled Compile(const std::string& text) {
    TCompiled result;
    TExpressionParser parser(text);
    TRef<TCalcFunc> x = MakeRef<TTestVariable>(&x_);
    // Compiling from 0 over text.size() covers the whole text.
    result.ok = parser.Compile(result.list, 0, int(text.size()), [&](std::string_view all, int start, int length) {
      return all.substr(size_t(start), size_t(length)) == "x" ? x : nullptr;
    });
    result.error = parser.Error();
    result.errorText = parser.ErrorText();
    // Trace prints the commands, comma-separated, such as "call x, addc 6". After a failed compile
    // it is empty.
    result.trace = result.list.Trace();
    return result;
  }

  // The value of TEXT with x = X; NaN when it does not compile or run.
  double Value(const std::string& text, double x = 0) {
    x_ = x;
    TCompiled compiled = Compile(text);
    if (!compiled.ok) return NAN;
    TCalcStack stack;
    // A run counts only if it succeeds and leaves exactly one value. An empty list leaves none, so
    // Value would give NaN for it.
    if (!zol::Run(compiled.list, stack) || stack.Count() != 1) return NAN;
    return stack.Top();
  }

  double x_ = 0;
};

TEST_F(CalculatorTest, ValuesFollowPrecedenceSignsAndFunctions) {
  struct Case {
    const char* text;
    double x;
    double value;
  } cases[] = {
      {"1+2*3", 0, 7},
      {"(1+2)*3", 0, 9},
      {"10-4-3", 0, 3},  // left-associative
      {"64/4/2", 0, 8},
      {"-2*3", 0, -6},
      {"--2", 0, 2},
      {"-+-3", 0, 3},
      {"2*-x", 5, -10},
      {"-x*2", 3, -6},
      {"-(-x)", 4, 4},
      {"2*3+x", 1, 7},
      {"10-x", 3, 7},
      {"1/x", 4, 0.25},
      {"x/4", 2, 0.5},
      {"x*x-2*x+1", 3, 4},
      {" 1 +\t2 ", 0, 3},
      {"1.5e2", 0, 150},
      {"2.5E-1", 0, 0.25},
      {"Pi", 0, 3.141592653589793},
      {"pi*2", 0, 6.283185307179586},
      {"Sin(Pi/2)", 0, 1},
      {"Cos(0)", 0, 1},
      {"Tan(0)", 0, 0},
      {"Cotan(Pi/4)", 0, 1},
      {"ArcSin(1)", 0, 1.5707963267948966},
      {"ArcCos(1)", 0, 0},
      {"ArcTan(1)*4", 0, 3.141592653589793},
      {"ArcTan2(1,0)", 0, 1.5707963267948966},
      {"Hypot(3,4)", 0, 5},
      {"Sqrt(x)", 16, 4},
      {"Power(2,10)", 0, 1024},
      {"Pow(x,-2)", 2, 0.25},
      {"Power(x,0)", 0, 1},
      {"Power(0,x)", 3, 0},
      {"Power(x,0.5)", 9, 3},
      {"Power(x,2)", 7, 49},
      {"Sqr(x)", -3, 9},
      {"Abs(-x)", 2, 2},
      {"Frac(x)", -2.75, -0.75},
      {"Round(2.5)", 0, 2},
      {"Round(3.5)", 0, 4},
      {"Round(-x)", 2.5, -2},
      {"Trunc(-2.7)", 0, -2},
      {"Ceil(x)", 1.2, 2},
      {"Lerp(10,20,x)", 0.25, 12.5},
      {"Lerp(x,x*3,0.5)", 2, 4},
  };
  // The cases include Round(2.5) = 2, Round(3.5) = 4 and Round(-2.5) = -2, so halves round to
  // even.
  for (const Case& c : cases) EXPECT_NEAR(Value(c.text, c.x), c.value, 1e-12) << c.text;
}

TEST_F(CalculatorTest, ConstantsAreFoldedIntoTheCommandList) {
  struct Case {
    const char* text;
    const char* trace;
  } cases[] = {
      {"2*3+x", "call x, addc 6"},
      {"-x*2", "call x, mulc -2"},
      {"-(-x)", "call x, neg, neg"},
      {"x*1", "call x"},
      {"x*-1", "call x, neg"},
      {"0+x", "call x"},
      {"10-x", "call x, csub 10"},
      {"1/x", "call x, cdiv 1"},
      {"x/4", "call x, mulc 0.25"},
      {"Power(x,2)", "call x, call(1) Sqr"},
      {"Power(x,3)", "call x, load 3, call(2) Power"},
      {"-x+5", "call x, csub 5"},
      {"x+1+2", "call x, addc 3"},
      {"x-1+1", "call x"},
      {"(5-x)+1", "call x, csub 6"},
      {"x*2*3", "call x, mulc 6"},
      {"(2/x)*3", "call x, cdiv 6"},
      {"2*x*0.5", "call x"},
      {"x-y", ""},  // y is unknown: nothing is left
      {"Sin(Pi/2)*x", "call x"},
      {"Rnd", "call Rnd"},
      {"x*x", "call x, call x, mul"},
      {"x/x", "call x, call x, div"},
      {"Lerp(x,1,2)", "call x, load 1, load 2, call(3) Lerp"},
  };
  // Constants fold into commands that take the constant as an operand. "10-x" becomes csub 10 and
  // "x/4" becomes mulc 0.25. "Sin(Pi/2)*x" folds to a multiplication by 1, which is dropped.
  // "Power(x,2)" becomes Sqr. "x-y" fails, so its list and trace are empty.
  for (const Case& c : cases) EXPECT_EQ(Compile(c.text).trace, c.trace) << c.text;
}

TEST_F(CalculatorTest, ErrorsCarryTheirCodeAndText) {
  struct Case {
    const char* text;
    TCalcError error;
    const char* errorText;
  } cases[] = {
      {"x/0", TCalcError::DivisionByZero, ""},
      {"x/(1-1)", TCalcError::DivisionByZero, ""},
      {"Sin", TCalcError::Expected, "("},
      {"Sin x", TCalcError::Expected, "("},
      {"Sin(1", TCalcError::Expected, ")"},
      {"ArcTan2(1)", TCalcError::Expected, ","},
      {"foo(1)", TCalcError::Unknown, "foo"},
      {"x+bar", TCalcError::Unknown, "bar"},
      {"1.5e", TCalcError::InvalidNumber, "1.5e"},
      {"2e+", TCalcError::InvalidNumber, "2e+"},
      {"1e999", TCalcError::InvalidNumber, "1e999"},
      {".5", TCalcError::Expected, "Expression"},
      {"", TCalcError::Expected, "Expression"},
      {"1+", TCalcError::Expected, "Expression"},
      {"(1+2", TCalcError::Expected, "Operator or \")\""},
      {"1 2", TCalcError::Expected, "Operator"},
      {"1)", TCalcError::Expected, "Operator"},
      {"2^3", TCalcError::Unknown, "^"},
      {"Sqrt(-1)", TCalcError::CallError, "Sqrt(-1)"},
      {"ArcSin(2)+x", TCalcError::CallError, "ArcSin(2)"},
      {"Ln(2)", TCalcError::Unknown, "Ln"},
  };
  for (const Case& c : cases) {
    // Every failure must leave the list empty. Division by a constant zero, and calls such as
    // Sqrt(-1) that are evaluated while folding, are caught at compile time. A CallError's text is
    // the failing call.
    TCompiled compiled = Compile(c.text);
    EXPECT_FALSE(compiled.ok) << c.text;
    EXPECT_EQ(compiled.error, c.error) << c.text;
    EXPECT_EQ(compiled.errorText, c.errorText) << c.text;
    EXPECT_TRUE(compiled.list.Empty()) << c.text;
  }
  EXPECT_EQ(CalcErrorText(TCalcError::None), "No Error");
  EXPECT_EQ(CalcErrorText(TCalcError::Expected), "Expected");
  EXPECT_EQ(CalcErrorText(TCalcError::InvalidNumber), "Invalid Number Format");
  EXPECT_EQ(CalcErrorText(TCalcError::DivisionByZero), "Division by Zerro");
  EXPECT_EQ(CalcErrorText(TCalcError::Unknown), "Unknown Function or Variable");
  EXPECT_EQ(CalcErrorText(TCalcError::CallError), "Function Call Error");
}

TEST_F(CalculatorTest, FaultsAtRunTimeFailTheRun) {
  // Each compiles; running it faults as the floating-point unit would.
  for (const char* text : {"1/x", "x/x", "Sqrt(x-1)", "Power(x,2000)*Power(x,2000)", "1e300*x*1e300", "ArcCos(x)"}) {
    x_ = 0;
    TCompiled compiled = Compile(text);
    ASSERT_TRUE(compiled.ok) << text;
    // x_ is 0 while compiling, so that nothing folds away. Before the run it becomes 10 for the
    // Power texts, which overflow at 10^2000, and 2 for ArcCos, which is out of its domain. It
    // stays 0 for the rest, giving 1/0, 0/0 and Sqrt(-1).
    x_ = std::string(text).find("Power") != std::string::npos ? 10 : std::string(text) == "ArcCos(x)" ? 2 : 0;
    TCalcStack stack;
    EXPECT_FALSE(zol::Run(compiled.list, stack)) << text;
  }
  TCalcCmdList empty;
  TCalcStack stack;
  // Running an empty list succeeds and pushes nothing.
  EXPECT_TRUE(zol::Run(empty, stack));
  EXPECT_EQ(stack.Count(), 0u);
}

TEST_F(CalculatorTest, RndStaysWithinItsRangeAndIsNotFolded) {
  for (int i = 0; i < 200; ++i) {
    // Each Value call compiles and runs again, so 200 readings are 200 separate Rnd calls. Each
    // must lie between 0 and 1, inclusive.
    const double r = Value("Rnd");
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 1);
  }
}

TEST_F(CalculatorTest, DeepNestingAndLongFormulasAreRefused) {
  const int deep = 100000;
  for (const std::string& text : {std::string(deep, '(') + "1" + std::string(deep, ')'),
                                  std::string(60000, '-') + "1",  // signs loop, they do not nest
                                  [] {
                                    std::string s;
                                    for (int i = 0; i < 500; ++i) s += "Sin(";
                                    return s + "1" + std::string(500, ')');
                                  }()}) {
    TCompiled compiled = Compile(text);
    if (text[0] == '-') {
      EXPECT_TRUE(compiled.ok);
      continue;
    }
    // Both 100000 nested parentheses and 500 nested Sin( calls are refused with Expected
    // "Expression". So nested function calls also hit the depth limit.
    EXPECT_FALSE(compiled.ok);
    EXPECT_EQ(compiled.error, TCalcError::Expected);
    EXPECT_EQ(compiled.errorText, "Expression");
  }
  // At the limit it still compiles.
  const int depth = TExpressionParser::kMaxDepth;
  // Exactly kMaxDepth parentheses around x still compile.
  EXPECT_TRUE(Compile(std::string(size_t(depth), '(') + "x" + std::string(size_t(depth), ')')).ok);
  std::string longSum = "x";
  while (longSum.size() <= size_t(TExpressionParser::kMaxLength)) longSum += "+x";
  TCompiled tooLong = Compile(longSum);
  EXPECT_FALSE(tooLong.ok);
  EXPECT_EQ(tooLong.error, TCalcError::Expected);
}

TEST_F(CalculatorTest, CompilesAWindowOfTheText) {
  TExpressionParser parser("ignored[2*3+1]ignored");
  TCalcCmdList list;
  // Offset 8 is just past "ignored[", so the window is "2*3+1", which folds to load 7.
  ASSERT_TRUE(parser.Compile(list, 8, 5));
  EXPECT_EQ(list.Trace(), "load 7");
  // A window past the end is clipped to the text.
  EXPECT_FALSE(parser.Compile(list, 8, 1000));
  EXPECT_EQ(parser.Error(), TCalcError::Unknown);  // "]" is no operator
  EXPECT_EQ(parser.ErrorText(), "]");
  // A negative start, or a start past the end of the text, fails. The second of these reports
  // Expected "Expression".
  EXPECT_FALSE(parser.Compile(list, -5, 3));
  EXPECT_FALSE(parser.Compile(list, 1000, 3));
  EXPECT_EQ(parser.ErrorText(), "Expression");
}

TEST_F(CalculatorTest, TheLibraryFindsNamesInAnyCaseAndTakesNewFunctions) {
  EXPECT_TRUE(FindFunction("SQRT"));
  EXPECT_TRUE(FindFunction("arctan2"));
  EXPECT_FALSE(FindFunction("NoSuchFunction"));
  EXPECT_FALSE(FindFunction(""));
  // The constant is added to the library shared by every compile. The resolver then finds it in
  // lowercase, and with x = 1 the value is exactly 43.
  RegisterFunction(MakeRef<TMathConst>("CalculatorTestAnswer", 42));
  EXPECT_NEAR(Value("calculatortestanswer+x", 1), 43, 0);
}

}  // namespace
}  // namespace zol

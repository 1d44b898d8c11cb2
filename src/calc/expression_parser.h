// TExpressionParser: compiles a formula of the project text into stack
// commands in one pass, folding constants as it emits them. Names are given
// to the caller's resolver first, then looked up in the function library.
// One parser per compile; the command list it fills belongs to the caller.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "calc/calc_command.h"
#include "calc/calc_error.h"
#include "calc/calc_function.h"

namespace zol {

// A name of the formula (TEXT, the window START, LENGTH) as the caller
// understands it; none sends the name to the library.
using TCalcResolver = std::function<TRef<TCalcFunc>(std::string_view text, int start, int length)>;

class TExpressionParser {
 public:
  // Parentheses, signs and argument lists nest at most this deep; a deeper
  // formula is refused ("Expected" "Expression") instead of running the
  // parser's recursion past its stack.
  static constexpr int kMaxDepth = 64;
  // The longest window compiled; a longer one is refused the same way.
  static constexpr int kMaxLength = 65536;

  explicit TExpressionParser(std::string text) : text_(std::move(text)) {}

  // Compiles the window [START, START + LENGTH) of the text (clipped to it)
  // into LIST, which is cleared first. True only when the whole window is
  // one expression; otherwise LIST is left empty and the error is set.
  bool Compile(TCalcCmdList& list, int start, int length, TCalcResolver resolver = {});
  bool Compile(TCalcCmdList& list) { return Compile(list, 0, int(text_.size())); }

  TCalcError Error() const { return error_; }
  // What the error concerns: what was expected, the name or number, or the
  // failed call's source text.
  const std::string& ErrorText() const { return errorText_; }
  // The error's text and what it concerns, for a log line.
  std::string ErrorMessage() const;

 private:
  enum class TKind { End = -1, Other = 0, Operator = 1, Number = 2, Name = 3 };

  void Next();
  std::string_view Token() const { return std::string_view(text_).substr(size_t(tokStart_), size_t(tokEnd_ - tokStart_)); }
  bool IsOp(char c) const { return kind_ == TKind::Operator && text_[size_t(tokStart_)] == c; }
  bool Fail(TCalcError error, std::string text);
  bool FailAtOperator(std::string_view expected);

  bool Expression(int depth);
  bool Term(int depth);
  bool Factor(int depth);
  bool Primary(int depth);
  bool Number();
  bool Call(TRef<TCalcFunc> function, int sourceStart, int depth);

  // Emitting with constant folding.
  void EmitBinary(char op);
  bool EmitDivide();
  void EmitNegate();
  void EmitAddC(double c);
  void EmitMulC(double c);
  void EmitConstOp(TCalcOp op, double c);
  bool EmitCall(const TRef<TCalcFunc>& function);
  bool TopConst() const { return !list_->Empty() && list_->Last().IsLoad(); }
  // Whether the operand left of the top subtree is a constant; its index.
  int LeftConstIndex() const;

  std::string text_;
  int start_ = 0, end_ = 0;
  int tokStart_ = 0, tokEnd_ = 0;
  TKind kind_ = TKind::End;
  double number_ = 0;
  bool numberBad_ = false;
  std::string_view source_;  // the call being emitted, for its error
  TCalcCmdList* list_ = nullptr;
  TCalcError error_ = TCalcError::None;
  std::string errorText_;
  TCalcResolver resolver_;
};

}  // namespace zol

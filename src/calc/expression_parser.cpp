/*
 * Compiles formula text into a TCalcCmdList by recursive descent and folds constants while it
 * emits. Next cuts the text into tokens. Expression, Term and Factor handle precedence: + and -
 * bind loosest, then * and /, then signs, parentheses, numbers and names. The Emit helpers rewrite
 * the end of the list, so constant operands become a single Load or a command that carries its
 * constant, and pure calls with all-constant arguments are run at compile time. list_ and
 * resolver_ are set only for the length of one Compile, and any failure leaves the list empty.
 */
#include "calc/expression_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "calc/function_library.h"

namespace zol {
namespace {

// An AddC whose constant comes within this of 0 is dropped; a MulC within it of 1 is dropped, and
// one within it of -1 turns into Neg.
constexpr double kFoldEpsilon = 1e-8;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

}  // namespace

std::string TExpressionParser::ErrorMessage() const {
  std::string message(CalcErrorText(error_));
  // For example, `Unknown Function or Variable "foo"`.
  if (!errorText_.empty()) message += " \"" + errorText_ + "\"";
  return message;
}

bool TExpressionParser::Fail(TCalcError error, std::string text) {
  // The first error stands; later ones are its consequences.
  if (error_ == TCalcError::None) {
    error_ = error;
    errorText_ = std::move(text);
  }
  return false;
}

bool TExpressionParser::FailAtOperator(std::string_view expected) {
  if (kind_ == TKind::Other) return Fail(TCalcError::Unknown, std::string(Token()));
  return Fail(TCalcError::Expected, std::string(expected));
}

bool TExpressionParser::Compile(TCalcCmdList& list, int start, int length, TCalcResolver resolver) {
  list.Clear();
  list_ = &list;
  resolver_ = std::move(resolver);
  error_ = TCalcError::None;
  errorText_.clear();
  // Capping the size keeps start_, end_ and their sum inside int. The end is worked out in 64
  // bits, and a negative length gives an empty range, which then fails as Expected "Expression".
  const int size = int(std::min<size_t>(text_.size(), size_t(INT32_MAX / 2)));
  start_ = std::clamp(start, 0, size);
  end_ = length < 0 ? start_ : int(std::min<int64_t>(int64_t(start_) + length, size));
  tokStart_ = tokEnd_ = start_;
  bool ok = end_ - start_ <= kMaxLength || Fail(TCalcError::Expected, "Expression");
  if (ok) {
    Next();
    ok = Expression(0);
    // Anything left over after a complete expression fails: a stray character as Unknown, anything
    // else as Expected "Operator".
    if (ok && kind_ != TKind::End) ok = FailAtOperator("Operator");
  }
  if (!ok) list.Clear();
  list_ = nullptr;
  resolver_ = nullptr;
  return ok;
}

void TExpressionParser::Next() {
  // Bytes below 33 (space and control characters) count as white space.
  int pos = tokEnd_;
  while (pos < end_ && static_cast<unsigned char>(text_[size_t(pos)]) < 33) ++pos;
  tokStart_ = pos;
  if (pos >= end_) {
    tokEnd_ = pos;
    kind_ = TKind::End;
    return;
  }
  const char c = text_[size_t(pos)];
  if (std::string_view("()*+,-/").find(c) != std::string_view::npos) {
    kind_ = TKind::Operator;
    tokEnd_ = pos + 1;
    return;
  }
  // Past end_ this returns '\0', so scanning never reads beyond the given range.
  auto at = [&](int i) { return i < end_ ? text_[size_t(i)] : '\0'; };
  if (IsDigit(c)) {
    kind_ = TKind::Number;
    // A number is digits, an optional fraction and an optional signed exponent; ".5" is not a
    // number. "2e" has no exponent digits and is bad, and "1e400" fails from_chars as out of
    // range; either way the error only shows when the parser reaches the number.
    bool bad = false;
    while (IsDigit(at(pos))) ++pos;
    if (at(pos) == '.') {
      ++pos;
      while (IsDigit(at(pos))) ++pos;
    }
    if (at(pos) == 'e' || at(pos) == 'E') {
      ++pos;
      if (at(pos) == '+' || at(pos) == '-') ++pos;
      if (!IsDigit(at(pos))) bad = true;
      while (IsDigit(at(pos))) ++pos;
    }
    tokEnd_ = pos;
    number_ = 0;
    if (!bad) {
      const char* first = text_.data() + tokStart_;
      const auto [ptr, ec] = std::from_chars(first, text_.data() + tokEnd_, number_);
      bad = ec != std::errc() || ptr != text_.data() + tokEnd_ || !std::isfinite(number_);
    }
    numberBad_ = bad;
    return;
  }
  if (IsLetter(c)) {
    // After the first letter, digits and dots are allowed too, as in "a.b1".
    kind_ = TKind::Name;
    while (IsLetter(at(pos)) || IsDigit(at(pos)) || at(pos) == '.') ++pos;
    tokEnd_ = pos;
    return;
  }
  // Any other byte becomes a one-character token that FailAtOperator reports as Unknown.
  kind_ = TKind::Other;
  tokEnd_ = pos + 1;
}

bool TExpressionParser::Expression(int depth) {
  if (!Term(depth)) return false;
  while (IsOp('+') || IsOp('-')) {
    // The operator is read before Next moves tokStart_ on.
    const char op = text_[size_t(tokStart_)];
    Next();
    if (!Term(depth)) return false;
    // Emitting after the right operand keeps the list in postfix order: left, right, operator.
    EmitBinary(op);
  }
  return true;
}

bool TExpressionParser::Term(int depth) {
  if (!Factor(depth)) return false;
  while (IsOp('*') || IsOp('/')) {
    const char op = text_[size_t(tokStart_)];
    Next();
    if (!Factor(depth)) return false;
    if (op == '/') {
      if (!EmitDivide()) return false;
    } else {
      EmitBinary(op);
    }
  }
  return true;
}

bool TExpressionParser::Factor(int depth) {
  // Depth grows by one for each parenthesis and each call argument, so deep nesting fails instead
  // of recursing without end.
  if (depth > kMaxDepth) return Fail(TCalcError::Expected, "Expression");
  bool negate = false;
  // A run of signs collapses into one negation or none: "--x" and "-+-x" negate nothing.
  while (IsOp('+') || IsOp('-')) {
    if (IsOp('-')) negate = !negate;
    Next();
  }
  if (IsOp('(')) {
    Next();
    if (!Expression(depth + 1)) return false;
    if (!IsOp(')')) return FailAtOperator("Operator or \")\"");
    Next();
  } else if (!Primary(depth)) {
    return false;
  }
  // The sign applies to this factor alone, so "-2*3" is (-2)*3.
  if (negate) EmitNegate();
  return true;
}

bool TExpressionParser::Primary(int depth) {
  if (kind_ == TKind::Number) return Number();
  if (kind_ != TKind::Name) return Fail(TCalcError::Expected, "Expression");
  const int start = tokStart_;
  const int length = tokEnd_ - tokStart_;
  const std::string_view name = Token();
  TRef<TCalcFunc> function;
  // The resolver gets the whole text and the token's position and is asked first, so its variables
  // hide library names of the same spelling.
  if (resolver_) function = resolver_(text_, start, length);
  if (!function) function = FindFunction(name);
  if (!function) return Fail(TCalcError::Unknown, std::string(name));
  Next();
  return Call(std::move(function), start, depth);
}

bool TExpressionParser::Number() {
  if (numberBad_) return Fail(TCalcError::InvalidNumber, std::string(Token()));
  list_->Append({int32_t(TCalcOp::Load), nullptr, number_});
  Next();
  return true;
}

bool TExpressionParser::Call(TRef<TCalcFunc> function, int sourceStart, int depth) {
  const int n = function->ArgCount();
  int sourceEnd = tokStart_;
  // A function with arguments needs exactly ArgCount values in parentheses, separated by commas. A
  // function without arguments takes none, and its source text is just its name.
  if (n > 0) {
    if (!IsOp('(')) return Fail(TCalcError::Expected, "(");
    Next();
    for (int i = 0; i < n; ++i) {
      if (!Expression(depth + 1)) return false;
      const char closer = i + 1 < n ? ',' : ')';
      if (!IsOp(closer)) return Fail(TCalcError::Expected, std::string(1, closer));
      sourceEnd = tokEnd_;
      Next();
    }
  } else {
    sourceEnd = sourceStart + int(function->Name().size());
  }
  // source_ runs from the name to the closing parenthesis; a failing compile-time call reports it.
  source_ = std::string_view(text_).substr(size_t(sourceStart), size_t(std::max(0, sourceEnd - sourceStart)));
  return EmitCall(function);
}

// The right operand's subtree starts at SubtreeStart, so the command just before it ends the left
// operand. When that command is a Load, the left operand is that one constant.
int TExpressionParser::LeftConstIndex() const {
  const int rightStart = list_->SubtreeStart(list_->Length());
  const int leftLast = rightStart - 1;
  return leftLast >= 0 && (*list_)[leftLast].IsLoad() ? leftLast : -1;
}

void TExpressionParser::EmitBinary(char op) {
  const TCalcOp code = op == '+' ? TCalcOp::Add : op == '-' ? TCalcOp::Sub : TCalcOp::Mul;
  const bool rightConst = TopConst();
  const int left = LeftConstIndex();
  // Both operands constant: "2*3" becomes load 6. A fold that is not finite falls through and
  // emits the plain operation on both loads.
  if (rightConst && left >= 0) {
    const double a = (*list_)[left].constant;
    const double b = list_->Last().constant;
    const double r = code == TCalcOp::Add ? a + b : code == TCalcOp::Sub ? a - b : a * b;
    // A fold that overflows is left to fault when the formula runs.
    if (std::isfinite(r)) {
      list_->RemoveLast();
      list_->Last().constant = r;
      return;
    }
  } else if (rightConst) {
    const double c = list_->Last().constant;
    list_->RemoveLast();
    if (code == TCalcOp::Mul) EmitMulC(c);
    else EmitAddC(code == TCalcOp::Add ? c : -c);
    return;
  } else if (left >= 0) {
    const double c = (*list_)[left].constant;
    list_->RemoveAt(left);
    if (code == TCalcOp::Mul) EmitMulC(c);
    else if (code == TCalcOp::Add) EmitAddC(c);
    else EmitConstOp(TCalcOp::CSub, c);
    return;
  }
  list_->Append({int32_t(code), nullptr, 0});
}

bool TExpressionParser::EmitDivide() {
  const bool rightConst = TopConst();
  const int left = LeftConstIndex();
  // Dividing by a literal zero is a compile-time error, even "0/0".
  if (rightConst && list_->Last().constant == 0) return Fail(TCalcError::DivisionByZero, "");
  if (rightConst && left >= 0) {
    const double r = (*list_)[left].constant / list_->Last().constant;
    if (std::isfinite(r)) {
      list_->RemoveLast();
      list_->Last().constant = r;
      return true;
    }
  } else if (rightConst && std::isfinite(1 / list_->Last().constant)) {
    const double c = list_->Last().constant;
    list_->RemoveLast();
    EmitMulC(1 / c);
    return true;
  } else if (left >= 0) {
    const double c = (*list_)[left].constant;
    list_->RemoveAt(left);
    EmitConstOp(TCalcOp::CDiv, c);
    return true;
  }
  list_->Append({int32_t(TCalcOp::Div), nullptr, 0});
  return true;
}

void TExpressionParser::EmitNegate() {
  // A constant on top is negated in place instead of adding a Neg.
  if (TopConst()) {
    list_->Last().constant = -list_->Last().constant;
    return;
  }
  list_->Append({int32_t(TCalcOp::Neg), nullptr, 0});
}

void TExpressionParser::EmitConstOp(TCalcOp op, double c) {
  list_->Append({int32_t(op), nullptr, c});
}

// Merges with the command before it. After Neg, +c gives c - top (CSub c). After AddC or CSub, the
// constants add up. An AddC that ends up near 0 is removed, and a CSub near 0 becomes Neg; "x-3+3"
// compiles to x alone.
void TExpressionParser::EmitAddC(double c) {
  TCalcCommand* last = list_->Empty() ? nullptr : &list_->Last();
  if (last && last->code == int32_t(TCalcOp::Neg)) {
    last->code = int32_t(TCalcOp::CSub);
    last->constant = c;
  } else if (last && (last->code == int32_t(TCalcOp::AddC) || last->code == int32_t(TCalcOp::CSub))) {
    last->constant += c;
  } else {
    list_->Append({int32_t(TCalcOp::AddC), nullptr, c});
    last = &list_->Last();
  }
  if (std::fabs(last->constant) < kFoldEpsilon) {
    if (last->code == int32_t(TCalcOp::AddC)) {
      list_->RemoveLast();
    } else {
      last->code = int32_t(TCalcOp::Neg);
      last->constant = 0;
    }
  }
}

// After Neg, *c becomes MulC -c. MulC and CDiv multiply their constant, since (a/x)*c is (a*c)/x.
// Only a resulting MulC is simplified: "x*2*0.5" leaves x alone, and a product near -1 becomes
// Neg.
void TExpressionParser::EmitMulC(double c) {
  TCalcCommand* last = list_->Empty() ? nullptr : &list_->Last();
  if (last && last->code == int32_t(TCalcOp::Neg)) {
    last->code = int32_t(TCalcOp::MulC);
    last->constant = -c;
  } else if (last && (last->code == int32_t(TCalcOp::MulC) || last->code == int32_t(TCalcOp::CDiv))) {
    last->constant *= c;
  } else {
    list_->Append({int32_t(TCalcOp::MulC), nullptr, c});
    last = &list_->Last();
  }
  if (last->code != int32_t(TCalcOp::MulC)) return;
  if (std::fabs(last->constant - 1) < kFoldEpsilon) {
    list_->RemoveLast();
  } else if (std::fabs(last->constant + 1) < kFoldEpsilon) {
    last->code = int32_t(TCalcOp::Neg);
    last->constant = 0;
  }
}

bool TExpressionParser::EmitCall(const TRef<TCalcFunc>& function) {
  const int n = function->ArgCount();
  const int length = list_->Length();
  // Counts the trailing Loads, up to n. A Load always closes a one-command subtree, so each of
  // them is a whole constant argument.
  int constants = 0;
  while (constants < n && constants < length && (*list_)[length - 1 - constants].IsLoad()) ++constants;

  // A pure function whose arguments are all constant is run now and replaced by a Load of its
  // result. A failed Exec, a result count other than one, or a result that is not finite is a
  // CallError.
  if (function->Pure() && constants == n) {
    TCalcStack stack;
    for (int i = length - n; i < length; ++i) stack.Push((*list_)[i].constant);
    for (int i = 0; i < n; ++i) list_->RemoveLast();
    if (!function->Exec(stack) || stack.Count() != 1 || !std::isfinite(stack.Top()))
      return Fail(TCalcError::CallError, std::string(source_));
    list_->Append({int32_t(TCalcOp::Load), nullptr, stack.Top()});
    return true;
  }
  // Optimize sees the trailing constants. Its replacement is taken only when it drops between one
  // and `constants` arguments; the dropped constants are removed from the end of the list.
  if (constants > 0) {
    TCalcStack stack;
    for (int i = length - constants; i < length; ++i) stack.Push((*list_)[i].constant);
    TRef<TCalcFunc> replacement;
    if (function->Optimize(stack, replacement) && replacement) {
      const int m = replacement->ArgCount();
      if (m >= 0 && m < n && n - m <= constants) {
        for (int i = 0; i < n - m; ++i) list_->RemoveLast();
        list_->Append({int32_t(TCalcOp::Call) + m, std::move(replacement), 0});
        return true;
      }
    }
  }
  // Otherwise the original function is called with all n arguments on the stack.
  list_->Append({int32_t(TCalcOp::Call) + n, function, 0});
  return true;
}

}  // namespace zol

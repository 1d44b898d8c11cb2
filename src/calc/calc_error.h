// The calculator's error codes and their texts.
#pragma once

#include <string_view>

namespace zol {

enum class TCalcError : int {
  None = 0,
  Expected = 1,
  InvalidNumber = 2,
  DivisionByZero = 3,
  Unknown = 4,
  CallError = 5,
};

// "No Error", "Expected", "Invalid Number Format", "Division by Zerro",
// "Unknown Function or Variable", "Function Call Error".
std::string_view CalcErrorText(TCalcError error);

}  // namespace zol

/*
 * Gives each calculator error code its display text; a value outside the enumeration yields "No
 * Error".
 */
#include "calc/calc_error.h"

namespace zol {

std::string_view CalcErrorText(TCalcError error) {
  switch (error) {
    case TCalcError::None: return "No Error";
    case TCalcError::Expected: return "Expected";
    case TCalcError::InvalidNumber: return "Invalid Number Format";
    case TCalcError::DivisionByZero: return "Division by Zerro";
    case TCalcError::Unknown: return "Unknown Function or Variable";
    case TCalcError::CallError: return "Function Call Error";
  }
  return "No Error";
}

}  // namespace zol

// The process-wide library of functions formulas may call. Built on first
// use under a process-wide lock; 16 buckets chosen by a hash of the name,
// each a list that only grows at its head (compare-and-swap), so readers
// never need the lock and always see a whole list. Any thread.
#pragma once

#include <string_view>

#include "calc/calc_function.h"
#include "foundation/ref.h"

namespace zol {

// The function of that name (any letter case), with a reference of its own;
// none when the library has none.
TRef<TCalcFunc> FindFunction(std::string_view name);
// Adds FUNCTION; a later function of the same name hides an earlier one.
void RegisterFunction(TRef<TCalcFunc> function);

}  // namespace zol

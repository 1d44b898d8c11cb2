// TCalcStack: the value stack a command list runs on. Grows as needed and
// keeps its storage between runs, so a compiled formula evaluated every
// frame allocates nothing after its first run. One per running list; not
// shared between threads.
#pragma once

#include <cstddef>
#include <vector>

namespace zol {

class TCalcStack {
 public:
  TCalcStack() : values_(8) {}

  size_t Count() const { return count_; }
  void Clear() { count_ = 0; }
  void Push(double value) {
    if (count_ == values_.size()) values_.resize(values_.size() * 2);
    values_[count_++] = value;
  }
  double Pop() { return values_[--count_]; }
  double& Top() { return values_[count_ - 1]; }
  double Top() const { return values_[count_ - 1]; }
  // The value INDEX places below the top (0: the top).
  double Peek(size_t index) const { return values_[count_ - 1 - index]; }
  // Drops N values.
  void Drop(size_t n) { count_ -= n; }

 private:
  std::vector<double> values_;
  size_t count_ = 0;
};

}  // namespace zol

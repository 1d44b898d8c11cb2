// EDialogError: a dialog that cannot run (no window can be made for it).
#pragma once

#include <stdexcept>

namespace zol {

class EDialogError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace zol

// TTimingReader: what readers of the current show time see of it: one
// question, the time. The slide producer and every draw container hold one;
// TTiming is the one the engine writes. Any thread.
#pragma once

#include "foundation/ref_object.h"

namespace zol {

class TTimingReader : public TRefObject {
 public:
  // The current show time, milliseconds.
  virtual double GetTime() const = 0;
};

}  // namespace zol

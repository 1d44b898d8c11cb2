// EZDecompressionError: compressed data that cannot be inflated, inflates past
// its ceiling, or an operation a decompressor cannot do ("Invalid ZStream
// operation!"). It is a stream error: whoever reads a stored file handles a
// damaged one as it handles any other read failure.
#pragma once

#include "foundation/stream.h"

namespace zol {

class EZDecompressionError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

}  // namespace zol

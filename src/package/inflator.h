// TInflator: inflates a whole raw-deflate stream from an input stream into an
// output stream, no further than its ceiling (used for prepared pictures).
// One user at a time.
#pragma once

#include <functional>

#include "foundation/ref_object.h"
#include "foundation/stream.h"
#include "package/inflate_limits.h"

namespace zol {

class TInflator : public TRefObject {
 public:
  using ProgressRoutine = std::function<void()>;

  explicit TInflator(int64_t ceiling = kMaxStoredFileBytes) : ceiling_(ceiling) {}

  void SetProgress(ProgressRoutine progress) { progress_ = std::move(progress); }
  // Raises EZDecompressionError when the data is broken, cut short or would
  // inflate past the ceiling, or when OUTPUT takes fewer bytes than given.
  void Inflate(TStream& input, TStream& output);

 private:
  ProgressRoutine progress_;
  int64_t ceiling_;
};

}  // namespace zol

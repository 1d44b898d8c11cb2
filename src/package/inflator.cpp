/*
 * Inflates in 32 KiB buffers. Input is read only once the inflater has used up what it was last
 * fed, and each produced block is written out at once. The loop runs while the bounded inflater is
 * in its running state.
 */
#include "package/inflator.h"

#include <vector>

#include "package/bounded_inflater.h"
#include "package/z_decompression_error.h"

namespace zol {
namespace {
constexpr size_t kBufferSize = 32768;
}  // namespace

void TInflator::Inflate(TStream& input, TStream& output) {
  TBoundedInflater inflater(TDeflateFormat::Raw, ceiling_);
  std::vector<unsigned char> in(kBufferSize), out(kBufferSize);
  while (inflater.State() == TBoundedInflater::TState::Running) {
    if (inflater.InputLeft() == 0) {
      const size_t got = input.Read(in.data(), in.size());
      if (progress_) progress_();
      // Input that ends before the deflate data does is zlib's buffer error.
      if (got == 0) throw EZDecompressionError(kInflateCutShortMessage);
      inflater.Feed(in.data(), got);
    }
    const size_t produced = inflater.Inflate(out.data(), out.size());
    if (produced > 0 && output.Write(out.data(), produced) != produced)
      throw EZDecompressionError(kInflateCutShortMessage);
  }
  // The loop ends the same way on finishing and on failure, so this raises any failure, a ceiling
  // overrun included.
  inflater.RaiseIfFailed();
}

}  // namespace zol

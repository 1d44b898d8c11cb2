/*
 * Raw-deflate reading for package files: inflation runs under the given ceiling, the reported size
 * is the one the caller declared, and resizing always raises.
 */
#include "package/inflate_stream.h"

#include "package/z_decompression_error.h"

namespace zol {

TInflateStream::TInflateStream(TRef<TStream> source, int64_t declaredSize, int64_t ceiling)
    : TZDecompressionStream(std::move(source), TDeflateFormat::Raw, ceiling), declaredSize_(declaredSize) {}

void TInflateStream::SetPosition(int64_t position) {
  if (position != GetPosition()) Seek(position, TSeekOrigin::Beginning);
}

void TInflateStream::SetSize(int64_t) {
  throw EZDecompressionError("Invalid ZStream operation!");
}

}  // namespace zol

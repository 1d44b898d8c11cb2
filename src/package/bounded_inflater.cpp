/*
 * Drives one zlib inflate stream. Feed sets the input, and Inflate starts zlib lazily on its first
 * call, choosing raw or zlib framing at that point. Inflate then loops until OUT is full or the
 * data ends, breaks, runs out of input or would pass the ceiling, and state_ records which of
 * these happened. Once state_ leaves Running, Inflate returns 0 until Reset ends the zlib stream.
 * InflateBytes drives one inflater over a buffer in memory: it feeds pieces zlib can count and
 * appends each 64 KiB block to the output vector.
 */
#include "package/bounded_inflater.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "package/z_decompression_error.h"

namespace zol {
namespace {

bool HasZlibHeader(const Bytef* data, size_t count) {
  // A zlib head has compression method 8 in the low nibble and a window of at most 32 KiB in the
  // high nibble. The two bytes, read as one big-endian number, must also divide by 31.
  return count >= 2 && (data[0] & 0x0F) == 8 && (data[0] >> 4) <= 7 && (data[0] * 256 + data[1]) % 31 == 0;
}

}  // namespace

struct TBoundedInflater::ZState {
  z_stream stream{};
  bool initialised = false;
  ~ZState() { End(); }
  void End() {
    if (initialised) inflateEnd(&stream);
    initialised = false;
  }
};

TBoundedInflater::TBoundedInflater(TDeflateFormat format, int64_t ceiling)
    : format_(format), ceiling_(std::max<int64_t>(ceiling, 0)), z_(std::make_unique<ZState>()) {}

TBoundedInflater::~TBoundedInflater() = default;

void TBoundedInflater::Feed(const void* data, size_t count) {
  // zlib counts its input in 32 bits; callers feed blocks, never that much.
  z_->stream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
  z_->stream.avail_in = uInt(std::min<size_t>(count, UINT_MAX));
}

size_t TBoundedInflater::InputLeft() const {
  return z_->stream.avail_in;
}

bool TBoundedInflater::Begin() {
  if (z_->initialised) return true;
  z_stream& zs = z_->stream;
  // Negative window bits tell zlib the data has no header. Detect looks at the first fed bytes, so
  // Feed must come before the first Inflate, or the data is taken as raw.
  int windowBits = -15;
  if (format_ == TDeflateFormat::Zlib ||
      (format_ == TDeflateFormat::Detect && HasZlibHeader(zs.next_in, zs.avail_in)))
    windowBits = 15;
  // inflateInit2 keeps the input pointers it is given.
  const int rc = inflateInit2(&zs, windowBits);
  if (rc != Z_OK) {
    state_ = TState::Broken;
    zlibCode_ = rc;
    return false;
  }
  z_->initialised = true;
  return true;
}

size_t TBoundedInflater::Inflate(void* out, size_t count) {
  if (state_ != TState::Running || count == 0) return 0;
  if (!Begin()) return 0;
  z_stream& zs = z_->stream;
  auto* bytes = static_cast<Bytef*>(out);
  size_t produced = 0;
  while (produced < count) {
    // Room for one byte past the ceiling: getting it shows the data goes on.
    const int64_t allowed = ceiling_ - totalOut_ + 1;
    const size_t room = size_t(std::min<int64_t>({int64_t(count - produced), allowed, int64_t(UINT_MAX)}));
    zs.next_out = bytes + produced;
    zs.avail_out = uInt(room);
    const int rc = inflate(&zs, Z_NO_FLUSH);
    size_t got = room - zs.avail_out;
    // Say the ceiling is 100 and 95 bytes are out: allowed is 6. If zlib fills all 6, got is cut
    // to 5, totalOut_ becomes 100 and the state becomes PastCeiling. The sixth byte lands in OUT
    // but is not counted.
    if (totalOut_ + int64_t(got) > ceiling_) {
      got = size_t(ceiling_ - totalOut_);
      totalOut_ = ceiling_;
      state_ = TState::PastCeiling;
      return produced + got;
    }
    totalOut_ += int64_t(got);
    produced += got;
    if (rc == Z_STREAM_END) {
      state_ = TState::Ended;
      break;
    }
    if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_STREAM_ERROR || rc == Z_MEM_ERROR) {
      state_ = TState::Broken;
      // Z_NEED_DICT is reported as Z_DATA_ERROR, so Error() gives zError's data-error message for
      // it.
      zlibCode_ = rc == Z_NEED_DICT ? Z_DATA_ERROR : rc;
      break;
    }
    // Z_BUF_ERROR: nothing could move. Otherwise the input ran out first.
    if (rc == Z_BUF_ERROR || (zs.avail_in == 0 && zs.avail_out > 0)) break;
  }
  return produced;
}

const char* TBoundedInflater::Error() const {
  switch (state_) {
    case TState::Broken:
      return zError(zlibCode_);
    case TState::PastCeiling:
      return kInflateCeilingMessage;
    default:
      return "";
  }
}

void TBoundedInflater::RaiseIfFailed() const {
  if (Failed()) throw EZDecompressionError(Error());
}

void TBoundedInflater::Reset() {
  z_->End();
  // A zeroed stream drops the fed input as well. Feed again before the next Inflate, which then
  // detects the format afresh.
  z_->stream = z_stream{};
  state_ = TState::Running;
  zlibCode_ = 0;
  totalOut_ = 0;
}

TInflateResult InflateBytes(std::span<const uint8_t> data, size_t limit, std::vector<uint8_t>& out) {
  out.clear();
  TBoundedInflater inflater(TDeflateFormat::Detect, int64_t(std::min<size_t>(limit, INT64_MAX)));
  size_t consumed = 0;
  uint8_t block[65536];
  for (;;) {
    if (inflater.InputLeft() == 0 && consumed < data.size()) {
      const size_t piece = std::min<size_t>(data.size() - consumed, UINT_MAX);
      inflater.Feed(data.data() + consumed, piece);
      consumed += piece;
    }
    const size_t got = inflater.Inflate(block, sizeof block);
    out.insert(out.end(), block, block + got);
    switch (inflater.State()) {
      case TBoundedInflater::TState::Ended:
        return TInflateResult::Ok;
      case TBoundedInflater::TState::PastCeiling:
        return TInflateResult::TooLarge;
      case TBoundedInflater::TState::Broken:
        return TInflateResult::Broken;
      case TBoundedInflater::TState::Running:
        break;
    }
    // A state of Running with nothing produced and all input handed over means the deflate data
    // stops before its last block.
    if (got == 0 && inflater.InputLeft() == 0 && consumed >= data.size())
      return TInflateResult::Broken;  // cut short
  }
}

}  // namespace zol

// TBoundedInflater: the program's one zlib inflater. Inflates raw deflate or
// zlib-wrapped data fed to it piece by piece, and stops while it inflates
// when the output would pass its ceiling, so that no caller ever holds more
// than the ceiling. Every decompressor of the program (streams, whole-stream
// inflation, picture payloads) is built on it. One user at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zol {

enum class TDeflateFormat {
  Raw,     // deflate data without header (stored files, the directory)
  Zlib,    // with the zlib header and checksum
  Detect,  // zlib-wrapped when the first two bytes are a zlib header, else raw
};

class TBoundedInflater {
 public:
  enum class TState {
    Running,      // more output may come with more input
    Ended,        // the deflate data ended; later input is not ours
    Broken,       // zlib refused the data (Error() says why)
    PastCeiling,  // the output would have passed the ceiling
  };

  TBoundedInflater(TDeflateFormat format, int64_t ceiling);
  ~TBoundedInflater();
  TBoundedInflater(const TBoundedInflater&) = delete;
  TBoundedInflater& operator=(const TBoundedInflater&) = delete;

  // The next compressed bytes; they must stay valid until InputLeft() is 0.
  void Feed(const void* data, size_t count);
  size_t InputLeft() const;

  // Inflates into OUT, at most COUNT bytes, and returns the count produced:
  // fewer when the input is used up, the data ends, breaks or would pass the
  // ceiling (State() tells which). Never raises.
  size_t Inflate(void* out, size_t count);

  TState State() const { return state_; }
  bool Failed() const { return state_ == TState::Broken || state_ == TState::PastCeiling; }
  // zlib's message for Broken, the ceiling's for PastCeiling, "" otherwise.
  const char* Error() const;
  // Raises EZDecompressionError with Error() when Failed().
  void RaiseIfFailed() const;

  int64_t TotalOut() const { return totalOut_; }
  int64_t Ceiling() const { return ceiling_; }
  // Starts over for new data of the same format and ceiling.
  void Reset();

 private:
  struct ZState;
  bool Begin();

  const TDeflateFormat format_;
  const int64_t ceiling_;
  std::unique_ptr<ZState> z_;
  TState state_ = TState::Running;
  int zlibCode_ = 0;
  int64_t totalOut_ = 0;
};

// The message of an inflation stopped at its ceiling.
inline constexpr const char* kInflateCeilingMessage = "Inflated data over its size limit";
// zlib's message for deflate data that ends before its last block.
inline constexpr const char* kInflateCutShortMessage = "buffer error";

enum class TInflateResult {
  Ok,        // the whole deflate stream inflated
  TooLarge,  // it would inflate past the limit
  Broken,    // not deflate data, or cut short
};

// Inflates the whole of DATA (format told by its head, as TDeflateFormat::Detect)
// into OUT, at most LIMIT bytes. For payloads already in memory.
TInflateResult InflateBytes(std::span<const uint8_t> data, size_t limit, std::vector<uint8_t>& out);

}  // namespace zol

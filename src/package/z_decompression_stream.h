// TZDecompressionStream: inflates zlib-wrapped data read from a source
// stream, no further than its ceiling. Reads go forward only; seeking back is
// possible only to the start (which restarts inflation). One user at a time.
#pragma once

#include <functional>
#include <vector>

#include "foundation/ref.h"
#include "foundation/stream.h"
#include "package/bounded_inflater.h"
#include "package/inflate_limits.h"

namespace zol {

class TZDecompressionStream : public TStream {
 public:
  // Called after each refill of the input buffer.
  using ProgressRoutine = std::function<void()>;

  // Reading past CEILING inflated bytes raises EZDecompressionError.
  explicit TZDecompressionStream(TRef<TStream> source, int64_t ceiling = kMaxStoredFileBytes);

  void SetProgress(ProgressRoutine progress) { progress_ = std::move(progress); }

  int64_t GetPosition() override { return inflater_.TotalOut(); }
  void SetPosition(int64_t position) override { Seek(position, TSeekOrigin::Beginning); }
  int64_t GetSize() override { return -1; }
  void SetSize(int64_t) override {}
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;

  // Whether the deflate data ended with its last block (data cut short reads
  // as far as it goes, without an error).
  bool DataEnded() const { return inflater_.State() == TBoundedInflater::TState::Ended; }

 protected:
  TZDecompressionStream(TRef<TStream> source, TDeflateFormat format, int64_t ceiling);
  void Dispose() override;

 private:
  void Restart();
  void SkipForward(int64_t count);

  TRef<TStream> source_;
  int64_t resumePosition_;       // where the next refill reads the source
  const int64_t startPosition_;  // the source position at construction
  TBoundedInflater inflater_;
  std::vector<unsigned char> input_;
  ProgressRoutine progress_;
};

}  // namespace zol

// TCompressedFileStream: a compressed stored file (raw deflate in a window of
// its package) seen as its inflated bytes. It inflates as it is read, never
// further than the reader asks, and no further than the stored-file ceiling.
// The directory does not record the inflated size: the first question for it
// inflates to the end without keeping the bytes, except that a file of at most
// kKeepWhole bytes is then kept whole, so reading it afterwards costs nothing.
// Any position may be read; going back restarts inflation. One user at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/ref.h"
#include "foundation/stream.h"
#include "package/inflate_limits.h"
#include "package/inflate_stream.h"

namespace zol {

class TCompressedFileStream : public TStream {
 public:
  // Called after every inflated block; its answer is for loaders that poll it.
  using YieldRoutine = std::function<bool()>;

  static constexpr int64_t kKeepWhole = int64_t(4) << 20;
  static constexpr size_t kBlock = 65536;

  // WINDOW holds the deflate data; the stream owns it.
  explicit TCompressedFileStream(TRef<TStream> window, int64_t ceiling = kMaxStoredFileBytes);

  void SetYield(YieldRoutine routine) { yield_ = std::move(routine); }

  int64_t GetPosition() override { return position_; }
  // Only notes the place: the next read inflates up to it.
  void SetPosition(int64_t position) override;
  // Raises the file's error when its data is broken or inflates past the ceiling.
  int64_t GetSize() override;
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;

  // Whether the whole file is held in memory.
  bool KeptWhole() const { return keptWhole_; }

 protected:
  void Dispose() override;

 private:
  void Measure();
  // Inflates the block that holds position_; false when the file ends before it.
  bool Fill();
  void Yield() {
    if (yield_) yield_();
  }
  TRef<TInflateStream> NewInflater();

  TRef<TStream> window_;
  const int64_t ceiling_;
  TRef<TInflateStream> inflater_;  // made on the first read
  int64_t size_ = -1;              // -1 until known
  int64_t position_ = 0;
  bool keptWhole_ = false;
  std::vector<uint8_t> kept_;   // the whole file, when keptWhole_
  std::vector<uint8_t> block_;  // inflated bytes from blockStart_
  int64_t blockStart_ = 0;
  size_t blockLength_ = 0;
  YieldRoutine yield_;
};

}  // namespace zol

/*
 * Inflates zlib or raw deflate data from a source stream through a TBoundedInflater, filling a 64
 * KiB input buffer when it runs dry and remembering where in the source the next fill must read.
 * Seeking is emulated: a seek back to the start restarts inflation, a forward seek reads and
 * throws away, and any other move raises "Invalid ZStream operation!".
 */
#include "package/z_decompression_stream.h"

#include <algorithm>

#include "package/z_decompression_error.h"

namespace zol {

namespace {
constexpr size_t kInputBlock = 65536;
constexpr size_t kSkipPiece = 8192;
constexpr const char* kInvalidOperation = "Invalid ZStream operation!";
}  // namespace

TZDecompressionStream::TZDecompressionStream(TRef<TStream> source, int64_t ceiling)
    : TZDecompressionStream(std::move(source), TDeflateFormat::Zlib, ceiling) {}

TZDecompressionStream::TZDecompressionStream(TRef<TStream> source, TDeflateFormat format, int64_t ceiling)
    : source_(std::move(source)),
      resumePosition_(source_->GetPosition()),
      startPosition_(resumePosition_),
      inflater_(format, ceiling),
      input_(kInputBlock) {}

size_t TZDecompressionStream::Read(void* buffer, size_t count) {
  auto* out = static_cast<unsigned char*>(buffer);
  // The source may have moved since the last fill, so reading picks up exactly where that fill
  // stopped.
  if (source_->GetPosition() != resumePosition_) source_->SetPosition(resumePosition_);
  size_t done = 0;
  bool sourceEnded = false;
  while (done < count && inflater_.State() == TBoundedInflater::TState::Running) {
    // The source is read again only after the inflater has used all it was fed.
    if (inflater_.InputLeft() == 0) {
      const size_t got = source_->Read(input_.data(), input_.size());
      sourceEnded = got == 0;
      if (got > 0) {
        inflater_.Feed(input_.data(), got);
        resumePosition_ = source_->GetPosition();
        if (progress_) progress_();
      }
    }
    // Without new input zlib may still hold output it had no room for.
    const size_t produced = inflater_.Inflate(out + done, count - done);
    done += produced;
    if (sourceEnded && produced == 0) break;  // the data ends early: give what was produced
  }
  // Inflate failures, the ceiling included, are raised only after the loop, so bytes produced
  // before them are never returned.
  inflater_.RaiseIfFailed();
  if (inflater_.State() == TBoundedInflater::TState::Ended && inflater_.InputLeft() > 0) {
    // Bytes after the end of the deflate data are not ours.
    resumePosition_ = source_->GetPosition();
    inflater_.Feed(nullptr, 0);
  }
  return done;
}

size_t TZDecompressionStream::Write(const void*, size_t) {
  throw EZDecompressionError(kInvalidOperation);
}

void TZDecompressionStream::Restart() {
  inflater_.Reset();
  source_->SetPosition(0);
  resumePosition_ = startPosition_;
}

void TZDecompressionStream::SkipForward(int64_t count) {
  unsigned char piece[kSkipPiece];
  while (count > 0) {
    // Example: a count of 20000 is skipped in pieces of 8192, 8192 and 3616. A short piece means
    // the data ended before the target, and it raises "Stream read error".
    size_t want = size_t(std::min<int64_t>(count, int64_t(kSkipPiece)));
    if (Read(piece, want) != want) throw EStreamError("Stream read error");
    count -= int64_t(want);
  }
}

int64_t TZDecompressionStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t current = GetPosition();
  // At position 100, Seek(150, Beginning) skips 50 bytes, Seek(100, Beginning) does nothing and
  // Seek(40, Beginning) raises.
  if (origin == TSeekOrigin::Beginning && offset == 0) {
    Restart();
  } else if (origin == TSeekOrigin::Current && offset >= 0) {
    SkipForward(offset);
  } else if (origin == TSeekOrigin::Beginning && offset > current) {
    SkipForward(offset - current);
  } else if (origin == TSeekOrigin::End && offset == 0) {
    unsigned char piece[kSkipPiece];
    // Seeking to the end reads everything, so the position returned is the full inflated size.
    while (Read(piece, sizeof piece) > 0) {
    }
  } else if (!(origin == TSeekOrigin::Beginning && offset == current)) {
    throw EZDecompressionError(kInvalidOperation);
  }
  return GetPosition();
}

void TZDecompressionStream::Dispose() {
  source_.reset();
  progress_ = nullptr;
  TStream::Dispose();
}

}  // namespace zol

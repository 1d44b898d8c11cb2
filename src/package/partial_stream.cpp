/*
 * A window onto a source stream. Positions are relative to start_, reads and writes stop at the
 * window's length, and transfers go in chunks, with an optional yield hook run after each chunk.
 * The whole-source form keeps length_ at -1 until GetSize asks the source.
 */
#include "package/partial_stream.h"

#include <algorithm>
#include <cstdint>

namespace zol {

TPartialStream::TPartialStream(TRef<TStream> source, int64_t length, int64_t start)
    : source_(std::move(source)), start_(start), length_(length) {
  // Written so that absurd positions from a damaged file cannot overflow.
  if (!source_ || start < 0 || length < 0 || length > source_->GetSize() ||
      start > source_->GetSize() - length)
    throw EStreamError("Insufficient Source Size");
  buffer_.resize(size_t(chunk_));
  // This moves the source to the window's start. The window shares the source's position rather
  // than keeping its own.
  SetPosition(0);
}

TPartialStream::TPartialStream(TRef<TStream> source) : source_(std::move(source)), start_(0), length_(-1) {
  if (!source_) throw EStreamError("Insufficient Source Size");
  buffer_.resize(size_t(chunk_));
  SetPosition(0);
}

int64_t TPartialStream::GetSize() {
  if (length_ < 0) length_ = source_->GetSize();
  return length_;
}

void TPartialStream::SetYield(int32_t interval, YieldRoutine routine) {
  yield_ = std::move(routine);
  // Without a hook the default chunk size is used. With one, INTERVAL clamped to 1..kYieldingChunk
  // sets how many bytes pass between yields.
  chunk_ = yield_ ? std::clamp(interval, 1, kYieldingChunk) : kDefaultChunk;
  buffer_.resize(size_t(chunk_));
}

int64_t TPartialStream::GetPosition() {
  return source_->GetPosition() - start_;
}

void TPartialStream::SetPosition(int64_t position) {
  if (position < 0) throw EStreamError("Incorrect Position");
  // Past the end is allowed (reads give nothing), but must not overflow.
  source_->SetPosition(position > INT64_MAX - start_ ? INT64_MAX : start_ + position);
}

void TPartialStream::SetSize(int64_t) {
  throw EStreamError("Stream Cannot be resized");
}

template <class Transfer>
size_t TPartialStream::Chunked(size_t count, Transfer transfer) {
  size_t done = 0;
  while (done < count) {
    int64_t position = GetPosition();
    // A whole source of a length nobody asked for yet ends where it gives no more.
    const int64_t left = length_ < 0 ? INT64_MAX : length_ - position;
    if (left <= 0) break;
    // Each piece is the smallest of what is still asked, what the window has left and one chunk.
    // With a 50000-byte window at position 0, 100000 bytes asked and 32768-byte chunks, the pieces
    // are 32768, then 17232; then nothing is left and the loop stops.
    size_t piece = size_t(std::min<int64_t>({int64_t(count - done), left, chunk_}));
    size_t moved = transfer(done, piece);
    // The hook also runs after a transfer that moved nothing, just before the loop stops.
    if (yield_) yield_();
    // Only a zero transfer stops the loop. A source that moves part of a piece is asked again for
    // the rest.
    if (moved == 0) break;
    done += moved;
  }
  return done;
}

size_t TPartialStream::Read(void* buffer, size_t count) {
  auto* out = static_cast<char*>(buffer);
  return Chunked(count, [&](size_t at, size_t piece) { return source_->Read(out + at, piece); });
}

size_t TPartialStream::Write(const void* buffer, size_t count) {
  auto* in = static_cast<const char*>(buffer);
  return Chunked(count, [&](size_t at, size_t piece) { return source_->Write(in + at, piece); });
}

// Copies through buffer_, one chunk at a time, yielding before and after each write. Unlike Write,
// this does not check the window's length.
int64_t TPartialStream::CopyFrom(TStream& from, int64_t count) {
  int64_t copied = 0;
  while (count > 0) {
    size_t got = from.Read(buffer_.data(), size_t(std::min<int64_t>(count, chunk_)));
    if (got == 0) break;
    if (yield_) yield_();
    // A short write raises instead of returning a partial count.
    if (source_->Write(buffer_.data(), got) != got) throw EStreamError("Stream write error");
    if (yield_) yield_();
    copied += int64_t(got);
    count -= int64_t(got);
  }
  return copied;
}

void TPartialStream::Dispose() {
  // Dropping the source and the hook releases what they hold before the base class disposes.
  source_.reset();
  yield_ = nullptr;
  TStream::Dispose();
}

}  // namespace zol

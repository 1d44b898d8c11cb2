/*
 * Reads go through a single inflater_ and a one-block cache, block_, which holds up to kBlock
 * inflated bytes from blockStart_. Fill moves the inflater to position_ and refills the cache.
 * Measure counts the size with a second inflater. For small files it switches Read to the kept_
 * copy and drops the window and the inflater.
 */
#include "package/compressed_file_stream.h"

#include <algorithm>
#include <cstring>

#include "package/z_decompression_error.h"

namespace zol {

TCompressedFileStream::TCompressedFileStream(TRef<TStream> window, int64_t ceiling)
    : window_(std::move(window)), ceiling_(ceiling) {}

TRef<TInflateStream> TCompressedFileStream::NewInflater() {
  // An inflater resumes from the window position it was made at.
  window_->SetPosition(0);
  return MakeRef<TInflateStream>(window_, -1, ceiling_);
}

void TCompressedFileStream::SetPosition(int64_t position) {
  if (position < 0) throw EStreamError("Incorrect Position");
  position_ = position;
}

int64_t TCompressedFileStream::GetSize() {
  if (size_ < 0) Measure();
  return size_;
}

void TCompressedFileStream::Measure() {
  // A counter of its own, so that a reader's inflater keeps its place.
  TRef<TInflateStream> counter = NewInflater();
  std::vector<uint8_t> kept;
  std::vector<uint8_t> piece(kBlock);
  bool keeping = true;
  int64_t total = 0;
  while (size_t got = counter->Read(piece.data(), piece.size())) {
    total += int64_t(got);
    // A file of exactly kKeepWhole bytes is still kept. The first block that takes the total past
    // it drops what was kept, and later blocks are only counted.
    if (keeping && total <= kKeepWhole) {
      kept.insert(kept.end(), piece.begin(), piece.begin() + got);
    } else if (keeping) {
      keeping = false;
      std::vector<uint8_t>().swap(kept);
    }
    Yield();
  }
  size_ = total;
  if (keeping) {
    kept_ = std::move(kept);
    keptWhole_ = true;
    // Everything is in memory now: the package handle can go.
    inflater_.reset();
    window_.reset();
    std::vector<uint8_t>().swap(block_);
  }
}

bool TCompressedFileStream::Fill() {
  if (!inflater_) inflater_ = NewInflater();
  if (block_.empty()) block_.resize(kBlock);
  int64_t at = inflater_->GetPosition();
  if (position_ < at) {
    inflater_->SetPosition(0);  // restarts inflation
    at = 0;
  }
  // Skipping forward reads into block_ and throws the bytes away. Going from 0 to position 200000
  // takes reads of 65536, 65536, 65536 and 3392 bytes.
  while (at < position_) {
    const size_t want = size_t(std::min<int64_t>(position_ - at, int64_t(kBlock)));
    const size_t got = inflater_->Read(block_.data(), want);
    if (got == 0) {
      // The data ended before position_, so its end is now known and becomes the size.
      size_ = at;
      blockStart_ = at;
      blockLength_ = 0;
      return false;
    }
    at += int64_t(got);
    Yield();
  }
  blockStart_ = at;
  blockLength_ = inflater_->Read(block_.data(), kBlock);
  // A short block is the end of the data.
  if (blockLength_ < kBlock) size_ = blockStart_ + int64_t(blockLength_);
  Yield();
  return blockLength_ > 0;
}

size_t TCompressedFileStream::Read(void* buffer, size_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  if (keptWhole_) {
    // The kept copy is read straight from memory, since no inflater is left once it exists.
    if (position_ >= int64_t(kept_.size())) return 0;
    const size_t n = std::min(count, size_t(int64_t(kept_.size()) - position_));
    std::memcpy(out, kept_.data() + position_, n);
    position_ += int64_t(n);
    return n;
  }
  size_t done = 0;
  while (done < count) {
    if (position_ >= blockStart_ && position_ < blockStart_ + int64_t(blockLength_)) {
      const size_t offset = size_t(position_ - blockStart_);
      const size_t n = std::min(count - done, blockLength_ - offset);
      std::memcpy(out + done, block_.data() + offset, n);
      done += n;
      position_ += int64_t(n);
      continue;
    }
    // Past a known end, Read stops without inflating, so a position set beyond the end reads 0
    // bytes.
    if (size_ >= 0 && position_ >= size_) break;
    if (!Fill()) break;
  }
  return done;
}

size_t TCompressedFileStream::Write(const void*, size_t) {
  throw EZDecompressionError("Invalid ZStream operation!");
}

void TCompressedFileStream::Dispose() {
  inflater_.reset();
  window_.reset();
  // Clearing the yield routine destroys whatever it captured, along with the package handle.
  yield_ = nullptr;
  TStream::Dispose();
}

}  // namespace zol

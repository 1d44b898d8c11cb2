// TLocalBuffer: a growable byte block with a fill count, the input and
// output staging of a converter. Owned by its converter; one thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zol {

class TLocalBuffer {
 public:
  size_t Count() const { return count_; }
  const uint8_t* Data() const { return data_.data(); }
  uint8_t* Data() { return data_.data(); }
  // Room for N more bytes after the data; returns where they go.
  uint8_t* Reserve(size_t n) {
    if (data_.size() < count_ + n) data_.resize(count_ + n);
    return data_.data() + count_;
  }
  void Commit(size_t n) { count_ += n; }
  void Append(const void* bytes, size_t n) {
    if (n == 0) return;
    std::memcpy(Reserve(n), bytes, n);
    count_ += n;
  }
  // Drops N bytes from the front; the rest moves there.
  void Consume(size_t n) {
    if (n >= count_) {
      count_ = 0;
      return;
    }
    std::memmove(data_.data(), data_.data() + n, count_ - n);
    count_ -= n;
  }
  // Drops N bytes at OFFSET; what follows closes the gap.
  void Erase(size_t offset, size_t n) {
    if (offset >= count_) return;
    n = std::min(n, count_ - offset);
    std::memmove(data_.data() + offset, data_.data() + offset + n, count_ - offset - n);
    count_ -= n;
  }
  void Clear() { count_ = 0; }

 private:
  std::vector<uint8_t> data_;
  size_t count_ = 0;
};

}  // namespace zol

// TMosaicRandom: the generator the mosaic draws its tile order from, so the
// same seed gives the same order on every machine: a 32-bit linear
// congruential state (x 1664525 + 1013904223) read as a float in 0 .. 1
// from its low 23 bits. A plain value; any thread.
#pragma once

#include <bit>
#include <cstdint>

namespace zol {

class TMosaicRandom {
 public:
  explicit TMosaicRandom(uint32_t seed) : state_(seed) {}

  // Steps the state and returns the float whose mantissa is the state's low
  // 23 bits and whose exponent is that of 1.0, minus 1.
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return std::bit_cast<float>(0x3F800000u | (state_ & 0x7FFFFFu)) - 1.0f;
  }
  uint32_t State() const { return state_; }

 private:
  uint32_t state_;
};

}  // namespace zol

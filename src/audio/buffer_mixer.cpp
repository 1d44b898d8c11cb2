/*
 * Keeps a duplicate-free list of attached buffers and mixes them in chunks no larger than the
 * accumulator, so any request length is served without allocating.
 */
#include "audio/buffer_mixer.h"

#include <algorithm>

namespace zol {

void TBufferMixer::Add(TWaveOutBuffer* buffer) {
  if (std::find(buffers_.begin(), buffers_.end(), buffer) == buffers_.end()) buffers_.push_back(buffer);
}

void TBufferMixer::Remove(TWaveOutBuffer* buffer) {
  std::erase(buffers_, buffer);
}

void TBufferMixer::Mix(int16_t* out, size_t frames) {
  const size_t chunk = accumulator_.size() / 2;
  while (frames > 0) {
    // With the default 4096 frames, a request for 10000 frames runs as 4096, 4096 and 1808.
    const size_t n = std::min(frames, chunk);
    std::fill_n(accumulator_.begin(), n * 2, 0);
    for (TWaveOutBuffer* buffer : buffers_) buffer->MixInto(accumulator_.data(), n);
    // Clamping the 32-bit sum keeps loud buffers from wrapping around in 16 bits.
    for (size_t i = 0; i < n * 2; ++i) out[i] = int16_t(std::clamp(accumulator_[i], -32768, 32767));
    out += n * 2;
    frames -= n;
  }
}

}  // namespace zol

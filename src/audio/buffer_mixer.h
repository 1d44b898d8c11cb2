// TBufferMixer: adds the attached buffers of a device into 16-bit stereo
// output through a 32-bit accumulator allocated once. The buffer list
// changes only while the device's reader is kept out (SDL's audio lock, or
// the virtual device's own lock), so Mix itself never locks or allocates.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/wave_out_buffer.h"

namespace zol {

class TBufferMixer {
 public:
  explicit TBufferMixer(size_t maxFrames = 4096) : accumulator_(maxFrames * 2) {}

  void Add(TWaveOutBuffer* buffer);
  void Remove(TWaveOutBuffer* buffer);
  const std::vector<TWaveOutBuffer*>& Buffers() const { return buffers_; }
  // Writes FRAMES frames of the mix to OUT.
  void Mix(int16_t* out, size_t frames);

 private:
  std::vector<int32_t> accumulator_;
  std::vector<TWaveOutBuffer*> buffers_;  // not owned: a buffer detaches before it goes
};

}  // namespace zol

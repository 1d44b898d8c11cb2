// TPcmResampler: converts PCM of any rate, 8/16/24-bit integer or 32-bit
// float, mono, stereo or six channels, to 16-bit PCM of another rate, by
// quadratic (three-point Lagrange) interpolation. Its state (the last three
// input frames and the fractional position) carries from call to call.
// Owned by one converter; one thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/local_buffer.h"
#include "audio/wave_format.h"

namespace zol {

class TPcmResampler {
 public:
  // False when the input layout is not one we read (then nothing converts).
  bool Setup(const TWaveFormat& input, const TWaveFormat& output);
  // Converts every whole input frame of DATA and appends to OUT.
  void Convert(const uint8_t* data, size_t bytes, TLocalBuffer& out);
  void Reset();
  const TWaveFormat& Input() const { return in_; }

 private:
  // The left and right value of one input frame.
  void ReadFrame(const uint8_t* frame, int32_t& left, int32_t& right) const;
  static int32_t Interpolate(int32_t s0, int32_t s1, int32_t s2, double t);

  TWaveFormat in_, out_;
  size_t inFrameBytes_ = 0;
  double step_ = 1;      // input frames per output frame
  double position_ = 2;  // the next output position, counted from history_[0]
  int32_t history_[3][2] = {};
  bool primed_ = false;
};

}  // namespace zol

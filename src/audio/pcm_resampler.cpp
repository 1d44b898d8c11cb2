/*
 * Setup checks both formats and derives the step. Convert reads each input frame as a left/right
 * pair and keeps the last three frames in history_. It emits output frames at fractional positions
 * between the two newest frames by quadratic interpolation, written as 8- or 16-bit mono or
 * stereo. Reset clears the history and the position so a new stream is primed again from its first
 * frame.
 */
#include "audio/pcm_resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zol {

// Float input must be 32-bit; integer input must be 8, 16, 24 or 32-bit; output must be 8 or
// 16-bit with one or two channels. Example: 48000 Hz in and 44100 Hz out give a step of about
// 1.088 input frames per output frame.
bool TPcmResampler::Setup(const TWaveFormat& input, const TWaveFormat& output) {
  const bool isFloat = input.formatTag == uint16_t(TWaveFormatTag::Float);
  if (input.channels == 0 || input.samplesPerSec == 0 || output.samplesPerSec == 0) return false;
  if (isFloat ? input.bitsPerSample != 32
              : (input.bitsPerSample != 8 && input.bitsPerSample != 16 && input.bitsPerSample != 24 &&
                 input.bitsPerSample != 32))
    return false;
  if (output.bitsPerSample != 8 && output.bitsPerSample != 16) return false;
  if (output.channels != 1 && output.channels != 2) return false;
  in_ = input;
  out_ = output;
  inFrameBytes_ = input.FrameBytes();
  step_ = double(input.samplesPerSec) / double(output.samplesPerSec);
  Reset();
  return true;
}

void TPcmResampler::Reset() {
  std::memset(history_, 0, sizeof history_);
  position_ = 2;
  primed_ = false;
}

// Integer samples are brought to the 16-bit range: 8-bit is unsigned around 128 and shifted up,
// and 24- and 32-bit keep their top two little-endian bytes. Six channels fold into two unscaled
// sums that can exceed 16 bits; Interpolate clamps them.
void TPcmResampler::ReadFrame(const uint8_t* frame, int32_t& left, int32_t& right) const {
  const int bytes = in_.bitsPerSample / 8;
  auto sample = [&](int channel) -> int32_t {
    const uint8_t* p = frame + channel * bytes;
    if (in_.formatTag == uint16_t(TWaveFormatTag::Float)) {
      float f;
      std::memcpy(&f, p, 4);
      // Only NaN compares unequal to itself.
      if (!(f == f)) return 0;
      return int32_t(std::lround(std::clamp(double(f), -1.0, 1.0) * 32767.0));
    }
    switch (bytes) {
      case 1:
        return (int32_t(p[0]) - 128) << 8;
      case 2:
        return int16_t(uint16_t(p[0] | (p[1] << 8)));
      case 3:  // the top 16 bits
        return int16_t(uint16_t(p[1] | (p[2] << 8)));
      default:
        return int16_t(uint16_t(p[2] | (p[3] << 8)));
    }
  };
  if (in_.channels == 1) {
    left = right = sample(0);
  } else if (in_.channels == 6) {
    left = sample(0) + sample(1) + sample(3) + sample(5);
    right = sample(1) + sample(2) + sample(4) + sample(5);
  } else {
    left = sample(0);
    right = sample(1);
  }
}

// Check: at t = 1 twice is 2·s1, giving s1, and at t = 2 it is 2·s2, giving s2. The halving
// divides as an integer, rounding toward zero, before the clamp.
int32_t TPcmResampler::Interpolate(int32_t s0, int32_t s1, int32_t s2, double t) {
  // Twice the Lagrange interpolant through (0,s0), (1,s1), (2,s2) at t.
  const double twice = s0 * (t - 1) * (t - 2) + 2.0 * s1 * t * (2 - t) + s2 * t * (t - 1);
  const int64_t rounded = std::llround(twice);
  return int32_t(std::clamp<int64_t>(rounded / 2, -32768, 32767));
}

void TPcmResampler::Convert(const uint8_t* data, size_t bytes, TLocalBuffer& out) {
  if (inFrameBytes_ == 0) return;
  const size_t frames = bytes / inFrameBytes_;
  const size_t outFrameBytes = out_.FrameBytes();
  for (size_t f = 0; f < frames; ++f) {
    // Shift the new input frame into the history: it becomes history[2].
    std::memmove(history_[0], history_[1], sizeof history_[0] * 2);
    ReadFrame(data + f * inFrameBytes_, history_[2][0], history_[2][1]);
    // Filling the whole history with the first frame keeps the first outputs from sliding up from
    // silence.
    if (!primed_) {
      // The first frame stands for the ones before it.
      for (auto& h : history_) h[0] = history_[2][0], h[1] = history_[2][1];
      primed_ = true;
    }
    // Output positions in (1, 2] lie between history[1] and history[2]; at
    // equal rates every output is exactly the newest input.
    while (position_ <= 2) {
      const int32_t left = Interpolate(history_[0][0], history_[1][0], history_[2][0], position_);
      const int32_t right = Interpolate(history_[0][1], history_[1][1], history_[2][1], position_);
      uint8_t* p = out.Reserve(outFrameBytes);
      auto put = [&](int32_t value, int index) {
        if (out_.bitsPerSample == 8) {
          // 8-bit output is the high byte offset to unsigned.
          p[index] = uint8_t((value >> 8) + 128);
        } else {
          p[index * 2] = uint8_t(value & 0xFF);
          p[index * 2 + 1] = uint8_t((value >> 8) & 0xFF);
        }
      };
      if (out_.channels == 1) {
        put((left + right) / 2, 0);
      } else {
        put(left, 0);
        put(right, 1);
      }
      out.Commit(outFrameBytes);
      // After the loop the history shift moves every position down by one. Example: at step 0.5 an
      // output at 2 is followed by 2.5, which ends the loop; 2.5 becomes 1.5, so the next frame
      // gives outputs at 1.5 and 2, two outputs per input.
      position_ += step_;
    }
    position_ -= 1;
  }
}

}  // namespace zol

// TWaveFormat: the layout of PCM audio as a WAVEFORMATEX gives it (tag,
// channels, rate, bytes per second, block alignment, sample size), and the
// internal format every converter delivers and every output buffer holds.
// Plain values; any thread.
#pragma once

#include <cstdint>

namespace zol {

enum class TWaveFormatTag : uint16_t { Pcm = 1, Adpcm = 2, Float = 3, Mpeg = 85 };

struct TWaveFormat {
  uint16_t formatTag = uint16_t(TWaveFormatTag::Pcm);
  uint16_t channels = 2;
  uint32_t samplesPerSec = 44100;
  uint32_t avgBytesPerSec = 176400;
  uint16_t blockAlign = 4;
  uint16_t bitsPerSample = 16;
  uint16_t extraSize = 0;

  // Bytes of one frame (one sample of every channel).
  uint32_t FrameBytes() const { return uint32_t(channels) * ((bitsPerSample + 7) / 8); }
  bool SameLayout(const TWaveFormat& other) const {
    return formatTag == other.formatTag && channels == other.channels &&
           samplesPerSec == other.samplesPerSec && bitsPerSample == other.bitsPerSample;
  }
  static TWaveFormat Pcm(uint32_t rate, uint16_t channels, uint16_t bits) {
    TWaveFormat f;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.bitsPerSample = bits;
    f.blockAlign = uint16_t(channels * ((bits + 7) / 8));
    f.avgBytesPerSec = rate * f.blockAlign;
    return f;
  }
};

// PCM, 2 channels, 44100 Hz, 16 bits: what the mixer and the output work in.
inline constexpr TWaveFormat kInternalFormat{};
inline constexpr int kInternalRate = 44100;
inline constexpr int kInternalChannels = 2;
inline constexpr int kInternalFrameBytes = 4;
inline constexpr int64_t kInternalBytesPerSecond = 176400;

// The byte offset of T ms in the internal format, always a whole frame.
inline int64_t ByteOfMs(double t) {
  return int64_t(int64_t(t * double(kInternalBytesPerSecond) / 4000.0)) * 4;
}

}  // namespace zol

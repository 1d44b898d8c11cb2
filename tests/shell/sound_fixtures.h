// Test helpers for the sound of -render runs: music files made in the test
// (tones, and "tagged" files whose every sample tells where in the file it
// lies) and the WAV files the runs write, read back with their format.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio_fixtures.h"
#include "support/temp_dir.h"

namespace zol::test {

// SECONDS of a stereo sine of FREQUENCY Hz at LEVEL (of full scale), then
// SILENCE seconds of zeros, as a 44100 Hz 16-bit WAV file.
inline std::string ToneWav(double frequency, double seconds, double silence = 0, double level = 0.5) {
  std::string pcm;
  const int64_t sounding = std::llround(seconds * 44100), total = sounding + std::llround(silence * 44100);
  for (int64_t i = 0; i < total; ++i) {
    const double v = i < sounding ? level * 32767 * std::sin(2 * M_PI * frequency * double(i) / 44100) : 0;
    const uint16_t sample = uint16_t(int16_t(std::lround(v)));
    PutLe(pcm, sample, 2);
    PutLe(pcm, sample, 2);
  }
  return WavFile(pcm, 1, 2, 44100, 16);
}

// SECONDS of 44100 Hz stereo whose left sample is the frame index (mod
// 32000) and whose right sample is MARK.
// FIRST leaves out the frames before it (a mix that begins later).
inline std::string TaggedWav(double seconds, int16_t mark, int64_t first = 0) {
  std::string pcm;
  for (int64_t i = first; i < std::llround(seconds * 44100); ++i) {
    PutLe(pcm, uint16_t(int16_t(i % 32000)), 2);
    PutLe(pcm, uint16_t(mark), 2);
  }
  return WavFile(pcm, 1, 2, 44100, 16);
}

// A WAV file as written: its format fields and its samples.
struct TWavContent {
  bool valid = false;
  uint16_t formatTag = 0, channels = 0, bitsPerSample = 0;
  uint32_t sampleRate = 0;
  uint32_t declaredDataBytes = 0;
  std::vector<int16_t> samples;  // interleaved

  size_t Frames() const { return samples.size() / 2; }
  int16_t Left(size_t frame) const { return samples[frame * 2]; }
  int16_t Right(size_t frame) const { return samples[frame * 2 + 1]; }
};

inline TWavContent ReadWav(const std::filesystem::path& path) {
  TWavContent wav;
  const std::string file = ReadFile(path);
  if (file.size() < 12 || file.compare(0, 4, "RIFF") != 0 || file.compare(8, 4, "WAVE") != 0) return wav;
  size_t at = 12;
  bool format = false;
  while (at + 8 <= file.size()) {
    uint32_t length;
    std::memcpy(&length, file.data() + at + 4, 4);
    if (file.compare(at, 4, "fmt ") == 0 && length >= 16 && at + 8 + 16 <= file.size()) {
      std::memcpy(&wav.formatTag, file.data() + at + 8, 2);
      std::memcpy(&wav.channels, file.data() + at + 10, 2);
      std::memcpy(&wav.sampleRate, file.data() + at + 12, 4);
      std::memcpy(&wav.bitsPerSample, file.data() + at + 22, 2);
      format = true;
    } else if (file.compare(at, 4, "data") == 0) {
      wav.declaredDataBytes = length;
      wav.samples = ToSamples(file.substr(at + 8));
      wav.valid = format;
      return wav;
    }
    at += 8 + size_t(length) + (length & 1);
  }
  return wav;
}

// The root mean square of the left channel over frames [FROM, FROM + COUNT).
inline double LeftRms(const TWavContent& wav, size_t from, size_t count) {
  double sum = 0;
  for (size_t f = from; f < from + count; ++f) sum += double(wav.Left(f)) * wav.Left(f);
  return count ? std::sqrt(sum / double(count)) : 0;
}

// Sign changes of the left channel over frames [FROM, FROM + COUNT): about
// 2 x the frequency x the window's length in seconds for a tone.
inline int LeftZeroCrossings(const TWavContent& wav, size_t from, size_t count) {
  int crossings = 0;
  for (size_t f = from + 1; f < from + count; ++f) crossings += (wav.Left(f - 1) < 0) != (wav.Left(f) < 0);
  return crossings;
}

}  // namespace zol::test

// Test helpers for the audio suite: sine sweeps written as WAV files,
// encoded with the Debian encoders, decoded with the reference decoders,
// and decoded through our probe and converters.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "audio/converter_factory.h"
#include "audio/media_probe.h"
#include "foundation/file_stream.h"
#include "foundation/memory_stream.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace zol::test {

inline void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

// A RIFF WAVE file around DATA.
inline std::string WavFile(const std::string& data, uint16_t tag, uint16_t channels, uint32_t rate,
                           uint16_t bits, const std::string& extraFmt = {}) {
  std::string fmt;
  PutLe(fmt, tag, 2);
  PutLe(fmt, channels, 2);
  PutLe(fmt, rate, 4);
  const uint16_t align = uint16_t(channels * ((bits + 7) / 8));
  PutLe(fmt, tag == 85 ? 16000 : rate * align, 4);
  PutLe(fmt, tag == 85 ? 1 : align, 2);
  PutLe(fmt, bits, 2);
  fmt += extraFmt;
  std::string out = "RIFF";
  PutLe(out, uint32_t(4 + 8 + fmt.size() + 8 + data.size()), 4);
  out += "WAVEfmt ";
  PutLe(out, uint32_t(fmt.size()), 4);
  out += fmt + "data";
  PutLe(out, uint32_t(data.size()), 4);
  return out + data;
}

// SECONDS of a stereo sweep, 16-bit at RATE, as raw little-endian PCM.
inline std::string SweepPcm(double seconds, uint32_t rate = 44100, int channels = 2, double level = 0.5) {
  std::string out;
  const int64_t frames = int64_t(seconds * rate);
  for (int64_t i = 0; i < frames; ++i) {
    const double t = double(i) / rate;
    for (int c = 0; c < channels; ++c) {
      const double f = c % 2 == 0 ? 200 + 300 * t : 900 - 150 * t;
      PutLe(out, uint16_t(int16_t(std::lround(level * 32767 * std::sin(2 * M_PI * f * t)))), 2);
    }
  }
  return out;
}

inline std::vector<int16_t> ToSamples(const std::string& bytes) {
  std::vector<int16_t> s(bytes.size() / 2);
  if (!s.empty()) std::memcpy(s.data(), bytes.data(), s.size() * 2);
  return s;
}

// The data chunk of a WAV file.
inline std::string WavData(const std::string& file) {
  size_t at = 12;
  while (at + 8 <= file.size()) {
    uint32_t length;
    std::memcpy(&length, file.data() + at + 4, 4);
    if (file.compare(at, 4, "data") == 0)
      return file.substr(at + 8, std::min<size_t>(length, file.size() - at - 8));
    at += 8 + length + (length & 1);
  }
  return {};
}

inline bool RunTool(const std::string& command) {
  const RunResult r = RunCommand(command);
  if (r.exitCode != 0) ADD_FAILURE() << command << ": " << r.err;
  return r.exitCode == 0;
}

struct TDecoded {
  TMediaInfo info;
  std::vector<int16_t> samples;  // internal format, up to the converter's end
  bool opened = false;
};

inline TRef<TStream> OpenFile(const std::string& path) {
  return MakeRef<TFileStream>(path, TFileStream::Mode::Read);
}

// Decodes STREAM named NAME through the probe and the converter factory,
// from START ms, at most MAXBYTES.
inline TDecoded DecodeThroughPlayer(TRef<TStream> stream, const std::string& name, int32_t start = 0,
                                    size_t maxBytes = 1u << 30) {
  TDecoded result;
  result.info = ProbeMedia(stream, name);
  TRef<TStream> source = OpenSourceStream(
      name, [&](std::string_view) { return stream; }, result.info);
  std::unique_ptr<TWavConverter> converter = CreateConverter(source, name, result.info);
  if (!converter || !converter->Open(result.info)) return result;
  result.opened = true;
  if (start > 0) converter->Seek(start);
  std::string bytes;
  std::vector<uint8_t> block(10000);
  while (bytes.size() < maxBytes && converter->Fill(block.data(), block.size()))
    bytes.append(reinterpret_cast<char*>(block.data()), block.size());
  result.samples = ToSamples(bytes);
  return result;
}

}  // namespace zol::test

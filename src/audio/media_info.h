// TMediaInfo: what the format probe learns about one audio stream (where its
// data lies, how long it plays, which decoder reads it) and TMediaType, the
// decoder choice. Plain values filled by the probe, copied by each channel.
#pragma once

#include <array>
#include <cstdint>

#include "audio/wave_format.h"

namespace zol {

enum class TMediaType : uint8_t {
  None = 0,  // the probe did not recognise the stream
  PcmWav = 1,
  AdpcmWav = 2,
  FloatWav = 3,
  Mpeg = 4,
  Wma = 5,
  Ogg = 6,
  Composite = 9,
  MediaWrapper = 10,
};

// Fields of an MPEG audio stream the MPEG converter seeks with.
struct TMpegProbeData {
  int64_t frameOffset = 0;  // the first frame, in the stream the converter reads
  int64_t audioBytes = 0;   // without tags
  int32_t bitRate = 0;      // bits per second of the first frame (or the RIFF header)
  int32_t frameLength = 0;
  double msPerFrame = 0;
  bool variableBitRate = false;
  int32_t samplesPerFrame = 1152;
  // The first frame with audio: after a Xing/Info frame when there is one.
  int64_t audioStart = 0;
  // Samples the decoder trims from the start when it reads from the first
  // frame (encoder delay + decoder delay of a LAME tag); 0 without a tag.
  int32_t gaplessDelay = 0;
};

struct TMediaInfo {
  int64_t dataOffset = 0;
  int64_t dataSize = 0;
  int32_t duration = 0;  // ms
  bool embeddedMpeg = false;
  TMediaType type = TMediaType::None;
  TWaveFormat format;
  std::array<uint8_t, 32> adpcmExtra{};
  TMpegProbeData mpeg;
};

}  // namespace zol

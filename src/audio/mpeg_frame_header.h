// TMpegFrameHeader: the four-byte header of an MPEG audio frame (layers I-III,
// MPEG 1, 2 and 2.5) decoded into rate, bit rate, channel mode and frame
// length, as the MPEG audio standard defines them. Plain value; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zol {

struct TMpegFrameHeader {
  int version = 1;  // 1, 2, or 25 for MPEG 2.5
  int layer = 3;
  int bitRate = 0;  // bits per second
  int sampleRate = 0;
  bool padding = false;
  bool mono = false;
  int frameLength = 0;  // bytes, header included
  int samplesPerFrame = 0;

  // None when BYTES (at least 4) is no valid header (free format counts as
  // invalid: it has no length).
  static std::optional<TMpegFrameHeader> Parse(const uint8_t* bytes);
  // Where a Xing or Info tag sits inside a frame with this header.
  size_t XingOffset() const;
};

}  // namespace zol

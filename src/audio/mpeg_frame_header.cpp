/*
 * Parses a four-byte MPEG audio frame header into version, layer, rates, channel mode and frame
 * length, and gives the offset of a Xing or Info tag within such a frame.
 */
#include "audio/mpeg_frame_header.h"

namespace zol {
namespace {

// Rows are selected in Parse by version and layer, and columns by the header's bit-rate index.
constexpr int kBitRates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // V1 L1
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // V1 L2
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // V1 L3
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // V2 L1
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // V2 L2, L3
};
constexpr int kSampleRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

}  // namespace

std::optional<TMpegFrameHeader> TMpegFrameHeader::Parse(const uint8_t* b) {
  // The first eleven bits must all be set to sync.
  if (b[0] != 0xFF || (b[1] & 0xE0) != 0xE0) return std::nullopt;
  const int versionBits = (b[1] >> 3) & 3;
  const int layerBits = (b[1] >> 1) & 3;
  const int bitRateIndex = b[2] >> 4;
  const int rateIndex = (b[2] >> 2) & 3;
  // Reserved version, layer and rate codes are rejected, as are indexes 0 and 15.
  if (versionBits == 1 || layerBits == 0 || bitRateIndex == 0 || bitRateIndex == 15 || rateIndex == 3)
    return std::nullopt;
  TMpegFrameHeader h;
  h.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
  h.layer = 4 - layerBits;
  const int table = h.version == 1 ? h.layer - 1 : h.layer == 1 ? 3 : 4;
  h.bitRate = kBitRates[table][bitRateIndex] * 1000;
  h.sampleRate = kSampleRates[h.version == 1 ? 0 : h.version == 2 ? 1 : 2][rateIndex];
  h.padding = (b[2] >> 1) & 1;
  h.mono = ((b[3] >> 6) & 3) == 3;
  if (h.layer == 1) {
    h.frameLength = (12 * h.bitRate / h.sampleRate + h.padding) * 4;
    h.samplesPerFrame = 384;
  } else if (h.layer == 2 || h.version == 1) {
    // MPEG 1 layer III at 128 kbps and 44100 Hz gives 144*128000/44100 = 417 bytes by integer
    // division, plus one when padded.
    h.frameLength = 144 * h.bitRate / h.sampleRate + h.padding;
    h.samplesPerFrame = 1152;
  } else {
    h.frameLength = 72 * h.bitRate / h.sampleRate + h.padding;
    h.samplesPerFrame = 576;
  }
  if (h.frameLength < 4) return std::nullopt;
  return h;
}

size_t TMpegFrameHeader::XingOffset() const {
  // The tag follows the four header bytes and the side information, whose size depends on version
  // and channel mode.
  if (version == 1) return mono ? 4 + 17 : 4 + 32;
  return mono ? 4 + 9 : 4 + 17;
}

}  // namespace zol

/*
 * Locates MPEG audio in a stream. It skips an ID3v2 tag at the start and an ID3v1 trailer at the
 * end, then finds the first frame whose successor confirms it. It then reads an optional Xing or
 * Info tag with a LAME extension. Duration comes from the tag's frame count, or else from the byte
 * count and bit rate, and the results go into the media info the MPEG converter opens with.
 */
#include "audio/mpeg_probe.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/mpeg_frame_header.h"
#include "audio/stream_wrapper.h"

namespace zol {
namespace {

// How far past the tag the first frame pair is searched for.
constexpr size_t kSearchWindow = 256 * 1024;

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// Empty when the seek fails; shorter than N near the end of the stream.
std::vector<uint8_t> ReadAt(TStream& stream, int64_t at, size_t n) {
  TStreamWrapperClass& wrapper = TStreamWrapperClass::Instance();
  std::vector<uint8_t> bytes(n);
  if (wrapper.Seek(stream, at, 0) != at) return {};
  bytes.resize(wrapper.Read(stream, bytes.data(), n));
  return bytes;
}

}  // namespace

bool ProbeMpeg(TStream& stream, int64_t start, int32_t riffBitRate, TMediaInfo& info) {
  const int64_t size = TStreamWrapperClass::Instance().Size(stream);
  if (size - start < 4) return false;
  int64_t tagEnd = start;
  const std::vector<uint8_t> id3 = ReadAt(stream, start, 10);
  if (id3.size() == 10 && id3[0] == 'I' && id3[1] == 'D' && id3[2] == '3') {
    // The ID3v2 size uses seven bits per byte. For example, bytes 00 00 02 01 give 257, so the
    // audio search starts at start + 267, or 10 more with the footer flag.
    const int64_t tagSize =
        (id3[6] & 0x7F) << 21 | (id3[7] & 0x7F) << 14 | (id3[8] & 0x7F) << 7 | (id3[9] & 0x7F);
    tagEnd = start + 10 + tagSize + ((id3[5] & 0x10) ? 10 : 0);
  }
  int64_t audioEnd = size;
  const std::vector<uint8_t> trailer = ReadAt(stream, size - 128, 3);
  // A trailer is only honoured when it lies past the ID3v2 tag, so the two never overlap.
  if (size - 128 >= tagEnd && trailer.size() == 3 && trailer[0] == 'T' && trailer[1] == 'A' &&
      trailer[2] == 'G')
    audioEnd = size - 128;
  if (audioEnd - tagEnd < 4) return false;

  const std::vector<uint8_t> window =
      ReadAt(stream, tagEnd, size_t(std::min<int64_t>(audioEnd - tagEnd, kSearchWindow)));
  std::optional<TMpegFrameHeader> first;
  size_t at = 0;
  // A candidate stands when the next header has the same sample rate and layer, or when this one
  // frame exactly fills all the audio.
  for (; at + 4 <= window.size(); ++at) {
    first = TMpegFrameHeader::Parse(&window[at]);
    if (!first) continue;
    const size_t next = at + size_t(first->frameLength);
    if (next + 4 <= window.size()) {
      const auto second = TMpegFrameHeader::Parse(&window[next]);
      if (second && second->sampleRate == first->sampleRate && second->layer == first->layer) break;
    } else if (next == window.size() && int64_t(window.size()) == audioEnd - tagEnd) {
      break;  // a file of one frame
    }
    first.reset();
  }
  if (!first) return false;

  TMpegProbeData& mpeg = info.mpeg;
  mpeg.frameOffset = tagEnd + int64_t(at);
  mpeg.audioBytes = audioEnd - mpeg.frameOffset;
  mpeg.bitRate = first->bitRate;
  mpeg.frameLength = first->frameLength;
  mpeg.samplesPerFrame = first->samplesPerFrame;
  mpeg.variableBitRate = false;
  // Defaults for an untagged stream; a Xing or Info tag below changes them.
  mpeg.audioStart = mpeg.frameOffset;
  mpeg.gaplessDelay = 0;

  int64_t frames = 0;
  const size_t xing = at + first->XingOffset();
  if (xing + 12 <= window.size()) {
    const uint8_t* x = &window[xing];
    const bool tagged = (x[0] == 'X' && x[1] == 'i' && x[2] == 'n' && x[3] == 'g') ||
                        (x[0] == 'I' && x[1] == 'n' && x[2] == 'f' && x[3] == 'o');
    const uint32_t flags = tagged ? BigEndian32(x + 4) : 0;
    if (flags & 1) frames = BigEndian32(x + 8);
    if (tagged) {
      // The tag frame holds no audio, so seeking counts from the frame after it.
      mpeg.audioStart = mpeg.frameOffset + first->frameLength;
      // The LAME extension follows the fields the flags announce.
      const size_t lame = xing + 8 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) +
                          ((flags & 8) ? 4 : 0);
      if (lame + 24 <= window.size() && window[lame] == 'L' && window[lame + 1] == 'A' &&
          window[lame + 2] == 'M' && window[lame + 3] == 'E')
        mpeg.gaplessDelay = (window[lame + 21] << 4 | window[lame + 22] >> 4) + 529;
    }
  }
  double duration = 0;
  if (frames > 0) {
    mpeg.variableBitRate = true;
    // For example, 1000 frames of 1152 samples at 44100 Hz give 26122.4 ms and 26.12 ms per frame.
    duration = double(frames) * first->samplesPerFrame / first->sampleRate * 1000.0;
    mpeg.msPerFrame = duration / double(frames);
  } else {
    const int32_t rate = riffBitRate > 0 ? riffBitRate : first->bitRate;
    // A RIFF header's rate takes precedence over the first frame's; for example, 1,000,000 bytes
    // at 128000 bit/s give 62500 ms.
    duration = double(mpeg.audioBytes) * 8.0 / rate * 1000.0;
    // The largest of the first three frames gives the frame time.
    int largest = first->frameLength;
    size_t p = at;
    for (int i = 0; i < 3 && p + 4 <= window.size(); ++i) {
      const auto h = TMpegFrameHeader::Parse(&window[p]);
      if (!h) break;
      largest = std::max(largest, h->frameLength);
      p += size_t(h->frameLength);
    }
    // The ms per byte times the largest frame length gives the time of one frame.
    mpeg.msPerFrame = mpeg.audioBytes > 0 ? duration / double(mpeg.audioBytes) * largest : 0;
  }
  // Clamped so that very long streams fit the int32 duration.
  info.duration = int32_t(std::min<int64_t>(std::llround(duration), 2147483647));
  info.format = TWaveFormat::Pcm(uint32_t(first->sampleRate), first->mono ? 1 : 2, 16);
  info.type = TMediaType::Mpeg;
  return true;
}

}  // namespace zol

/*
 * Identifies an audio stream and fills TMediaInfo with its type, format, data range and duration.
 * A RIFF header is tried first with a chunk walk. After that the extension chooses MPEG or Ogg
 * probing, and finally the media wrapper gets a try. Every read goes through the stream wrapper
 * singleton.
 */
#include "audio/media_probe.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/ffmpeg_converter.h"
#include "audio/mpeg_probe.h"
#include "audio/stream_wrapper.h"
#include "audio/vorbis_converter.h"
#include "foundation/case_fold.h"

namespace zol {
namespace {

uint16_t Le16(const uint8_t* p) {
  // Little-endian: bytes 0x34 0x12 give 0x1234.
  return uint16_t(p[0] | p[1] << 8);
}
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::string Extension(std::string_view name) {
  name = TStreamWrapperClass::StripStreamIndex(name);
  const size_t dot = name.rfind('.');
  const size_t slash = name.find_last_of("\\/");
  // A dot before the last slash belongs to a directory: "dir.v1/file" has no extension. The result
  // is lowercased, so ".MP3" matches.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot)) return {};
  std::string ext(name.substr(dot));
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// A plausible layout for the given tag.
bool SaneFormat(const TWaveFormat& f) {
  // Rejects layouts no real file has, before any of these values is used to size or divide.
  if (f.channels == 0 || f.channels > 8 || f.samplesPerSec < 1000 || f.samplesPerSec > 384000) return false;
  if (f.blockAlign == 0 || f.avgBytesPerSec == 0) return false;
  // PCM and float must also have a standard sample size and a block align equal to one frame.
  if (f.formatTag == uint16_t(TWaveFormatTag::Pcm))
    return (f.bitsPerSample == 8 || f.bitsPerSample == 16 || f.bitsPerSample == 24 ||
            f.bitsPerSample == 32) &&
           f.blockAlign == f.FrameBytes();
  if (f.formatTag == uint16_t(TWaveFormatTag::Float))
    return f.bitsPerSample == 32 && f.blockAlign == f.FrameBytes();
  // Other tags pass on the general checks alone; their decoder judges the rest.
  return true;
}

// The RIFF walk; false when it does not recognise the file.
bool ProbeRiff(TStream& stream, TMediaInfo& info) {
  TStreamWrapperClass& wrapper = TStreamWrapperClass::Instance();
  const int64_t size = wrapper.Size(stream);
  uint8_t head[12];
  // Only bytes 8 to 11 are checked here; ProbeMedia has already matched "RIFF".
  if (wrapper.Seek(stream, 0, 0) != 0 || wrapper.Read(stream, head, 12) != 12 ||
      std::memcmp(head + 8, "WAVE", 4) != 0)
    return false;
  bool haveFormat = false;
  int64_t at = 12;
  // A file has a handful of chunks; a long list of tiny ones is no WAV.
  for (int chunks = 0; chunks < 4096 && at + 8 <= size; ++chunks) {
    // At most 4096 chunks are visited.
    uint8_t header[8];
    if (wrapper.Seek(stream, at, 0) != at || wrapper.Read(stream, header, 8) != 8) return false;
    const int64_t length = Le32(header + 4);
    const int64_t body = at + 8;
    if (std::memcmp(header, "fmt ", 4) == 0) {
      // Holds the 18 basic bytes plus up to 32 extra; a longer fmt chunk is read only this far.
      uint8_t fmt[18 + 32] = {};
      const size_t want = size_t(std::min<int64_t>(length, sizeof fmt));
      if (length < 16 || wrapper.Read(stream, fmt, want) != want) return false;
      TWaveFormat& f = info.format;
      f.formatTag = Le16(fmt);
      f.channels = Le16(fmt + 2);
      f.samplesPerSec = Le32(fmt + 4);
      f.avgBytesPerSec = Le32(fmt + 8);
      f.blockAlign = Le16(fmt + 12);
      f.bitsPerSample = Le16(fmt + 14);
      f.extraSize = length >= 18 ? Le16(fmt + 16) : 0;
      // For WAVE_FORMAT_EXTENSIBLE the sub-format GUID at offset 24 starts with the real tag.
      if (f.formatTag == 0xFFFE && length >= 40) f.formatTag = Le16(fmt + 24);  // extensible: its sub-format
      // ADPCM keeps up to 32 bytes following the 18-byte header for its decoder.
      if (f.formatTag == 2)
        std::memcpy(info.adpcmExtra.data(), fmt + 18, std::min<size_t>(32, want > 18 ? want - 18 : 0));
      if (!SaneFormat(f)) return false;
      haveFormat = true;
    } else if (std::memcmp(header, "data", 4) == 0 && haveFormat) {
      // A data chunk met before fmt is skipped as an unknown chunk.
      const TWaveFormat& f = info.format;
      info.dataOffset = body;
      // The length is held to what the file holds: a claimed 1,000,000 with 400,000 bytes left
      // gives 400,000.
      info.dataSize = std::max<int64_t>(std::min(length, size - body), 0);
      switch (f.formatTag) {
        case uint16_t(TWaveFormatTag::Pcm):
          info.type = TMediaType::PcmWav;
          break;
        case uint16_t(TWaveFormatTag::Adpcm):
          info.type = TMediaType::AdpcmWav;
          break;
        case uint16_t(TWaveFormatTag::Float):
          info.type = TMediaType::FloatWav;
          break;
        case uint16_t(TWaveFormatTag::Mpeg): {
          // The MPEG probe sees the data chunk as offset 0, with the header's bit rate
          // (avgBytesPerSec times 8) passed along.
          TRef<TStream> shifted = wrapper.OpenShifted(
              "", [&](std::string_view) { return TRef<TStream>(&stream); }, body);
          TMediaInfo mpeg;
          if (!shifted || !ProbeMpeg(*shifted, 0, int32_t(f.avgBytesPerSec * 8), mpeg)) return false;
          // Audio bytes are held to the data chunk minus the first frame's offset.
          mpeg.mpeg.audioBytes = std::min(mpeg.mpeg.audioBytes, info.dataSize - mpeg.mpeg.frameOffset);
          mpeg.dataOffset = body;
          mpeg.dataSize = info.dataSize;
          mpeg.embeddedMpeg = true;
          info = mpeg;
          return true;
        }
        default:
          return false;  // other codecs in RIFF: the media wrapper decides
      }
      // 1,764,000 bytes at 176,400 bytes per second gives 10000 ms.
      info.duration = int32_t(
          std::min<double>(std::round(double(info.dataSize) / f.avgBytesPerSec * 1000.0), 2147483647.0));
      return true;
    }
    // Chunks are padded to an even length: a body of 7 bytes puts the next header 8 bytes on.
    at = body + length + (length & 1);
  }
  return false;
}

}  // namespace

bool ProbeWav(TStream& stream, TMediaInfo& info) {
  return ProbeRiff(stream, info);
}

TMediaInfo ProbeMedia(TRef<TStream> stream, std::string_view name) {
  TMediaInfo info;
  if (!stream) return info;
  TStreamWrapperClass& wrapper = TStreamWrapperClass::Instance();
  uint8_t head[8];
  if (wrapper.Seek(*stream, 0, 0) != 0 || wrapper.Read(*stream, head, 8) != 8) return info;
  if (std::memcmp(head, "RIFF", 4) == 0) {
    TMediaInfo riff;
    // A RIFF file the walk rejects falls through, so other codecs reach the media wrapper.
    if (ProbeRiff(*stream, riff)) return riff;
  }
  const std::string ext = Extension(name);
  if (ext == ".mp3" || ext == ".mp2" || ext == ".mp1") {
    TMediaInfo mpeg;
    // For MPEG extensions a failed probe returns type None without trying the wrapper.
    if (ProbeMpeg(*stream, 0, 0, mpeg)) {
      mpeg.dataOffset = mpeg.mpeg.frameOffset;
      mpeg.dataSize = mpeg.mpeg.audioBytes;
      return mpeg;
    }
    return info;
  }
  if (ext == ".ogg" || ext == ".oga") {
    TMediaInfo ogg;
    // A failed Ogg probe falls through to the media wrapper.
    if (TVorbisConverter::Probe(stream, ogg)) return ogg;
  }
  TMediaInfo wrapped;
  if (TFFMpegConverter::Probe(stream, wrapped)) return wrapped;
  return info;
}

}  // namespace zol

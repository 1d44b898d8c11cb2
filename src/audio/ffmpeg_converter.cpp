/*
 * Decodes through the media wrapper, whose every read passes through a TLockedStream. Probe checks
 * that the wrapper opens the stream and finds audio. Open picks the audio stream named by the "?n"
 * suffix and sets the decoded PCM format from it. Each Convert then delivers one decoded frame.
 */
#include "audio/ffmpeg_converter.h"

#include <algorithm>

#include "audio/locked_stream.h"

namespace zol {
namespace {

int StreamNumber(const std::string& name) {
  const std::string_view base = TStreamWrapperClass::StripStreamIndex(name);
  // No suffix selects stream 0; "song.wma?2" gives 2.
  if (base.size() == name.size()) return 0;
  const std::string digits = name.substr(base.size() + 1);
  // More than six digits gives -1, which makes Open fail, and keeps stoi within int range.
  return digits.size() > 6 ? -1 : std::stoi(digits);
}

}  // namespace

TFFMpegConverter::TFFMpegConverter(TRef<TStream> stream, std::string name)
    : TWavConverter(std::move(stream)), name_(std::move(name)) {}

bool TFFMpegConverter::Probe(TRef<TStream> stream, TMediaInfo& info) {
  TRef<TMediaFile> file = TMediaFile::Open(MakeRef<TLockedStream>(std::move(stream)));
  if (!file || file->AudioStreamCount() == 0) return false;
  info.type = TMediaType::MediaWrapper;
  // The wrapper's duration is divided by 1000 and held to the int32 maximum.
  info.duration = int32_t(std::min<int64_t>(file->Duration() / 1000, 2147483647));
  info.format = kInternalFormat;
  return true;
}

bool TFFMpegConverter::Open(const TMediaInfo& info) {
  info_ = info;
  if (!stream_) return false;
  const int number = StreamNumber(name_);
  file_ = TMediaFile::Open(MakeRef<TLockedStream>(stream_));
  // Fails when the wrapper cannot open, the stream number is negative, or that audio stream does
  // not exist.
  if (!file_ || number < 0 || !file_->OpenAudioStream(number)) return false;
  const auto audio = file_->GetAudioInfo();
  if (!audio) return false;
  // A sample size below 8 bits counts as 16.
  const uint16_t bits = audio->bitsPerSample < 8 ? 16 : uint16_t(audio->bitsPerSample);
  if (!SetDecodedFormat(TWaveFormat::Pcm(uint32_t(audio->sampleRate), uint16_t(audio->channels), bits)))
    return false;
  frame_.resize(TMediaFile::kAudioBufferSize);
  ResetBuffers();
  position_ = 0;
  return true;
}

void TFFMpegConverter::Seek(int32_t ms) {
  ResetBuffers();
  // A negative time seeks to the start.
  position_ = std::max(ms, 0);
  if (file_) file_->SeekAudio(std::max(ms, 0));
}

bool TFFMpegConverter::Convert() {
  if (!file_) return false;
  const size_t n = file_->GetNextAudioFrame(frame_.data(), frame_.size());
  // Zero decoded bytes ends the stream: Convert returns false.
  if (n == 0) return false;
  Deliver(frame_.data(), n);
  return true;
}

}  // namespace zol

/*
 * Decodes Ogg Vorbis through libvorbisfile, which reads through a TLockedStream wrapper using the
 * read, seek and tell callbacks below. Probe opens a throwaway TFile in test mode to fill in the
 * media info. Open builds the converter's own TFile, sets the decoded format and seeks to 0, and
 * after that Seek and Convert work on it. TFile's destructor clears the decoder state only when it
 * was marked open.
 */
#include "audio/vorbis_converter.h"

#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>

#include "audio/locked_stream.h"

namespace zol {
namespace {

size_t ReadCallback(void* buffer, size_t size, size_t count, void* source) {
  // Works like fread and returns whole items, so a short read rounds down. A size of 0 returns 0
  // rather than dividing by zero.
  if (size == 0) return 0;
  return static_cast<TStream*>(source)->Read(buffer, size * count) / size;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
  // Maps the C stdio whence values to stream origins. Any other value fails the seek with -1.
  const int origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? 1 : whence == SEEK_END ? 2 : -1;
  if (origin < 0) return -1;
  const auto origins = origin == 0   ? TSeekOrigin::Beginning
                       : origin == 1 ? TSeekOrigin::Current
                                     : TSeekOrigin::End;
  return static_cast<TStream*>(source)->Seek(offset, origins) < 0 ? -1 : 0;
}

long TellCallback(void* source) {
  return long(static_cast<TStream*>(source)->GetPosition());
}

// The close callback is null, so libvorbisfile never closes the stream. Its lifetime follows
// TFile::locked.
constexpr ov_callbacks kCallbacks = {&ReadCallback, &SeekCallback, nullptr, &TellCallback};

}  // namespace

struct TVorbisConverter::TFile {
  TRef<TStream> locked;
  OggVorbis_File vf{};
  bool open = false;
  ~TFile() {
    if (open) ov_clear(&vf);
  }
};

TVorbisConverter::TVorbisConverter(TRef<TStream> stream) : TWavConverter(std::move(stream)) {}
TVorbisConverter::~TVorbisConverter() = default;

bool TVorbisConverter::Probe(TRef<TStream> stream, TMediaInfo& info) {
  TFile file;
  file.locked = MakeRef<TLockedStream>(std::move(stream));
  // Probing reads from byte 0 whatever the stream's current position.
  file.locked->SetPosition(0);
  if (ov_test_callbacks(file.locked.get(), &file.vf, nullptr, 0, kCallbacks) != 0) return false;
  // The file is marked open right after the test open succeeds, so the destructor clears it even
  // when a later step fails.
  file.open = true;
  if (ov_test_open(&file.vf) != 0) return false;
  const vorbis_info* vi = ov_info(&file.vf, -1);
  if (!vi || vi->rate <= 0 || vi->channels <= 0 || vi->channels > 255) return false;
  const double seconds = ov_time_total(&file.vf, -1);
  info.type = TMediaType::Ogg;
  // Seconds are rounded to whole ms and capped at the int32 maximum. For example, 12.3456 s gives
  // 12346, and an unknown or zero length gives 0.
  info.duration = seconds > 0 ? int32_t(std::min<int64_t>(std::llround(seconds * 1000.0), 2147483647)) : 0;
  info.format = TWaveFormat::Pcm(uint32_t(vi->rate), uint16_t(vi->channels), 16);
  info.dataOffset = 0;
  info.dataSize = file.locked->GetSize();
  return true;
}

bool TVorbisConverter::Open(const TMediaInfo& info) {
  info_ = info;
  if (!stream_) return false;
  file_ = std::make_unique<TFile>();
  file_->locked = MakeRef<TLockedStream>(stream_);
  file_->locked->SetPosition(0);
  if (ov_open_callbacks(file_->locked.get(), &file_->vf, nullptr, 0, kCallbacks) != 0) {
    file_.reset();
    return false;
  }
  file_->open = true;
  const vorbis_info* vi = ov_info(&file_->vf, -1);
  if (!vi || !SetDecodedFormat(TWaveFormat::Pcm(uint32_t(vi->rate), uint16_t(vi->channels), 16)))
    return false;
  Seek(0);
  return true;
}

void TVorbisConverter::Seek(int32_t ms) {
  ResetBuffers();
  position_ = std::max(ms, 0);
  if (!file_) return;
  const vorbis_info* vi = ov_info(&file_->vf, -1);
  // Converts ms to a sample index: 1500 ms at 44100 Hz is sample 66150. When the total is known,
  // the index is capped at the total sample count.
  const ogg_int64_t sample = vi ? ogg_int64_t(std::max(ms, 0)) * vi->rate / 1000 : 0;
  const ogg_int64_t total = ov_pcm_total(&file_->vf, -1);
  ov_pcm_seek(&file_->vf, total >= 0 ? std::min(sample, total) : sample);
}

bool TVorbisConverter::Convert() {
  if (!file_) return false;
  char buffer[8192];
  int section = 0;
  // The arguments ask for little-endian, 2-byte, signed samples, matching the 16-bit PCM format
  // set in Open.
  const long n = ov_read(&file_->vf, buffer, sizeof buffer, 0, 2, 1, &section);
  if (n == OV_HOLE) return true;  // a gap in the data: go on after it
  // 0 (end of stream) and any other negative code both stop the conversion.
  if (n <= 0) return false;
  Deliver(reinterpret_cast<const uint8_t*>(buffer), size_t(n));
  return true;
}

}  // namespace zol

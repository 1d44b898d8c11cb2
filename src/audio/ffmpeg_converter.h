// TFFMpegConverter: audio that none of our own decoders reads (ADPCM WAV,
// WMA and whatever else FFmpeg knows) through the media wrapper, which reads
// only the stream handed to it. Owned like any converter; one thread.
#pragma once

#include <string>
#include <vector>

#include "audio/wav_converter.h"
#include "media/media_file.h"

namespace zol {

class TFFMpegConverter : public TWavConverter {
 public:
  // NAME may end in "?<number>": the audio stream to play (from 0).
  TFFMpegConverter(TRef<TStream> stream, std::string name);

  // Whether the media wrapper opens STREAM and finds audio; fills INFO
  // (type MediaWrapper, duration, the internal format).
  static bool Probe(TRef<TStream> stream, TMediaInfo& info);

  bool Open(const TMediaInfo& info) override;
  void Seek(int32_t ms) override;
  bool Read() override { return true; }  // the wrapper reads for itself
  bool Convert() override;

 private:
  std::string name_;
  TRef<TMediaFile> file_;
  std::vector<uint8_t> frame_;
};

}  // namespace zol

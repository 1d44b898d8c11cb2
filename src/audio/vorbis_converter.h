// TVorbisConverter: Ogg Vorbis through libvorbisfile, reading the stream
// through the stream wrapper's lock. Owned like any converter; one thread.
#pragma once

#include <memory>

#include "audio/wav_converter.h"

namespace zol {

class TVorbisConverter : public TWavConverter {
 public:
  explicit TVorbisConverter(TRef<TStream> stream);
  ~TVorbisConverter() override;

  // Whether STREAM is Ogg Vorbis; fills INFO (type Ogg, duration, format).
  static bool Probe(TRef<TStream> stream, TMediaInfo& info);

  bool Open(const TMediaInfo& info) override;
  void Seek(int32_t ms) override;
  bool Read() override { return true; }  // the library reads for itself
  bool Convert() override;

 private:
  struct TFile;
  std::unique_ptr<TFile> file_;
};

}  // namespace zol

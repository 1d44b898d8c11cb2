// TWavConverter: the converter base and the PCM WAV decoder. A converter
// turns one opened audio stream into the internal format (16-bit stereo at
// 44100 Hz), resampling sources of any other layout, from a position in ms.
// Owned by one playback instance or composite item; used by one thread at a
// time (the loader while prefilling, then the buffer's fill thread).
#pragma once

#include <cstdint>
#include <optional>

#include "audio/local_buffer.h"
#include "audio/media_info.h"
#include "audio/pcm_resampler.h"
#include "foundation/ref.h"
#include "foundation/stream.h"

namespace zol {

class TWavConverter {
 public:
  explicit TWavConverter(TRef<TStream> stream);
  virtual ~TWavConverter() = default;
  TWavConverter(const TWavConverter&) = delete;
  TWavConverter& operator=(const TWavConverter&) = delete;

  // False when the stream's format cannot be converted.
  virtual bool Open(const TMediaInfo& info);
  virtual void Seek(int32_t ms);
  // Reads the next input; false when the stream has no more.
  virtual bool Read();
  // Turns input into output; false when nothing more comes of it.
  virtual bool Convert();

  // Writes exactly N bytes of the internal format to OUT: decoded audio,
  // then silence once the source has no more. True when any audio was there.
  bool Fill(uint8_t* out, size_t n);
  // The ms of the source the next output byte belongs to.
  double Position() const { return position_; }

 protected:
  // The layout decoded PCM comes in; anything but the internal format gets
  // the resampler. False for a layout the resampler cannot read.
  bool SetDecodedFormat(const TWaveFormat& format);
  // Appends decoded PCM (in the decoded format) to the output.
  void Deliver(const uint8_t* pcm, size_t bytes);
  void ResetBuffers();

  TRef<TStream> stream_;
  TMediaInfo info_;
  TLocalBuffer input_;
  TLocalBuffer output_;
  size_t inputBlock_ = 4096;
  double position_ = 0;

 private:
  std::optional<TPcmResampler> resampler_;
  TLocalBuffer carry_;  // a partial input frame waiting for its rest
};

}  // namespace zol

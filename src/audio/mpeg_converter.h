// TMpegConverter: MPEG audio layers I-III through libmpg123 fed frame by
// frame (stray bytes between frames never reach the decoder), with seeking
// that primes the bit reservoir from up to 100 ms before the target. Every
// call into the library goes through one process-wide lock. Owned like any
// converter; one thread at a time.
#pragma once

#include <memory>

#include "audio/wav_converter.h"

namespace zol {

class TMpegConverter : public TWavConverter {
 public:
  explicit TMpegConverter(TRef<TStream> stream);
  ~TMpegConverter() override;

  bool Open(const TMediaInfo& info) override;
  void Seek(int32_t ms) override;
  bool Read() override;
  bool Convert() override;

 private:
  struct TDecoder;
  bool Restart();
  // Drops the bytes between frames from the input read last.
  void WalkFrames();
  // Where to start reading for TARGET ms; CORRECTION receives how much
  // later the start really is.
  int64_t FindStart(double target, double& correction);

  std::unique_ptr<TDecoder> decoder_;
  size_t walk_ = 0;  // where in the input the next frame header is expected
  int64_t dataEnd_ = 0;
  bool fed_ = false;  // Read gave the decoder new bytes
};

}  // namespace zol

// TWavFileWriter: writes 16-bit stereo 44100 Hz PCM to a WAV file, fixing
// the header's sizes when it is closed. Owned by the virtual device (the
// headless renderer's "audio.wav"); one thread.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/file_stream.h"
#include "foundation/ref.h"

namespace zol {

class TWavFileWriter {
 public:
  // Raises EStreamError when PATH cannot be created.
  explicit TWavFileWriter(const std::string& path);
  ~TWavFileWriter();
  TWavFileWriter(const TWavFileWriter&) = delete;
  TWavFileWriter& operator=(const TWavFileWriter&) = delete;

  void Write(const int16_t* samples, size_t frames);
  // Writes the final sizes; nothing more can be written.
  void Close();
  uint64_t Frames() const { return frames_; }

 private:
  TRef<TFileStream> file_;
  uint64_t frames_ = 0;
};

}  // namespace zol

// TMediaFile: the media wrapper over FFmpeg. Opens one audio or video file
// from a stream we hand it (never by name, never through a protocol of its
// own) and decodes its audio to 16-bit PCM. Opening and closing run under one
// process-wide lock; otherwise an object is used by one thread at a time
// (the fill thread of the buffer it feeds). Reference-counted.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/ref.h"
#include "foundation/stream.h"

namespace zol {

struct TMediaAudioInfo {
  int32_t sampleRate = 0;
  int16_t channels = 0;
  int16_t bitsPerSample = 16;
};

class TMediaFile : public TRefObject {
 public:
  // The largest piece GetNextAudioFrame hands out at once.
  static constexpr size_t kAudioBufferSize = 192000;

  // STREAM read from position 0 on. None when FFmpeg does not recognise it,
  // when its container is not one we allow (playlists, concatenation
  // scripts, picture sequences and anything else that names other files are
  // refused), or when the stream fails.
  static TRef<TMediaFile> Open(TRef<TStream> stream);

  // The container's name as FFmpeg gives it ("wav", "asf", "mov,mp4,...").
  std::string FormatName() const;
  // Microseconds; 0 when unknown.
  int64_t Duration() const;
  int64_t StartTime() const;
  int AudioStreamCount() const;
  // Opens the NUMBER-th audio stream (from 0) for decoding.
  bool OpenAudioStream(int number);
  // Rate and channel count of what GetNextAudioFrame delivers (16-bit
  // interleaved; more than two channels other than six are mixed to two).
  std::optional<TMediaAudioInfo> GetAudioInfo() const;
  // Decodes on until it has PCM; copies at most CAPACITY bytes (whole
  // frames) and keeps the rest for the next call. 0 at the end or on a
  // damaged stream.
  size_t GetNextAudioFrame(uint8_t* buffer, size_t capacity);
  // Moves the open audio stream to MS; the next PCM starts at that sample
  // (or at the first one the file has after it).
  bool SeekAudio(int64_t ms);
  void CloseAudioStream();

 protected:
  void Dispose() override;

 private:
  struct TImpl;
  TMediaFile();
  template <class T, class... Args>
  friend TRef<T> MakeRef(Args&&... args);

  std::unique_ptr<TImpl> impl_;
};

}  // namespace zol

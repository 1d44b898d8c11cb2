// The one way FFmpeg is given something to read: a demuxer over a stream of
// ours through a custom I/O context, with no protocol of its own, every
// nested open refused and only containers that hold their media themselves.
// Internal to the media wrapper (FFmpeg types); opening and closing run
// under the wrapper's process-wide lock.
#pragma once

extern "C" {
#include <libavformat/avformat.h>
}

#include <mutex>

#include "foundation/ref.h"
#include "foundation/stream.h"

namespace zol::media {

// The lock around every demuxer open and close of the process.
std::mutex& OpenCloseLock();
// Routes FFmpeg's warnings and errors to our log (once per process).
void InstallFfmpegLog();

// An open demuxer over a stream; closes itself.
class TMediaInput {
 public:
  TMediaInput() = default;
  ~TMediaInput();
  TMediaInput(const TMediaInput&) = delete;
  TMediaInput& operator=(const TMediaInput&) = delete;

  // Opens STREAM from position 0 and reads its stream information; false
  // when FFmpeg does not know it, its container is not allowed or it fails.
  bool Open(TRef<TStream> stream);
  AVFormatContext* Format() const { return format_; }

 private:
  TRef<TStream> stream_;
  AVIOContext* io_ = nullptr;
  AVFormatContext* format_ = nullptr;
};

}  // namespace zol::media

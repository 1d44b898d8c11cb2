// TMediaVideoFile: the media wrapper's video side. Opens the first video
// stream of a stream we hand it (through the same guarded demuxer as the
// audio side), decodes its frames in presentation order, seeks, and gives
// every frame as 4:2:0 planes with its frame number. Sizes and counts from
// the file are checked before anything is allocated for them. Opening and
// closing run under the wrapper's process-wide lock; otherwise one thread
// at a time (the frame extractor's worker). Reference-counted.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ref.h"
#include "foundation/stream.h"

namespace zol {

// Codec numbers as the frame sources name them.
enum class TVideoCodec : int32_t { Other = 0, Mpeg2 = 2, Mpeg4 = 13, H264 = 28, Xvid = 63 };

// The media record fields the frame sources read.
struct TMediaVideoInfo {
  int videoStream = -1;  // -1: none
  int rateNum = 0, rateDen = 1;
  int avgRateNum = 0, avgRateDen = 1;
  int64_t duration = 0;   // microseconds, 0 when unknown
  int64_t startTime = 0;  // microseconds, at least 0
  TVideoCodec codec = TVideoCodec::Other;
  int width = 0, height = 0;
  int audioStreams = 0;
  double displayAspect = 0;  // width / height as shown; 0 when unknown
  bool interlaced = false;
  bool topFieldFirst = false;
  std::string formatName;
};

// One decoded frame: planes Y, U, V (U and V at half size, rounded up),
// valid until the next decoding call.
struct TVideoPicture {
  int width = 0, height = 0;
  const uint8_t* planes[3] = {};
  int strides[3] = {};
  int64_t frameNumber = -1;  // from its time stamp; -1 when it has none
  bool interlaced = false;
  bool topFieldFirst = false;
};

class TMediaVideoFile : public TRefObject {
 public:
  // Frames larger than this on a side, or with more pixels than
  // kMaxPixels, are refused when the file is opened.
  static constexpr int kMaxSide = 8192;
  static constexpr int64_t kMaxPixels = int64_t(8192) * 4352;

  // STREAM's first video stream ready to decode; none (with WHY, when
  // given) when there is none, its size is absurd, no decoder knows it, or
  // the container is not allowed. DECODETHREADS: 0 lets FFmpeg pick (up to
  // the machine's cores), 1 decodes on the calling thread.
  static TRef<TMediaVideoFile> Open(TRef<TStream> stream, int decodeThreads = 0,
                                    std::string* why = nullptr);

  const TMediaVideoInfo& Info() const;
  // Decodes the next frame in presentation order; false at the end or
  // when the file is damaged beyond the next frames.
  bool NextFrame(TVideoPicture& picture);
  // Moves to the key frame at or before frame NUMBER (by its time stamp)
  // and empties the decoder; the next frame decoded starts from there.
  bool SeekFrame(int64_t number);
  // Empties the decoder without moving.
  void Flush();
  // The frame number of a time stamp of the video stream.
  int64_t FrameNumberOf(int64_t pts) const;
  // The frame rate frame numbers are counted in (frames per second); the
  // stream's own rate until the frame source sets its corrected one.
  double FrameRate() const;
  void SetFrameRate(int num, int den);
  // Converts PICTURE into 32-bit BGRA rows (alpha 255) at OUT with PITCH.
  bool ConvertToBgra(const TVideoPicture& picture, uint8_t* out, ptrdiff_t pitch);
  // Damaged data met while decoding (counted, the decoder goes on).
  int DecodeErrors() const;

 protected:
  void Dispose() override;

 private:
  struct TImpl;
  TMediaVideoFile();
  template <class T, class... Args>
  friend TRef<T> MakeRef(Args&&... args);

  std::unique_ptr<TImpl> impl_;
};

}  // namespace zol

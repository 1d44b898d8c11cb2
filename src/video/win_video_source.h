// TWinVideoSource: the frames of a clip the media wrapper reads. Keeps the
// wrapper where the last frame was decoded and reaches a wanted frame the
// cheapest way: the next one or a few ahead by decoding forward, anything
// else through the seek ladder (seek to the frame or up to 400 frames
// before it, then decode forward). MPEG program streams, whose time stamps
// cannot be trusted after a seek, are decoded from the start instead. Owned by one extractor; its worker
// thread makes every call.
#pragma once

#include <string>

#include "media/media_video_file.h"
#include "video/frame_source.h"

namespace zol {

class TWinVideoSource : public TFrameSource {
 public:
  // How far the ladder steps back per attempt, how many attempts, and how
  // far a landing may lie before the wanted frame to decode forward from it.
  static constexpr int kLadderStep = 20;
  static constexpr int kLadderAttempts = 21;
  static constexpr int kForwardReach = 400;
  // Jumps shorter than this decode forward instead of seeking.
  static constexpr int kShortJump = 30;

  // STREAM read through the wrapper under NAME (for the log); none when the
  // wrapper cannot open it or the clip's numbers are absurd.
  static TRef<TWinVideoSource> Open(TRef<TStream> stream, const std::string& name, int decodeThreads = 0);

  bool GetFrame(int32_t index, TVideoImage& image) override;
  bool GetFrame24(int32_t index, TPixelImage& bitmap) override;

  const TMediaVideoInfo& Info() const { return file_->Info(); }
  // Which way the last positioning went (tests and the log).
  enum class TMove : uint8_t { None, Forward, Restart, Ladder, TimeSeek };
  TMove LastMove() const { return lastMove_; }
  int32_t LastDecoded() const { return last_; }
  // Frames decoded since the source opened.
  int64_t FramesDecoded() const { return decoded_; }
  bool AlwaysTimeSeek() const { return timeSeekOnly_; }
  bool CountsFrames() const { return counted_; }

 protected:
  void Dispose() override;

 private:
  TWinVideoSource(TRef<TMediaVideoFile> file, std::string name);
  template <class T, class... Args>
  friend TRef<T> MakeRef(Args&&... args);

  bool Setup();
  // Brings the wrapper to frame INDEX; false when no frame at or after the
  // last position could be decoded.
  bool Position(int32_t index);
  bool DecodeOne();
  bool DecodeForwardTo(int32_t index, int limit);
  bool Restart();
  bool CopyInto(TVideoImage& image);
  void LogFailure(int32_t index, const std::string& what);

  TRef<TMediaVideoFile> file_;
  std::string name_;
  TVideoPicture picture_;
  bool havePicture_ = false;
  int32_t last_ = -1;
  int64_t decoded_ = 0;
  bool timeSeekOnly_ = false;
  bool counted_ = false;  // frame numbers are counted, not read from time stamps
  TMove lastMove_ = TMove::None;
  bool failureLogged_ = false;
};

}  // namespace zol

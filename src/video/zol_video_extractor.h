// TZolVideoExtractor: decodes the frames of one source on a worker thread
// into a small pool of video images, ahead of the show time. The drawing
// thread asks for a frame (Request), takes the filled image nearest to the
// one it wants (Take) and gives it back after drawing (GiveBack). A monitor
// (lock_ with changed_) guards the lists and the wanted frame; the worker
// waits on it, the drawing thread signals it. Every call on the source is
// made by the worker.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "foundation/thread.h"
#include "video/frame_source.h"
#include "video/video_image.h"

namespace zol {

class TZolVideoExtractor : public TThread {
 public:
  static constexpr int32_t kNone = -2;

  struct TTaken {
    TRef<TVideoImage> image;  // none when no image was filled yet
    int32_t frameIndex = kNone;
    int32_t wanted = kNone;
  };

  TZolVideoExtractor(TRef<TFrameSource> source, bool loop);

  TFrameSource& Source() const { return *source_; }
  bool Loop() const { return loop_; }
  // The frame of video time TIME (ms): to the nearest frame, at least 0;
  // past the end wrapped when looping, else the last frame.
  int32_t FrameIndexOf(double time) const;
  // ((index - 0.5) x 1000 / fps, (index + 0.5) x 1000 / fps).
  std::pair<double, double> FrameTimeRange(int32_t index) const;

  // IMAGE joins the pool as a free image.
  void AddImage(TRef<TVideoImage> image);
  // Asks for FRAME; with WAIT returns once an image holds it, its decoding
  // failed or the extractor stops (true when it is held).
  bool Request(bool wait, int32_t frame);
  // Takes the filled image whose frame is nearest to FRAME out of the pool
  // (on equal distance the later in the list).
  TTaken Take(int32_t frame);
  // IMAGE back into the pool, still holding FRAMEINDEX: asked for again,
  // that frame is had without decoding.
  void GiveBack(TRef<TVideoImage> image, int32_t frameIndex);
  // Puts every image back as free and empty.
  void Reset();
  // Whether any image (free or filled) holds FRAME.
  bool Holds(int32_t frame);
  int FilledCount();
  int ImageCount();
  // Ends the worker and waits for it.
  void Stop();

 protected:
  void Execute() override;
  void Dispose() override;

 private:
  struct TEntry {
    TRef<TVideoImage> image;
    int32_t frameIndex = kNone;
  };
  // Under lock_: the entry holding FRAME in LIST, or -1.
  static int Find(const std::vector<TEntry>& list, int32_t frame);

  const TRef<TFrameSource> source_;
  const bool loop_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<TEntry> free_;    // guarded by lock_
  std::vector<TEntry> filled_;  // guarded by lock_
  int busy_ = 0;                // images the worker is writing, guarded by lock_
  int32_t wanted_ = kNone;      // guarded by lock_
  int32_t failed_ = kNone;      // the last frame that did not decode, guarded by lock_
  bool stopping_ = false;       // guarded by lock_
};

}  // namespace zol

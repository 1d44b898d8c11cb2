// TExtractorWrapper: the feed of one clip on one slide: it opens the clip
// (from the package, or from disk for "LoadFromDisk" clips), makes the
// frame source and the extractor, and hands frames to the objects that
// show it. Objects of the same slide showing the same file share it
// (OpenShared). Releasing the last reference stops the extractor and frees
// the source. Opened on the loader's thread; frames taken on the drawing
// thread.
#pragma once

#include <string>

#include "model/kinds/zol_video_feed.h"
#include "video/frame_source_factory.h"
#include "video/zol_video_extractor.h"

namespace zol {

class TExtractorWrapper : public TVideoFeed {
 public:
  // Images each object adds to the pool.
  static constexpr int kImagesPerObject = 2;

  // A wrapper for REQUEST through FACTORY; none when the clip cannot be opened.
  static TRef<TExtractorWrapper> Open(const TVideoFeedRequest& request, const TFrameSourceFactory& factory);
  // The wrapper of the same file and slide when one lives, else a new one.
  static TRef<TVideoFeed> OpenShared(const TVideoFeedRequest& request, const TFrameSourceFactory& factory);

  TVideoFeedInfo Info() override;
  bool AddImages(TDeviceDrawer& drawer, int count) override;
  TVideoTake Take(TDeviceDrawer& drawer, const TVideoTakeRequest& request) override;
  void GiveBack(TVideoTake& take) override;
  int32_t FrameIndexOf(double videoTime) override { return extractor_->FrameIndexOf(videoTime); }

  TZolVideoExtractor& Extractor() const { return *extractor_; }
  const std::string& FileName() const { return fileName_; }

 protected:
  void Dispose() override;

 private:
  TExtractorWrapper(std::string fileName, bool loadFromDisk, const void* slide, TRef<TFrameSource> source,
                    bool loop);
  template <class T, class... Args>
  friend TRef<T> MakeRef(Args&&... args);

  const std::string fileName_;
  const bool loadFromDisk_;
  const void* const slide_;
  TRef<TFrameSource> source_;
  TRef<TZolVideoExtractor> extractor_;
  bool registered_ = false;
};

// Whether frames drawn by DRAWER must be exact (headless rendering, which
// uploads every picture at once, waits for every frame).
bool DrawerWantsExactFrames(TDeviceDrawer& drawer);

}  // namespace zol

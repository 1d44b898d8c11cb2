/*
 * Opens a clip into a frame source and a started extractor, and lets objects of one slide showing
 * one file share a wrapper through a process-wide registry keyed by slide, file name and disk
 * flag. Open does the opening; OpenShared looks the key up first and registers what Open made;
 * Dispose drops the registration and stops the extractor. On the drawing thread, AddImages fills
 * the extractor's pool with drawer frames, Take picks the frame for a video time and requests the
 * one after, and GiveBack returns a taken frame to the pool.
 */
#include "video/extractor_wrapper.h"

#include <map>
#include <mutex>
#include <tuple>

#include "foundation/log.h"
#include "package/file_accessor.h"
#include "render/drawer/t3d_drawer.h"

namespace zol {
namespace {

using TKey = std::tuple<const void*, std::string, bool>;

// The wrappers alive, by slide and file; each removes itself when it goes.
struct TLiveWrappers {
  // Taken by OpenShared and Dispose around every look-up or change of the map.
  std::mutex lock;
  std::map<TKey, TExtractorWrapper*> wrappers;
};

// A function-local static, so the registry is built on first use.
TLiveWrappers& Live() {
  static TLiveWrappers live;
  return live;
}

}  // namespace

// Only a 3D drawer with a negative upload budget asks for exact frames; any other drawer gets
// false.
bool DrawerWantsExactFrames(TDeviceDrawer& drawer) {
  auto* scene = dynamic_cast<T3DDrawer*>(&drawer);
  return scene && scene->UploadBudget() < 0;
}

TExtractorWrapper::TExtractorWrapper(std::string fileName, bool loadFromDisk, const void* slide,
                                     TRef<TFrameSource> source, bool loop)
    : fileName_(std::move(fileName)),
      loadFromDisk_(loadFromDisk),
      slide_(slide),
      source_(std::move(source)),
      extractor_(MakeRef<TZolVideoExtractor>(source_, loop)) {
  // The extractor runs from construction on, so any wrapper Open returns is already started.
  extractor_->Start();
}

void TExtractorWrapper::Dispose() {
  // The pointer check keeps a newer wrapper registered under the same key from being removed when
  // an older one goes.
  if (registered_) {
    std::lock_guard guard(Live().lock);
    auto found = Live().wrappers.find(TKey{slide_, fileName_, loadFromDisk_});
    if (found != Live().wrappers.end() && found->second == this) Live().wrappers.erase(found);
  }
  // The extractor is stopped before the references are dropped.
  if (extractor_) extractor_->Stop();
  extractor_ = nullptr;
  source_ = nullptr;
  TVideoFeed::Dispose();
}

TRef<TExtractorWrapper> TExtractorWrapper::Open(const TVideoFeedRequest& request,
                                                const TFrameSourceFactory& factory) {
  // No accessor or an empty name gives none, without logging.
  if (!request.accessor || request.fileName.empty()) return nullptr;
  TRef<TStream> stream = request.loadFromDisk ? request.accessor->OpenDiskFile(request.fileName)
                                              : request.accessor->OpenStream(request.fileName);
  if (!stream) {
    LogText("Video file " + request.fileName + " not found");
    return nullptr;
  }
  TRef<TFrameSource> source = factory.Create(std::move(stream), request.fileName);
  if (!source) return nullptr;
  return MakeRef<TExtractorWrapper>(request.fileName, request.loadFromDisk, request.slide, std::move(source),
                                    request.loop);
}

TRef<TVideoFeed> TExtractorWrapper::OpenShared(const TVideoFeedRequest& request,
                                               const TFrameSourceFactory& factory) {
  const TKey key{request.slide, request.fileName, request.loadFromDisk};
  // Without a slide nothing is shared or registered; each call opens anew.
  if (request.slide) {
    std::lock_guard guard(Live().lock);
    auto found = Live().wrappers.find(key);
    // A wrapper on its way out (no references left) is not taken back.
    if (found != Live().wrappers.end())
      if (TRef<TExtractorWrapper> shared = TryRef(found->second)) return shared;
  }
  TRef<TExtractorWrapper> wrapper = Open(request, factory);
  if (wrapper && request.slide) {
    std::lock_guard guard(Live().lock);
    // Replaces any entry of the key, such as one whose wrapper had no references left.
    Live().wrappers[key] = wrapper.get();
    wrapper->registered_ = true;
  }
  return wrapper;
}

TVideoFeedInfo TExtractorWrapper::Info() {
  TVideoFeedInfo info;
  info.width = source_->Width();
  info.height = source_->Height();
  info.fps = source_->FramesPerSecond();
  info.frameCount = source_->FrameCount();
  info.totalLength = source_->TotalLength();
  info.interlaced = source_->Interlaced();
  info.topFieldFirst = source_->TopFieldFirst();
  info.rgba = source_->RGBAOutput();
  info.aspect = uint8_t(source_->Aspect());
  return info;
}

// Stops at the first frame the drawer cannot make; true when at least one image was added.
bool TExtractorWrapper::AddImages(TDeviceDrawer& drawer, int count) {
  bool any = false;
  for (int i = 0; i < count; ++i) {
    TRef<T3DYUV> frame = drawer.CreateVideoImage(source_->Width(), source_->Height(), source_->RGBAOutput());
    if (!frame) break;
    extractor_->AddImage(MakeRef<TDrawerVideoImage>(std::move(frame)));
    any = true;
  }
  return any;
}

TVideoTake TExtractorWrapper::Take(TDeviceDrawer& drawer, const TVideoTakeRequest& request) {
  TZolVideoExtractor& extractor = *extractor_;
  const int32_t frame = extractor.FrameIndexOf(request.videoTime);
  // In exact mode the wanted frame is requested before the take.
  const bool exact = request.waitForConvert || DrawerWantsExactFrames(drawer);
  if (exact) extractor.Request(true, frame);
  TZolVideoExtractor::TTaken taken = extractor.Take(frame);
  // Retried only when a wrong frame came back, the pool holds no other filled image and exact
  // frames are wanted.
  if (taken.image && taken.frameIndex != frame && extractor.FilledCount() == 0 && exact) {
    // The pool went astray (a jump): start it afresh and take once more.
    extractor.GiveBack(std::move(taken.image), taken.frameIndex);
    extractor.Reset();
    extractor.Request(true, frame);
    taken = extractor.Take(frame);
  }
  // Ahead: the frame of the next drawing, at least the one after this.
  const double rate = request.displayRate > 0 ? request.displayRate : 60;
  int32_t next = extractor.FrameIndexOf(request.videoTime + 1000.0 / rate);
  if (next == frame) next = std::min(frame + 1, std::max(source_->FrameCount() - 1, 0));
  // A missed frame that the pool does not hold is requested first; otherwise the next frame is
  // fetched ahead.
  if (taken.frameIndex != frame && !extractor.Holds(frame))
    extractor.Request(false, frame);
  else if (!extractor.Holds(next))
    extractor.Request(false, next);

  TVideoTake take;
  take.frameIndex = taken.frameIndex;
  take.wanted = frame;
  // Exact only when an image came and it is the wanted frame.
  take.exact = taken.image && taken.frameIndex == frame;
  // The time range of the frame actually shown, or of the wanted one when no image came.
  const auto range = extractor.FrameTimeRange(taken.image ? taken.frameIndex : frame);
  take.rangeStart = range.first;
  take.rangeEnd = range.second;
  // Only drawer images can be handed out; any other image goes straight back to the pool and the
  // take carries no frame.
  if (auto* image = dynamic_cast<TDrawerVideoImage*>(taken.image.get())) take.frame = TRef<T3DYUV>(&image->Frame());
  else if (taken.image) extractor.GiveBack(std::move(taken.image), taken.frameIndex);
  return take;
}

void TExtractorWrapper::GiveBack(TVideoTake& take) {
  // A take without a frame has nothing to return.
  if (!take.frame) return;
  // The pool holds the drawer's frames wrapped; the wrapper is made anew.
  extractor_->GiveBack(MakeRef<TDrawerVideoImage>(std::move(take.frame)), take.frameIndex);
  take.frame = nullptr;
}

}  // namespace zol

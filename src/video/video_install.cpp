#include "video/video_install.h"

#include <memory>
#include <mutex>

#include "model/kinds/zol_video_feed.h"
#include "video/extractor_wrapper.h"

namespace zol {

// Sets the video feed factory once per process; every request goes through OpenShared with one
// factory the closure keeps.
void InstallVideo() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto factory = std::make_shared<const TFrameSourceFactory>();
    SetVideoFeedFactory([factory](const TVideoFeedRequest& request) -> TRef<TVideoFeed> {
      return TExtractorWrapper::OpenShared(request, *factory);
    });
  });
}

}  // namespace zol

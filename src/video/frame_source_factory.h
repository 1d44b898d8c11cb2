// The frame source factory: a chain of hooks, each making a source for the
// names it knows and handing the rest to the next. The built-in chain: GIF
// files (".gif", any case) become TGifVideoSource, everything else goes to
// the media wrapper as TWinVideoSource. A source that cannot be opened is
// freed and none is returned. Plain values; any thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/stream.h"
#include "video/frame_source.h"

namespace zol {

struct TFrameSourceOptions {
  int decodeThreads = 0;  // 0: FFmpeg picks, up to the machine's cores
};

class TFrameSourceFactory {
 public:
  using TNext = std::function<TRef<TFrameSource>(TRef<TStream> stream, const std::string& name)>;
  using THook = std::function<TRef<TFrameSource>(TRef<TStream> stream, const std::string& name, const TNext& next)>;

  // The built-in chain with OPTIONS.
  explicit TFrameSourceFactory(TFrameSourceOptions options = {});
  // HOOK runs before those already there.
  void AddHook(THook hook);
  TRef<TFrameSource> Create(TRef<TStream> stream, const std::string& name) const;

 private:
  TRef<TFrameSource> Run(size_t hook, TRef<TStream> stream, const std::string& name) const;

  std::vector<THook> hooks_;  // the first runs first
};

bool HasGifExtension(const std::string& name);

}  // namespace zol

/*
 * Builds the chain of frame source hooks and runs it: Create starts at the first hook, and each
 * hook either makes a source or calls next, which runs the following one. Past the last hook, or
 * without a stream, the result is none.
 */
#include "video/frame_source_factory.h"

#include "video/gif_video_source.h"
#include "video/win_video_source.h"

namespace zol {

// Compares the last four characters, with ASCII capitals lowered; names shorter than four
// characters never match.
bool HasGifExtension(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return tail == ".gif";
}

TFrameSourceFactory::TFrameSourceFactory(TFrameSourceOptions options) {
  // The media wrapper takes what no hook before it took.
  hooks_.push_back([options](TRef<TStream> stream, const std::string& name, const TNext&) -> TRef<TFrameSource> {
    return TWinVideoSource::Open(std::move(stream), name, options.decodeThreads);
  });
  // Put in front of the media hook, so GIF names are caught before the media wrapper sees them.
  hooks_.insert(hooks_.begin(), [](TRef<TStream> stream, const std::string& name,
                                   const TNext& next) -> TRef<TFrameSource> {
    if (!HasGifExtension(name)) return next(std::move(stream), name);
    return stream ? TGifVideoSource::Open(*stream, name) : nullptr;
  });
}

// Each added hook goes in front, so the latest added runs before earlier ones and the built-ins.
void TFrameSourceFactory::AddHook(THook hook) {
  hooks_.insert(hooks_.begin(), std::move(hook));
}

TRef<TFrameSource> TFrameSourceFactory::Run(size_t hook, TRef<TStream> stream, const std::string& name) const {
  if (hook >= hooks_.size() || !stream) return nullptr;
  const TNext next = [this, hook](TRef<TStream> s, const std::string& n) { return Run(hook + 1, std::move(s), n); };
  // An exception derived from std::exception, thrown by this hook or any later one it calls,
  // becomes none.
  try {
    return hooks_[hook](std::move(stream), name, next);
  } catch (const std::exception&) {
    // A stream that fails while a source reads it: no source.
    return nullptr;
  }
}

TRef<TFrameSource> TFrameSourceFactory::Create(TRef<TStream> stream, const std::string& name) const {
  return Run(0, std::move(stream), name);
}

}  // namespace zol

// TStreamWrapperClass: the one process-wide gate to audio streams. Opens a
// stream by name through the caller's open callback (or from disk), frees
// it through the free callback, and performs every read, seek and size
// query under one lock, so that fill threads, the loader and decoder
// libraries never touch a stream at the same time. Any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>

#include "foundation/ref.h"
#include "foundation/stream.h"

namespace zol {

using TOpenStreamCallback = std::function<TRef<TStream>(std::string_view name)>;
using TFreeStreamCallback = std::function<void(TRef<TStream> stream)>;

class TStreamWrapperClass {
 public:
  static TStreamWrapperClass& Instance();

  // NAME without a trailing "?<number>" (a stream index for the media wrapper).
  static std::string_view StripStreamIndex(std::string_view name);

  // None when the stream cannot be opened.
  TRef<TStream> Open(std::string_view name, const TOpenStreamCallback& open);
  // The same, seen from OFFSET on: position, size and seek are shifted by it.
  TRef<TStream> OpenShifted(std::string_view name, const TOpenStreamCallback& open, int64_t offset);
  void Free(TRef<TStream> stream, const TFreeStreamCallback& free);

  // Never raise: a failing stream reads as ended.
  size_t Read(TStream& stream, void* buffer, size_t count);
  // ORIGIN 0 from the start, 1 from the current position, 2 from the end;
  // another origin is an internal-check failure. -1 when the stream fails.
  int64_t Seek(TStream& stream, int64_t offset, int origin);
  int64_t Size(TStream& stream);
  int64_t Position(TStream& stream);

 private:
  std::recursive_mutex lock_;  // recursive: a locked stream may wrap another
};

}  // namespace zol

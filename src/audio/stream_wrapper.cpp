/*
 * Sends every stream operation through one recursive lock on a single lazily built instance, and
 * turns any exception into a neutral result: null for opens, -1 for a failed seek, and 0 for read,
 * size and position. Open strips a numeric stream index from the name and then calls the caller's
 * open callback, or the disk accessor when there is none. OpenShifted opens the same way and wraps
 * the result in a partial stream.
 */
#include "audio/stream_wrapper.h"

#include "foundation/assertion.h"
#include "package/file_accessor.h"
#include "package/partial_stream.h"

namespace zol {

TStreamWrapperClass& TStreamWrapperClass::Instance() {
  static TStreamWrapperClass instance;
  return instance;
}

// Only a suffix of one or more digits after the last '?' is removed. "a.ogg?3" gives "a.ogg",
// while "a.ogg?" and "a.ogg?x1" come back unchanged.
std::string_view TStreamWrapperClass::StripStreamIndex(std::string_view name) {
  const size_t mark = name.rfind('?');
  if (mark == std::string_view::npos || mark + 1 == name.size()) return name;
  for (size_t i = mark + 1; i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return name;
  return name.substr(0, mark);
}

TRef<TStream> TStreamWrapperClass::Open(std::string_view name, const TOpenStreamCallback& open) {
  name = StripStreamIndex(name);
  std::lock_guard<std::recursive_mutex> guard(lock_);
  try {
    // An empty callback falls back to the disk accessor. A callback that returns null passes that
    // null straight through.
    if (open) return open(name);
    return DefaultFileAccessor()->OpenDiskFile(name);
  } catch (...) {
    return nullptr;
  }
}

TRef<TStream> TStreamWrapperClass::OpenShifted(std::string_view name, const TOpenStreamCallback& open,
                                               int64_t offset) {
  TRef<TStream> inner = Open(name, open);
  if (!inner) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  try {
    const int64_t size = inner->GetSize();
    // Offsets before the start or past the end are refused. For a 1000-byte stream and offset 200,
    // the view is 800 bytes long and starts at inner byte 200.
    if (offset < 0 || offset > size) return nullptr;
    return MakeRef<TPartialStream>(inner, size - offset, offset);
  } catch (...) {
    return nullptr;
  }
}

void TStreamWrapperClass::Free(TRef<TStream> stream, const TFreeStreamCallback& free) {
  if (!stream) return;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  try {
    // Nothing is done with the stream when no free callback is given. Exceptions from the callback
    // are swallowed.
    if (free) free(std::move(stream));
  } catch (...) {
  }
}

size_t TStreamWrapperClass::Read(TStream& stream, void* buffer, size_t count) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  try {
    return stream.Read(buffer, count);
  } catch (...) {
    return 0;
  }
}

int64_t TStreamWrapperClass::Seek(TStream& stream, int64_t offset, int origin) {
  // The origin check runs before the lock is taken.
  ZOL_CHECK(origin >= 0 && origin <= 2, "Assertion failure");
  std::lock_guard<std::recursive_mutex> guard(lock_);
  try {
    return stream.Seek(offset, origin == 0   ? TSeekOrigin::Beginning
                               : origin == 1 ? TSeekOrigin::Current
                                             : TSeekOrigin::End);
  } catch (...) {
    return -1;
  }
}

int64_t TStreamWrapperClass::Size(TStream& stream) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  try {
    return stream.GetSize();
  } catch (...) {
    return 0;
  }
}

int64_t TStreamWrapperClass::Position(TStream& stream) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  try {
    return stream.GetPosition();
  } catch (...) {
    return 0;
  }
}

}  // namespace zol

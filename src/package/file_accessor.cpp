#include "package/file_accessor.h"

#include <mutex>

#include "foundation/log.h"
#include "package/disk_path.h"
#include "package/file_stream_ex.h"
#include "package/image_decoding.h"
#include "package/load_yield.h"
#include "package/mapped_file_source.h"
#include "package/partial_stream.h"
#include "package/path_modifiers.h"
#include "package/real_file_source.h"
#include "package/unreadable_stream.h"

namespace zol {

TRef<TStream> WrapWithYield(TRef<TStream> stream) {
  auto window = MakeRef<TPartialStream>(std::move(stream));
  window->SetYield(TFileAccessor::kYieldInterval, [] { return LoadYield(); });
  return window;
}

TFileAccessor::TFileAccessor(TRef<TFileSource> source) : source_(std::move(source)) {}

void TFileAccessor::SetBaseFolder(std::string folder) {
  folder = ToDiskPath(folder);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  baseFolder_ = std::move(folder);
}

TRef<TStream> TFileAccessor::OpenStream(std::string_view name) {
  try {
    TRef<TStream> stream;
    {
      std::lock_guard guard(source_->Lock());
      stream = source_->Open(name);
    }
    return stream ? WrapWithYield(std::move(stream)) : nullptr;
  } catch (const std::exception&) {
    // The file is there but damaged: its readers meet the error where they
    // handle read errors, so no caller has to expect it from opening.
    return MakeRef<TUnreadableStream>(std::current_exception());
  }
}

namespace {

// Drops the loader's reference to a cache handle under the cache lock, on
// every way out of LoadImage.
class THandleRelease {
 public:
  THandleRelease(TImageCache& cache, TRef<TImageHandle>& handle) : cache_(cache), handle_(handle) {}
  ~THandleRelease() { cache_.Release(handle_); }
  THandleRelease(const THandleRelease&) = delete;
  THandleRelease& operator=(const THandleRelease&) = delete;

 private:
  TImageCache& cache_;
  TRef<TImageHandle>& handle_;
};

}  // namespace

TRef<TImageStore> TFileAccessor::LoadStore(std::string_view name) {
  bool found = false;
  TRef<TImageStore> store;
  try {
    store = source_->AskImageProviders(name);
    if (!store) {
      if (TRef<TStream> stream = OpenStream(name)) {
        found = true;
        store = DecodeImage(std::move(stream), name, *source_);
      }
    }
  } catch (const std::exception& e) {
    // A damaged file, a decoder's own failure, memory: the picture is there
    // but cannot be shown.
    LogText("Image load error: " + std::string(name) + ": " + e.what());
    found = true;
    store = nullptr;
  }
  if (store) return store;
  try {
    return PaintPlaceholder(name, found, false);
  } catch (const std::exception& e) {
    LogText("Placeholder picture failed: " + std::string(name) + ": " + e.what());
    return nullptr;
  }
}

TRef<TPackedImage> TFileAccessor::LoadImage(std::string_view name) {
  TImageCache& cache = TImageCache::Process();
  TRef<TImageHandle> handle = cache.Acquire(name, source_->Serial());
  THandleRelease release(cache, handle);
  {
    std::lock_guard guard(handle->Lock());
    if (!handle->Loaded()) handle->SetStore(LoadStore(name));
  }
  return handle->Store() ? MakeRef<TPackedImage>(handle) : nullptr;
}

std::optional<std::string> TFileAccessor::ResolveDiskFile(std::string_view name) {
  // A project show looks in its own folders first for names relative to
  // them, never in whatever folder the player was started from.
  auto* mapped = dynamic_cast<TMappedFileSource*>(source_.get());
  if (mapped && IsRelativeDiskPath(name)) return mapped->Lookup().Resolve(name);
  if (auto found = FindDiskFile(name)) return found;
  if (auto modified = FindDiskFile(ApplyPathModifiers(name))) return modified;
  if (!baseFolder_.empty()) {
    if (auto found = FindDiskFile(baseFolder_ + FileNameOf(name))) return found;
  }
  // A project show also looks beside its project file.
  if (mapped) return mapped->Lookup().Resolve(name);
  return std::nullopt;
}

TRef<TStream> TFileAccessor::OpenDiskFile(std::string_view name) {
  auto path = ResolveDiskFile(StripPartSuffix(name));
  return path ? TFileStreamEx::Open(*path) : nullptr;
}

TRef<TFileAccessor> TFileAccessor::Clone() const {
  auto clone = MakeRef<TFileAccessor>(source_);
  clone->baseFolder_ = baseFolder_;
  return clone;
}

void TFileAccessor::Dispose() {
  source_.reset();
  TRefObject::Dispose();
}

TRef<TFileAccessor> DefaultFileAccessor() {
  static TRef<TFileAccessor> accessor = MakeRef<TFileAccessor>(MakeRef<TRealFileSource>());
  return accessor;
}

}  // namespace zol

/*
 * Decodes a picture of known size, format and colour profile on demand, at a level raised until
 * the decoded pixel count fits the limit. A progress routine with its own lock can be replaced
 * while a decode is reporting fractions.
 */
#include "image/bitmap_store.h"

#include <algorithm>
#include <exception>

#include "image/picture_limits.h"

namespace zol {

TBitmapStore::TBitmapStore(std::string name, int width, int height, TPixelFormat format,
                           TRef<TColorProfile> profile)
    : name_(std::move(name)), width_(width), height_(height), format_(format), profile_(std::move(profile)) {}

void TBitmapStore::SetProgress(ProgressRoutine progress) {
  std::lock_guard guard(progressLock_);
  progress_ = std::move(progress);
}

// A copy is returned, so the routine runs outside the lock.
TBitmapStore::ProgressRoutine TBitmapStore::Progress() {
  std::lock_guard guard(progressLock_);
  return progress_;
}

bool TBitmapStore::ReportProgress(double fraction) {
  ProgressRoutine progress = Progress();
  // With no routine the decode goes on. The fraction is clamped to 0..1.
  return !progress || progress(std::clamp(fraction, 0.0, 1.0));
}

int TBitmapStore::DecodableLevel(int level) const {
  level = std::clamp(level, 0, kMaxLevel);
  // When no level fits, kMaxLevel is returned anyway.
  while (level < kMaxLevel &&
         int64_t(LevelSize(width_, level)) * LevelSize(height_, level) > kMaxDecodedPixels)
    ++level;
  return level;
}

TRef<TPixelImage> TBitmapStore::GetBitmap(int level) {
  level = DecodableLevel(level);
  try {
    // Only std::exception failures become null; any other exception passes on.
    return Decode(level);
  } catch (const std::exception&) {
    // Out of memory or a reader's own error: the picture is simply not there.
    return nullptr;
  }
}

void TBitmapStore::Dispose() {
  profile_.reset();
  {
    std::lock_guard guard(progressLock_);
    progress_ = nullptr;
  }
  TImageStore::Dispose();
}

}  // namespace zol

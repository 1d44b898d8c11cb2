/*
 * Caches skin pictures under case-folded names. Source loads each picture once through the loader
 * and caches even a null result. Cut keeps each cut-out under its bounds and grey flag and counts
 * only newly made pixels against kMaxCutPixels.
 */
#include "overlay/bmp_cache.h"

#include <algorithm>

#include "foundation/assertion.h"
#include "foundation/case_fold.h"
#include "overlay/nav_pixels.h"

namespace zol {

TRef<TPixelImage> TBmpCache::Source(const std::string& name) {
  const std::string key = FoldCaseText(name);
  auto it = items_.find(key);
  if (it == items_.end()) it = items_.emplace(key, TItem{loader_(name), {}}).first;
  return it->second.picture;
}

TRef<TPixelImage> TBmpCache::Cut(const std::string& name, const TRect& bounds, bool gray) {
  TRef<TPixelImage> source = Source(name);
  TItem& item = items_[FoldCaseText(name)];
  // Left 10, top 20, 30 by 40, grey gives "10,20,30,40G".
  const std::string key = std::to_string(bounds.left) + "," + std::to_string(bounds.top) + "," +
                          std::to_string(bounds.Width()) + "," + std::to_string(bounds.Height()) + (gray ? "G" : "");
  if (auto it = item.cuts.find(key); it != item.cuts.end()) return it->second;
  // Negative sides count as 0, and cut-outs found above are never counted twice.
  cutPixels_ += int64_t(std::max(bounds.Width(), 0)) * std::max(bounds.Height(), 0);
  if (cutPixels_ > kMaxCutPixels) ZOL_CHECK_FAILED("Navigation skin pictures too large");
  // A missing source still yields a cached 0x0 picture, so later calls return it without counting
  // again.
  TRef<TPixelImage> cut = source ? CutOut(*source, bounds, gray) : MakeRef<TPixelImage>(0, 0, TPixelFormat::kARGB32);
  item.cuts.emplace(key, cut);
  return cut;
}

}  // namespace zol

// TBmpCache: the pictures of a grid skin, each source picture loaded once
// per lower-cased name and each cut-out made once per bounds and
// treatment ("G" grey). Owned by its bar; engine thread.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "foundation/ref.h"
#include "render/geometry.h"
#include "render/pixel_image.h"

namespace zol {

class TBmpCache : public TRefObject {
 public:
  using TLoader = std::function<TRef<TPixelImage>(const std::string& name)>;
  explicit TBmpCache(TLoader loader) : loader_(std::move(loader)) {}

  TRef<TPixelImage> Source(const std::string& name);
  TRef<TPixelImage> Cut(const std::string& name, const TRect& bounds, bool gray);
  size_t SourceCount() const { return items_.size(); }

  // Pixels all cut-outs of one skin may hold together (64 MiB of ARGB).
  static constexpr int64_t kMaxCutPixels = int64_t(16) << 20;

 private:
  struct TItem {
    TRef<TPixelImage> picture;
    std::map<std::string, TRef<TPixelImage>> cuts;
  };
  TLoader loader_;
  std::map<std::string, TItem> items_;
  int64_t cutPixels_ = 0;
};

}  // namespace zol

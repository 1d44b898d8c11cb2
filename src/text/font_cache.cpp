/*
 * Keeps the process-wide table of glyph caches behind one mutex. Lookup checks the table, then
 * reads the package's stored cache with the lock released and inserts it unless another thread has
 * inserted one first. GetOrCreate makes empty entries, and SetShowId drops package-read entries
 * when the show changes.
 */
#include "text/font_cache.h"

#include "foundation/log.h"
#include "text/glyph_cache_format.h"
#include "text/stored_file.h"
#include "text/text_error.h"

namespace zol {

TFontCache& TFontCache::Instance() {
  static TFontCache cache;
  return cache;
}

TRef<TGlyphCache> TFontCache::Lookup(std::string_view key, TFileAccessor* accessor) {
  {
    std::lock_guard guard(lock_);
    if (auto it = caches_.find(key); it != caches_.end()) return it->second;
  }
  // A cache already in the table is returned even with a null accessor; only reading from the
  // package needs one.
  if (!accessor) return nullptr;
  TRef<TGlyphCache> stored;
  try {
    std::optional<std::string> bytes = ReadStoredFile(*accessor, std::string(kGlyphCachePrefix) + std::string(key));
    // An absent stored file is not logged; only one that fails to parse with ETextError is.
    if (!bytes) return nullptr;
    stored = ReadGlyphCache(*bytes);
  } catch (const ETextError& e) {
    LogText(std::string("Glyph cache unreadable: ") + e.what());
    return nullptr;
  }
  std::lock_guard guard(lock_);
  // Another thread may have read it meanwhile; the first one stays.
  return caches_.try_emplace(std::string(key), stored).first->second;
}

TRef<TGlyphCache> TFontCache::GetOrCreate(std::string_view key) {
  std::lock_guard guard(lock_);
  auto it = caches_.find(key);
  if (it == caches_.end()) it = caches_.emplace(std::string(key), MakeRef<TGlyphCache>(std::string(key), false)).first;
  return it->second;
}

void TFontCache::SetShowId(std::string_view showId) {
  std::lock_guard guard(lock_);
  if (showId == showId_) return;
  showId_ = showId;
  // Setting the same id again drops nothing; otherwise only entries whose FromPackage() is true
  // go.
  std::erase_if(caches_, [](const auto& entry) { return entry.second->FromPackage(); });
}

std::string TFontCache::ShowId() const {
  std::lock_guard guard(lock_);
  return showId_;
}

void TFontCache::Clear() {
  std::lock_guard guard(lock_);
  caches_.clear();
}

size_t TFontCache::Count() const {
  std::lock_guard guard(lock_);
  return caches_.size();
}

}  // namespace zol

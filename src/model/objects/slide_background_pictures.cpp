/*
 * Get builds the key from size and name and returns the holder with that key. On a miss it drops
 * the front (oldest) entry once two are held, releasing that entry's textures when a drawer is
 * given. It then fetches and appends a new holder. Age counts from insertion; a hit does not
 * refresh an entry.
 */
#include "model/objects/slide_background_pictures.h"

#include <charconv>

#include "render/device_drawer.h"

namespace zol {

std::string TSlideBackgroundPictures::Key(float size, std::string_view name) {
  char digits[32];
  // std::to_chars writes the shortest text that reads back as the same float, so equal sizes give
  // equal keys.
  const auto result = std::to_chars(digits, digits + sizeof(digits), size);
  return "SlideBg: " + std::string(digits, result.ptr) + ":" + std::string(name);
}

TSlideBackgroundPicture& TSlideBackgroundPictures::Get(TZolSlide& slide, float size, std::string_view name,
                                                       TDeviceDrawer* drawer) {
  const std::string key = Key(size, name);
  for (const TRef<TSlideBackgroundPicture>& entry : entries_)
    if (entry->Key() == key) return *entry;
  if (entries_.size() >= kCapacity) {
    TRef<TSlideBackgroundPicture> oldest = std::move(entries_.front());
    entries_.erase(entries_.begin());
    if (drawer) oldest->ReleaseDevice(*drawer);
  }
  auto made = MakeRef<TSlideBackgroundPicture>(slide, key);
  made->Fetch(name);
  entries_.push_back(made);
  return *made;
}

void TSlideBackgroundPictures::ReleaseDevice(TDeviceDrawer& drawer) {
  for (const TRef<TSlideBackgroundPicture>& entry : entries_) entry->ReleaseDevice(drawer);
}

void TSlideBackgroundPictures::Clear() {
  entries_.clear();
}

}  // namespace zol

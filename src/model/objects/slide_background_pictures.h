// TSlideBackgroundPictures: the slide's cache of background pictures: at most
// two, keyed by "SlideBg: " + size + ":" + name, the oldest dropped for a new
// one, so a transition slide that switches between two backgrounds keeps
// both. Owned by the slide; used on the thread that reads or draws it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/ref.h"
#include "model/objects/slide_background_picture.h"

namespace zol {

class TDeviceDrawer;
class TZolSlide;

class TSlideBackgroundPictures {
 public:
  static constexpr size_t kCapacity = 2;

  // The cache key of picture NAME tiled at SIZE percent.
  static std::string Key(float size, std::string_view name);

  // The holder of NAME at SIZE, fetched through SLIDE's host on a miss. The
  // dropped oldest entry's textures are released from DRAWER (may be none).
  TSlideBackgroundPicture& Get(TZolSlide& slide, float size, std::string_view name, TDeviceDrawer* drawer);
  // Releases every held picture's textures from DRAWER.
  void ReleaseDevice(TDeviceDrawer& drawer);
  void Clear();
  size_t Count() const { return entries_.size(); }

 private:
  std::vector<TRef<TSlideBackgroundPicture>> entries_;  // oldest first
};

}  // namespace zol

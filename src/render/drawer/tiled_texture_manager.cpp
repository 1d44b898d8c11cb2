/*
 * Creates tiled textures, counting them in created_, and spreads their uploads over frames. Queue
 * keeps each incomplete texture once unless the frame budget is negative, and UploadQueued spends
 * remaining_ across the queue in order.
 */
#include "render/drawer/tiled_texture_manager.h"

#include <algorithm>

#include "render/drawer_picture.h"

namespace zol {

TRef<TTiledTexture> TTiledTextureManager::Create(T3DScreen& screen, TDrawerPicture& picture,
                                                 const TTileSettings& settings) {
  const TSize full = picture.PictureSize();
  if (full.width <= 0 || full.height <= 0) return nullptr;
  return Create(screen, picture.PictureBitmap(settings.level), full, settings);
}

TRef<TTiledTexture> TTiledTextureManager::Create(T3DScreen& screen, TRef<TPixelImage> bitmap, TSize full,
                                                 const TTileSettings& settings) {
  if (full.width <= 0 || full.height <= 0) return nullptr;
  if (!bitmap || bitmap->Width() <= 0 || bitmap->Height() <= 0) return nullptr;
  ++created_;
  return MakeRef<TTiledTexture>(screen, std::move(bitmap), full, settings);
}

void TTiledTextureManager::Queue(TRef<TTiledTexture> texture) {
  if (!texture || texture->Complete()) return;
  // A negative frame budget has no limit, so the texture is uploaded whole at once rather than
  // queued.
  if (frameBudget_ < 0) {
    texture->Upload(-1);
    return;
  }
  if (std::find(queue_.begin(), queue_.end(), texture) == queue_.end()) queue_.push_back(std::move(texture));
}

void TTiledTextureManager::UploadQueued() {
  // Textures nobody else holds any more are not worth sending.
  std::erase_if(queue_, [](const TRef<TTiledTexture>& t) { return t->RefCount() <= 1 || t->Complete(); });
  for (auto& texture : queue_) {
    // remaining_ carries over from one texture to the next, and a negative value is never reduced.
    if (remaining_ == 0) break;
    const int64_t spent = texture->Upload(remaining_);
    if (remaining_ > 0) remaining_ = std::max<int64_t>(0, remaining_ - spent);
  }
  // Textures that this pass completed leave the queue; the rest wait for the next call.
  std::erase_if(queue_, [](const TRef<TTiledTexture>& t) { return t->Complete(); });
}

void TTiledTextureManager::Dispose() {
  queue_.clear();
  TRefObject::Dispose();
}

}  // namespace zol

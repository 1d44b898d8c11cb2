// TTiledTextureManager: makes the drawer's tiled picture textures and paces
// their uploads: every frame may send up to a byte budget of tiles to the
// device (the tiles a frame draws first, then those of pictures prepared
// ahead of use, after the frame is shown), so a large new picture arrives
// over a few frames instead of stalling one. A negative budget sends
// everything at once (exact frames, as headless rendering wants them).
// Created by the drawer on its first picture; drawing thread.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/ref.h"
#include "render/drawer/tiled_texture.h"

namespace zol {

class T3DScreen;
class TDrawerPicture;

class TTiledTextureManager : public TRefObject {
 public:
  // 16 MiB: four 1024 x 1024 tiles, a few milliseconds of copying.
  static constexpr int64_t kDefaultFrameBudget = int64_t(16) << 20;

  // The texture of PICTURE for SETTINGS, its pixels fetched now; none when
  // the picture has no pixels.
  TRef<TTiledTexture> Create(T3DScreen& screen, TDrawerPicture& picture, const TTileSettings& settings);
  // The same from pixels fetched earlier (BITMAP, of a picture of FULL size).
  TRef<TTiledTexture> Create(T3DScreen& screen, TRef<TPixelImage> bitmap, TSize full,
                             const TTileSettings& settings);

  // Bytes a frame may upload; negative: no limit.
  void SetFrameBudget(int64_t bytes) {
    frameBudget_ = bytes;
    if (bytes < 0) remaining_ = bytes;
  }
  int64_t FrameBudget() const { return frameBudget_; }
  // A new frame: the whole budget is available again.
  void BeginFrame() { remaining_ = frameBudget_; }
  // What is left of this frame's budget (draws subtract from it).
  int64_t& Remaining() { return remaining_; }

  // TEXTURE's missing tiles go up after the next frames (or at once without
  // a limit).
  void Queue(TRef<TTiledTexture> texture);
  // Sends queued tiles while this frame's budget lasts; textures complete
  // (or freed by everyone else) leave the queue.
  void UploadQueued();
  size_t Queued() const { return queue_.size(); }
  // Tiled textures made so far.
  int Created() const { return created_; }

 protected:
  void Dispose() override;

 private:
  int64_t frameBudget_ = kDefaultFrameBudget;
  int64_t remaining_ = kDefaultFrameBudget;
  std::vector<TRef<TTiledTexture>> queue_;
  int created_ = 0;
};

}  // namespace zol

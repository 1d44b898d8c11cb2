// TRenderTargetManager: a pool of render targets of one size (powers of two)
// and one alpha setting. Take lends a target, made when no free one is left;
// Return puts it back for the next Take. The scene drawer owns two pools
// with alpha (full and half output size); the 3D transition effects own one
// without. Resizing drops the free targets of the old size. Owned by its
// user; drawing thread.
#pragma once

#include <vector>

#include "foundation/ref.h"
#include "render/geometry.h"
#include "render/render_target_texture.h"

namespace zol {

class T3DScreen;

class TRenderTargetManager : public TRefObject {
 public:
  explicit TRenderTargetManager(bool alpha) : alpha_(alpha) {}

  // Width and height rounded up to powers of two; when either differs from
  // the current size every free target is dropped.
  void Resize(TSize size);
  // A target of the pool's size on SCREEN with its device texture made: the
  // one returned last when there is one, else a new one. None when the
  // device cannot make it (out of video memory); callers then skip the
  // effect that needed it.
  TRef<TRenderTargetTexture> Take(T3DScreen& screen);
  // Gives back a target this pool lent; one of another size or alpha
  // setting is an internal-check failure.
  void Return(TRenderTargetTexture& texture);

  TSize Size() const { return size_; }
  bool Alpha() const { return alpha_; }
  size_t FreeCount() const { return free_.size(); }

  // A side rounded up to a power of two (0 stays 0).
  static int32_t PowerOfTwo(int32_t side);

 protected:
  void Dispose() override;

 private:
  bool alpha_;
  TSize size_;
  std::vector<TRef<TRenderTargetTexture>> free_;  // the one returned last at the back
};

}  // namespace zol

/*
 * Keeps the free targets of one rounded size. Take reuses the newest free target of the asked
 * screen or makes one, and marks it as lent. Return clears the lender and puts the target at the
 * back. Resizing to a new rounded size drops every free target.
 */
#include "render/render_target_manager.h"

#include "foundation/assertion.h"
#include "render/screen_3d.h"

namespace zol {

int32_t TRenderTargetManager::PowerOfTwo(int32_t side) {
  if (side <= 0) return 0;
  int32_t p = 1;
  while (p < side && p < (1 << 30)) p <<= 1;
  return p;
}

void TRenderTargetManager::Resize(TSize size) {
  const TSize rounded{PowerOfTwo(size.width), PowerOfTwo(size.height)};
  // Rounded sizes are compared, so 600 x 400 followed by 1000 x 500 keeps the pool (both are 1024
  // x 512).
  if (rounded == size_) return;
  size_ = rounded;
  free_.clear();
}

TRef<TRenderTargetTexture> TRenderTargetManager::Take(T3DScreen& screen) {
  if (size_.width <= 0 || size_.height <= 0) return nullptr;
  TRef<TRenderTargetTexture> texture;
  // The most recently returned target of this screen, if any.
  for (size_t i = free_.size(); i-- > 0;)
    if (free_[i]->Screen() == &screen) {
      texture = std::move(free_[i]);
      free_.erase(free_.begin() + ptrdiff_t(i));
      break;
    }
  if (!texture) texture = MakeRef<TRenderTargetTexture>(screen, size_, alpha_);
  if (!texture->GetTexture()) {
    // Kept for a later try: the device may have room again next frame.
    free_.push_back(std::move(texture));
    return nullptr;
  }
  texture->SetLender(this);
  return texture;
}

void TRenderTargetManager::Return(TRenderTargetTexture& texture) {
  ZOL_CHECK(texture.Size() == size_ && texture.Alpha() == alpha_, "Wrong render target returned to its pool");
  texture.SetLender(nullptr);
  free_.emplace_back(&texture);
}

void TRenderTargetManager::Dispose() {
  free_.clear();
  TRefObject::Dispose();
}

}  // namespace zol

// TRenderTargetLease: a target lent by a pool for one scope: it goes back to
// its pool when the lease ends (or Return is called), so no exit path of an
// effect can keep a target. A lease of a pool resized meanwhile drops its
// target instead. Move-only; drawing thread.
#pragma once

#include <utility>

#include "foundation/ref.h"
#include "render/render_target_manager.h"

namespace zol {

class TRenderTargetLease {
 public:
  TRenderTargetLease() = default;
  // Takes a target from POOL on SCREEN; empty when the pool has none to give.
  TRenderTargetLease(TRenderTargetManager& pool, T3DScreen& screen)
      : pool_(&pool), texture_(pool.Take(screen)) {}
  TRenderTargetLease(TRenderTargetLease&& other) noexcept
      : pool_(std::move(other.pool_)), texture_(std::move(other.texture_)) {}
  TRenderTargetLease& operator=(TRenderTargetLease&& other) noexcept {
    if (this != &other) {
      Return();
      pool_ = std::move(other.pool_);
      texture_ = std::move(other.texture_);
    }
    return *this;
  }
  TRenderTargetLease(const TRenderTargetLease&) = delete;
  TRenderTargetLease& operator=(const TRenderTargetLease&) = delete;
  ~TRenderTargetLease() { Return(); }

  // Gives the target back now.
  void Return() {
    TRef<TRenderTargetTexture> texture = std::move(texture_);
    if (!texture || !pool_) return;
    if (texture->Size() == pool_->Size() && texture->Alpha() == pool_->Alpha()) pool_->Return(*texture);
  }

  TRenderTargetTexture* get() const { return texture_.get(); }
  TRenderTargetTexture* operator->() const { return texture_.get(); }
  TRenderTargetTexture& operator*() const { return *texture_; }
  explicit operator bool() const { return texture_ != nullptr; }

 private:
  TRef<TRenderTargetManager> pool_;
  TRef<TRenderTargetTexture> texture_;
};

}  // namespace zol

// TRenderTargetTexture: an off-screen target the drawer and the transition
// effects draw into: a render-target texture (with alpha and premultiplied
// colour, or without alpha) whose content is drawn, never filled. Pools
// (TRenderTargetManager) lend them out; the texture remembers its lender
// while lent. Registered with its screen; drawing thread.
#pragma once

#include "render/custom_texture.h"

namespace zol {

class TRenderTargetManager;

class TRenderTargetTexture : public TCustomTexture {
 public:
  // Kind 2 and premultiplied with ALPHA, else kind 1.
  TRenderTargetTexture(T3DScreen& screen, TSize size, bool alpha);

  bool Alpha() const { return alpha_; }
  // The part of the target (pixels) that may hold anything but transparent
  // black: users clear only that much before drawing. Everything when the
  // device texture is new.
  const TRect& Touched() const { return touched_; }
  void SetTouched(const TRect& rect) { touched_ = rect; }
  // Adds RECT to the touched part.
  void Touch(const TRect& rect);

  // A new device texture holds anything.
  TRef<T3DTexture> GetTexture() override;
  // The pool that lent the texture; none while it is not lent.
  TRenderTargetManager* Lender() const { return lender_; }
  void SetLender(TRenderTargetManager* lender) { lender_ = lender; }

  // Its content is drawn: nothing to fill.
  void FillLevel0(TPixelImage&) override {}
  void FillAllLevels(T3DTexture&) override {}

 private:
  bool alpha_;
  TRenderTargetManager* lender_ = nullptr;
  TRect touched_;
};

}  // namespace zol

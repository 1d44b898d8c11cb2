// T3DDrawer: the effects drawn through off-screen targets: blur, sharpen
// and masks. Each target taken from a pool "mirrors" the target it stands
// for (same viewport and camera), so an item draws into it exactly as it
// would have drawn on screen, and the result goes back pixel for pixel.
#include <algorithm>
#include <cmath>

#include "render/color.h"
#include "render/draw_item.h"
#include "render/drawer/blur_plan.h"
#include "render/drawer/t3d_drawer.h"
#include "render/drawer_picture.h"
#include "render/image_draw_params.h"
#include "render/render_target_lease.h"

namespace zol {
namespace {

// Doubling passes beyond this step reach past any target.
constexpr int kMaxBlurPasses = 12;

TRect Grown(const TRect& r, int by, const TSize& limit) {
  return {std::max(0, r.left - by), std::max(0, r.top - by), std::min(limit.width, r.right + by),
          std::min(limit.height, r.bottom + by)};
}

TRectF AsUV(const TRect& r) {
  return {float(r.left), float(r.top), float(r.right), float(r.bottom)};
}

}  // namespace

void T3DDrawer::DrawPlain(TDrawItem& item) {
  TDeviceDrawer::DrawItem(item);
}

bool T3DDrawer::PushMirror(TRenderTargetTexture& target, const TScreenViewState& view, uint32_t colour) {
  const size_t depth = screen_->TargetDepth();
  if (!screen_->PushTarget(target, 0, 0)) {
    if (screen_->TargetDepth() > depth) screen_->PopTarget();
    return false;
  }
  // The part standing for the current target and a margin is what
  // filtering and the effects read; the rest of a power-of-two target never
  // is. Of that part only what earlier users touched needs clearing to
  // transparent (clearing is what off-screen passes cost most on a software
  // rasteriser); any other colour is cleared all over.
  const TRect whole = screen_->DrawRect();
  const TRect needed = Grown(view.viewport, 2, {whole.Width(), whole.Height()});
  if (colour == kTransparentBlack) {
    const TRect stale = needed.Intersect(target.Touched());
    if (!stale.IsEmpty()) screen_->ClearRect(colour, stale);
    if (target.Touched().Intersect(needed) == target.Touched()) target.SetTouched({});
  } else {
    screen_->ClearRect(colour, needed);
    target.Touch(needed);
  }
  screen_->RestoreView(view);
  return true;
}

void T3DDrawer::DrawOverPixels(TCustomTexture* const* textures, int count, const TRectF* uvs,
                               const TRect& pixels, uint8_t alpha) {
  // Right after a pop the camera maps canvas units onto the target's
  // pixels, offset by the target's place on the canvas.
  const TRect target = screen_->DrawRect();
  const uint32_t c = (uint32_t(alpha) << 24) | 0x00FFFFFFu;
  const uint32_t colours[4] = {c, c, c, c};
  screen_->DrawTexturedQuad(textures, colours, uvs, {float(pixels.Width()), 0, 0},
                            {0, float(pixels.Height()), 0}, {0, 0},
                            {float(target.left + pixels.left), float(target.top + pixels.top), 0}, count);
}

void T3DDrawer::BlurPass(TCustomTexture& source, const TRect& region, bool horizontal, int step,
                         double strength) {
  shaderStack_.Push(*screen_, Shader(horizontal ? TDrawerShader::GaussBlurH7 : TDrawerShader::GaussBlurV7));
  const std::array<float, 4> weights = TBlurPlan::Weights(strength);
  const double texel = horizontal ? source.InvWidth() : source.InvHeight();
  const float constants[8] = {weights[0], weights[1], weights[2], weights[3], float(step * texel), 0, 0, 0};
  screen_->SetShaderConstants(0, constants, 2);
  screen_->ClearRect(kTransparentBlack, region);
  TCustomTexture* textures[1] = {&source};
  const TRectF uv = AsUV(region);
  const uint32_t white[4] = {kOpaqueWhite, kOpaqueWhite, kOpaqueWhite, kOpaqueWhite};
  screen_->DrawTexturedQuad(textures, white, &uv, {float(region.Width()), 0, 0},
                            {0, float(region.Height()), 0}, {0, 0},
                            {float(region.left), float(region.top), 0}, 1);
  shaderStack_.Pop(*screen_);
}

void T3DDrawer::RunBlur(TDrawItem& item, double radius) {
  ++stats_.blurs;
  const TBlurPlan plan = TBlurPlan::For(radius / 2);
  stats_.lastBlurMixed = plan.mix;
  stats_.lastBlurPasses = plan.mix ? -1 : plan.passes;
  stats_.lastBlurFrac = plan.mix ? plan.mixAmount : plan.frac;
  TScreenViewState view;
  screen_->SaveView(view);

  // 1. The item into A, a target standing for the current one.
  TRenderTargetLease a(*fullPool_, *screen_);
  if (!a || !PushMirror(*a, view, kTransparentBlack)) {
    ++stats_.effectsSkipped;
    DrawPlain(item);
    return;
  }
  ++stats_.offscreenEffects;
  dirty_ = kNoDirty;
  DrawPlain(item);
  screen_->PopTarget();
  const TRect area = screen_->DrawRect();
  const TRect dirty = dirty_.Intersect({0, 0, area.Width(), area.Height()});
  // Soft edges reach a pixel past the quads the dirty rectangle counts.
  a->Touch(Grown(dirty, 2, a->AllocatedSize()));
  stats_.lastDirty = dirty.IsEmpty() ? TRect{} : dirty;
  TCustomTexture* sharp[1] = {a.get()};
  const TRectF dirtyUV = AsUV(dirty);
  auto plainly = [&] {
    // Without the half-size targets the item is drawn sharp.
    ++stats_.effectsSkipped;
    DrawOverPixels(sharp, 1, &dirtyUV, dirty, 255);
    screen_->RestoreView(view);
  };
  if (dirty.IsEmpty()) {
    screen_->RestoreView(view);
    return;
  }

  // 2. A into B at half size, over the dirty rectangle and the blur's reach.
  TRenderTargetLease b(*halfPool_, *screen_);
  if (!b) return plainly();
  // The half-size copies cover half of what A stands for (and a texel).
  const TSize half{std::min(b->Size().width, (area.Width() + 3) / 2),
                   std::min(b->Size().height, (area.Height() + 3) / 2)};
  const TRect halfDirty{dirty.left / 2, dirty.top / 2, (dirty.right + 1) / 2, (dirty.bottom + 1) / 2};
  const int passes = plan.mix ? 0 : std::min(plan.passes, kMaxBlurPasses);
  const int reach = plan.mix ? 1 : 7 << passes;
  // Passes write the dirty rectangle grown by 7 steps and read 3 steps
  // further: that much of B and C must hold the item or nothing.
  const TRect work = Grown(halfDirty, plan.mix ? 2 : 10 << passes, half);
  if (!screen_->PushTarget(*b, 0, 0)) return plainly();
  screen_->ClearRect(kTransparentBlack, work);
  const TRect down = Grown(halfDirty, reach, half);
  {
    const TRectF uv{float(2 * down.left), float(2 * down.top), float(2 * down.right), float(2 * down.bottom)};
    const uint32_t white[4] = {kOpaqueWhite, kOpaqueWhite, kOpaqueWhite, kOpaqueWhite};
    screen_->DrawTexturedQuad(sharp, white, &uv, {float(down.Width()), 0, 0}, {0, float(down.Height()), 0},
                              {0, 0}, {float(down.left), float(down.top), 0}, 1);
  }
  screen_->PopTarget();

  // 4. Below one texel: the sharp and the half-size copies mixed.
  if (plan.mix) {
    shaderStack_.Push(*screen_, Shader(TDrawerShader::GaussMix));
    const float constants[4] = {float(plan.mixAmount), 0, 0, 0};
    screen_->SetShaderConstants(0, constants, 1);
    TCustomTexture* both[2] = {a.get(), b.get()};
    const TRectF uvs[2] = {dirtyUV,
                           {dirtyUV.left / 2, dirtyUV.top / 2, dirtyUV.right / 2, dirtyUV.bottom / 2}};
    DrawOverPixels(both, 2, uvs, dirty, 255);
    shaderStack_.Pop(*screen_);
    screen_->RestoreView(view);
    return;
  }

  // 3. Doubling passes B -> C -> B, then the last pass at partial strength,
  // its vertical half drawn at double size onto the current target.
  TRenderTargetLease c(*halfPool_, *screen_);
  if (!c) return plainly();
  bool cleared = false;
  auto pushC = [&] {
    // C is cleared where the passes work when it is first drawn into.
    screen_->PushTarget(*c, 0, 0);
    if (!cleared) screen_->ClearRect(kTransparentBlack, work);
    cleared = true;
  };
  for (int k = 0; k < passes; ++k) {
    const int step = 1 << k;
    const TRect region = Grown(halfDirty, 7 * step, half);
    pushC();
    BlurPass(*b, region, true, step, 1);
    screen_->PopTarget();
    screen_->PushTarget(*b, 0, 0);
    BlurPass(*c, region, false, step, 1);
    screen_->PopTarget();
  }
  const int step = 1 << passes;
  const TRect region = Grown(halfDirty, 7 * step, half);
  pushC();
  BlurPass(*b, region, true, step, plan.frac);
  screen_->PopTarget();

  const TRect pixels = TRect{2 * region.left, 2 * region.top, 2 * region.right, 2 * region.bottom}.Intersect(
      {0, 0, area.Width(), area.Height()});
  shaderStack_.Push(*screen_, Shader(TDrawerShader::GaussBlurV7));
  const std::array<float, 4> weights = TBlurPlan::Weights(plan.frac);
  const float constants[8] = {weights[0], weights[1], weights[2], weights[3], float(step * c->InvHeight()),
                              0,          0,          0};
  screen_->SetShaderConstants(0, constants, 2);
  TCustomTexture* blurred[1] = {c.get()};
  const TRectF uv{pixels.left / 2.0f, pixels.top / 2.0f, pixels.right / 2.0f, pixels.bottom / 2.0f};
  DrawOverPixels(blurred, 1, &uv, pixels, 255);
  shaderStack_.Pop(*screen_);
  screen_->RestoreView(view);
}

void T3DDrawer::BeginSharpen() {
  if (ShaderLevel() < 2 || !IsReady() || sharpenTarget_) return;
  screen_->SaveView(sharpenView_);
  TRef<TRenderTargetTexture> target = fullPool_->Take(*screen_);
  if (!target) {
    ++stats_.effectsSkipped;
    return;
  }
  if (!PushMirror(*target, sharpenView_, kTransparentBlack)) {
    fullPool_->Return(*target);
    ++stats_.effectsSkipped;
    return;
  }
  target->Touch(sharpenView_.viewport);
  sharpenTarget_ = std::move(target);
}

void T3DDrawer::EndSharpen(float amount) {
  if (!sharpenTarget_) return;
  TRef<TRenderTargetTexture> target = std::move(sharpenTarget_);
  ++stats_.sharpens;
  ++stats_.offscreenEffects;
  screen_->PopTarget();
  shaderStack_.Push(*screen_, Shader(TDrawerShader::Unsharp));
  const float constants[12] = {
      float(target->InvWidth()), float(target->InvHeight()), 0, 0, 0, 0, 0, 0, amount / 100, 0, 0, 0};
  screen_->SetShaderConstants(0, constants, 3);
  const TRect pixels = sharpenView_.viewport;
  const TRectF uv = AsUV(pixels);
  TCustomTexture* textures[1] = {target.get()};
  DrawOverPixels(textures, 1, &uv, pixels, 255);
  shaderStack_.Pop(*screen_);
  screen_->RestoreView(sharpenView_);
  if (target->Size() == fullPool_->Size()) fullPool_->Return(*target);
}

void T3DDrawer::DrawMasked(TDrawItem* mask, TDrawItem* content, float opacity, TDrawerPicture* pattern) {
  if (ShaderLevel() == 0 || !IsReady()) return;
  ++stats_.masks;
  TScreenViewState view;
  screen_->SaveView(view);

  // 1. The content layer, over the pattern when there is one.
  TRenderTargetLease m(*fullPool_, *screen_);
  if (!m || !PushMirror(*m, view, kTransparentBlack)) {
    ++stats_.effectsSkipped;
    return;
  }
  ++stats_.offscreenEffects;
  if (pattern) {
    const TSize size = pattern->PictureSize();
    if (size.width > 0 && size.height > 0) {
      // Tiles from the canvas origin over the whole canvas, one step beyond.
      const float w = view.camera.canvasWidth > 0 ? view.camera.canvasWidth : float(screen_->Width());
      const float h = view.camera.canvasHeight > 0 ? view.camera.canvasHeight : float(screen_->Height());
      const TImageDrawParams plain;
      const TRectF whole{0, 0, float(size.width), float(size.height)};
      for (float y = 0; y < h + size.height; y += float(size.height))
        for (float x = 0; x < w + size.width; x += float(size.width))
          DrawPicture(*pattern, {x, y, 0}, whole, plain, {1, 0, 0}, {0, 1, 0});
    }
  }
  m->Touch(view.viewport);
  ++insideMaskContent_;
  try {
    if (content) DrawItem(*content);
  } catch (...) {
    --insideMaskContent_;
    screen_->PopTarget();
    screen_->RestoreView(view);
    throw;
  }
  --insideMaskContent_;
  screen_->PopTarget();

  // 2. The mask layer, on opaque black.
  TRenderTargetLease s(*fullPool_, *screen_);
  if (!s || !PushMirror(*s, view, kOpaqueBlack)) {
    ++stats_.effectsSkipped;
    screen_->RestoreView(view);
    return;
  }
  ++insideMaskStencil_;
  try {
    if (mask) DrawItem(*mask);
  } catch (...) {
    --insideMaskStencil_;
    screen_->PopTarget();
    screen_->RestoreView(view);
    throw;
  }
  --insideMaskStencil_;
  screen_->PopTarget();

  // 3. Both through "premul3", alpha accumulated separately.
  screen_->SetBlendMode(TBlendMode::SeparateAlpha);
  shaderStack_.Push(*screen_, Shader(TDrawerShader::Premul3));
  const TRect pixels = view.viewport;
  const TRectF uv = AsUV(pixels);
  const TRectF uvs[2] = {uv, uv};
  TCustomTexture* layers[2] = {s.get(), m.get()};
  const double alpha = std::round(std::clamp(double(opacity), 0.0, 100.0) * 2.55);
  DrawOverPixels(layers, 2, uvs, pixels, uint8_t(alpha));
  shaderStack_.Pop(*screen_);
  screen_->SetBlendMode(TBlendMode::Normal);
  screen_->RestoreView(view);
}

}  // namespace zol

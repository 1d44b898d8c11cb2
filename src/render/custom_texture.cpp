/*
 * Manages a device texture that is made lazily from a subclass's system-memory picture. It is
 * dropped when the size, mip setting or kind changes, or when the device goes. GetTexture creates
 * it through CreateWithFallback, fills all levels for ARGB and Luminance kinds, and registers
 * DropTexture as the owner notice. When a render target fails for lack of video memory,
 * CreateWithFallback drops the screen's managed textures in shrinking steps and retries.
 * MakeNextMipLevel derives each mip level from the one above.
 */
#include "render/custom_texture.h"

#include <algorithm>

#include "foundation/log.h"
#include "render/renderer_3d.h"
#include "render/screen_3d.h"

namespace zol {

TCustomTexture::TCustomTexture(T3DScreen& screen) : TScreenResource(screen) {}

// Each axis becomes the smallest power of two that is at least 32 and not below the request, so
// 100 x 20 becomes 128 x 32. A zero or negative axis gives 0 x 0, which GetTexture treats as
// nothing to create.
TSize TCustomTexture::AllocationFor(TSize size) {
  auto round = [](int32_t v) {
    int32_t p = 32;
    while (p < v) p <<= 1;
    return p;
  };
  if (size.width <= 0 || size.height <= 0) return {0, 0};
  return {round(size.width), round(size.height)};
}

void TCustomTexture::SetSize(TSize size) {
  if (size == size_) return;
  DropTexture();
  size_ = size;
  allocated_ = AllocationFor(size);
  // The reciprocals come from the allocated size, not the requested one, and are 0 for an empty
  // allocation.
  invWidth_ = allocated_.width > 0 ? 1.0 / allocated_.width : 0;
  invHeight_ = allocated_.height > 0 ? 1.0 / allocated_.height : 0;
}

void TCustomTexture::SetMips(bool on) {
  // Only a real change of the mip setting forces a new texture.
  if (on != mips_) DropTexture();
  mips_ = on;
}

void TCustomTexture::SetPremultiplied(bool on) {
  premultiplied_ = on;
  // The flag is passed to an existing texture rather than recreating it.
  if (texture_) texture_->SetPremultiplied(on);
}

void TCustomTexture::SetKind(TTextureKind kind) {
  // The texture is dropped even when the kind is unchanged.
  DropTexture();
  kind_ = kind;
}

void TCustomTexture::DropTexture() {
  // The notice is cleared first, so the dropped texture cannot call back into this object.
  if (texture_) texture_->SetOwnerNotice({});
  texture_ = nullptr;
}

TRef<T3DTexture> TCustomTexture::CreateWithFallback(T3DRenderer& renderer) {
  TRef<T3DTexture> texture = renderer.CreateTexture(kind_, allocated_.width, allocated_.height, mips_);
  if (!IsRenderTargetKind(kind_)) return texture;
  LogBool("Rt Create First Attempt Ok= ", texture != nullptr);
  // The fallback runs only for a render target that failed with out of video memory while a screen
  // exists.
  if (texture || renderer.LastError() != TDeviceError::OutOfVideoMemory || !Screen()) return texture;

  // Out of video memory for a render target: give back image textures, the
  // newest half first, then the next quarter, and so on, until it fits.
  // They come back from system memory when next drawn.
  std::vector<TRef<TCustomTexture>> managed = Screen()->ManagedTextures();
  int n = int(managed.size());
  LogInt("tmpTexListcount= ", n);
  // Round s drops indices (n >> (s-1)) - 1 down to n >> s. For n = 10 that is 9..5, then 4..2,
  // then 1, then 0, and the loop ends once 1 << (s-1) reaches n or a texture is made.
  for (int s = 1; !texture && (1 << (s - 1)) < n; ++s) {
    int first = (n >> (s - 1)) - 1, last = n >> s;
    for (int i = first; i >= last; --i) managed[size_t(i)]->DropTexture();
    // Retrying stops once the renderer is no longer usable.
    if (!renderer.IsUsable()) break;
    texture = renderer.CreateTexture(kind_, allocated_.width, allocated_.height, mips_);
    LogText("Released Managed Texs from " + std::to_string(first) + " to " + std::to_string(last) +
            "; Rt Create " + std::to_string(s) + "nd Attempt Ok= " + (texture ? "True" : "False"));
  }
  return texture;
}

TRef<T3DTexture> TCustomTexture::GetTexture() {
  if (texture_) return texture_;
  if (allocated_.width <= 0 || allocated_.height <= 0 || !Screen()) return nullptr;
  TRef<T3DRenderer> renderer(Screen()->UsableRenderer());
  if (!renderer) return nullptr;
  TRef<T3DTexture> texture = CreateWithFallback(*renderer);
  if (!texture) return nullptr;
  texture->SetPremultiplied(premultiplied_);
  // Render-target kinds are created empty; only image kinds are filled from the subclass.
  if (kind_ == TTextureKind::ARGB || kind_ == TTextureKind::Luminance) FillAllLevels(*texture);
  texture->SetOwnerNotice(TOwnerNotice::To<&TCustomTexture::DropTexture>(this));
  texture_ = texture;
  return texture;
}

void TCustomTexture::FillAllLevels(T3DTexture& texture) {
  int levels = texture.GetLevelCount();
  std::vector<TRef<T3DSurface>> surfaces;
  std::vector<TRef<TPixelImage>> images;
  for (int i = 0; i < levels; ++i) {
    TRef<T3DSurface> s = texture.GetSurface(i);
    TRef<TPixelImage> image = s ? s->Lock(nullptr, false) : nullptr;
    // Filling stops at the first level that cannot be locked; only the levels locked so far are
    // filled and unlocked.
    if (!image) break;
    surfaces.push_back(s);
    images.push_back(image);
  }
  if (!images.empty()) {
    FillLevel0(*images[0]);
    // The levels are made in order because each one reads the finished pixels of the level above.
    for (size_t i = 1; i < images.size(); ++i) MakeNextMipLevel(*images[i - 1], *images[i]);
  }
  for (size_t i = 0; i < images.size(); ++i) surfaces[i]->Unlock(images[i].get());
}

void TCustomTexture::Preload() {
  if (TRef<T3DTexture> t = GetTexture()) t->Preload();
}

void TCustomTexture::Dispose() {
  DropTexture();
  TScreenResource::Dispose();
}

void MakeNextMipLevel(const TPixelImage& upper, TPixelImage& lower) {
  int w = lower.Width(), h = lower.Height();
  int bpp = BytesPerPixel(lower.Format());
  bool bytewise = bpp == 4 || bpp == 1;  // every byte a channel
  // Fast path for an exact halving in one format with 1- or 4-byte pixels. With 4-byte pixels,
  // output byte 5 is channel 1 of pixel 1 and averages bytes 9 and 13 of both source rows.
  if (upper.Width() == 2 * w && upper.Height() == 2 * h && upper.Format() == lower.Format() && bytewise) {
    for (int y = 0; y < h; ++y) {
      const uint8_t* a = upper.ScanLine(2 * y);
      const uint8_t* b = upper.ScanLine(2 * y + 1);
      uint8_t* out = lower.ScanLine(y);
      for (int x = 0; x < w * bpp; ++x) {
        int c = x % bpp, px = x / bpp;
        int i0 = (2 * px) * bpp + c, i1 = i0 + bpp;
        out[x] = uint8_t((a[i0] + a[i1] + b[i0] + b[i1]) >> 2);
      }
    }
    return;
  }
  // Any other shape (a 1-pixel axis, 16-bit formats): average the source
  // block each target pixel covers, whole rows at a time in ARGB words.
  const int uw = upper.Width();
  std::vector<uint32_t> source(static_cast<size_t>(uw)), out(static_cast<size_t>(w));
  std::vector<uint32_t> sums(size_t(w) * 4);
  for (int y = 0; y < h; ++y) {
    // The source rows y0..y1-1 are at least one row; an upper height of 3 over 1 gives rows 0..2.
    int y0 = y * upper.Height() / h, y1 = std::max(y0 + 1, (y + 1) * upper.Height() / h);
    std::fill(sums.begin(), sums.end(), 0u);
    for (int sy = y0; sy < y1; ++sy) {
      upper.ReadRow(sy, 0, uw, source.data());
      for (int x = 0; x < w; ++x) {
        int x0 = x * uw / w, x1 = std::max(x0 + 1, (x + 1) * uw / w);
        for (int sx = x0; sx < x1; ++sx)
          for (int k = 0; k < 4; ++k) sums[size_t(x) * 4 + k] += (source[size_t(sx)] >> (8 * k)) & 0xFF;
      }
    }
    for (int x = 0; x < w; ++x) {
      int x0 = x * uw / w, x1 = std::max(x0 + 1, (x + 1) * uw / w);
      // N is the block's pixel count, at least 1, and each of the four channel sums is divided by
      // it with truncation.
      uint32_t n = uint32_t((x1 - x0) * (y1 - y0)), p = 0;
      for (int k = 0; k < 4; ++k) p |= (sums[size_t(x) * 4 + k] / n) << (8 * k);
      out[size_t(x)] = p;
    }
    lower.WriteRow(y, 0, w, out.data());
  }
}

}  // namespace zol

// T3DTexture: a two-dimensional texture of one of five kinds, with its own
// sampling settings (addressing, filter, anisotropy, level-of-detail bias)
// applied whenever it is drawn. Created by a renderer, owned by the caller;
// calls hold the device lock.
#pragma once

#include <cstdint>

#include "render/base_texture.h"
#include "render/surface_3d.h"

namespace zol {

// Texture kinds (the one-byte code CreateTexture takes).
enum class TTextureKind : uint8_t {
  ARGB = 0,        // image texture, survives device loss
  TargetRGB = 1,   // render target without alpha
  TargetARGB = 2,  // render target with alpha
  Luminance = 3,   // 8-bit luminance, sampled as grey
  RGB565 = 4,      // 16-bit 5-6-5
};

// Addressing of coordinates outside 0 .. 1, and texel filtering.
enum class TAddressing : uint8_t { Wrap = 0, Clamp = 1, Mirror = 2 };
enum class TTextureFilter : uint8_t { Point = 0, Linear = 1 };

constexpr bool IsRenderTargetKind(TTextureKind kind) {
  return kind == TTextureKind::TargetRGB || kind == TTextureKind::TargetARGB;
}

class T3DTexture : public TBaseTexture {
 public:
  TTextureKind Kind() const { return kind_; }
  bool Premultiplied() const { return premultiplied_; }
  void SetPremultiplied(bool on) { premultiplied_ = on; }

  // The surface of mip level LEVEL, created once and cached.
  virtual TRef<T3DSurface> GetSurface(int level) = 0;
  // Makes the texture resident now rather than at first draw.
  virtual void Preload() = 0;
  virtual void SetAddressing(TAddressing u, TAddressing v) { addressU_ = u, addressV_ = v; }
  virtual void GetAddressing(TAddressing& u, TAddressing& v) { u = addressU_, v = addressV_; }
  virtual void SetFilter(TTextureFilter filter) { filter_ = filter; }
  virtual TTextureFilter GetFilter() { return filter_; }
  virtual void SetAnisotropic(bool on) { anisotropic_ = on; }
  virtual void SetLodBias(float bias) { lodBias_ = bias; }

  bool Anisotropic() const { return anisotropic_; }
  float LodBias() const { return lodBias_; }

 protected:
  explicit T3DTexture(TTextureKind kind) : kind_(kind) {}

 private:
  TTextureKind kind_;
  bool premultiplied_ = false;
  TAddressing addressU_ = TAddressing::Wrap;
  TAddressing addressV_ = TAddressing::Wrap;
  TTextureFilter filter_ = TTextureFilter::Linear;
  bool anisotropic_ = false;
  float lodBias_ = 0;
};

}  // namespace zol

#include "render/gl/gl_formats.h"

#include <epoxy/gl.h>

namespace zol {

TGLFormat GLFormatOfKind(TTextureKind kind) {
  switch (kind) {
    case TTextureKind::TargetRGB:
      // No alpha (the back buffer too): stored with one, but always sampled as opaque.
      return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, TPixelFormat::kRGB32, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
    case TTextureKind::Luminance:
      // Luminance: one channel seen as grey.
      return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, TPixelFormat::kGray8, {GL_RED, GL_RED, GL_RED, GL_ONE}};
    case TTextureKind::RGB565:
      return {GL_RGB565,
              GL_RGB,
              GL_UNSIGNED_SHORT_5_6_5,
              TPixelFormat::kRGB565,
              {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
    case TTextureKind::ARGB:
    case TTextureKind::TargetARGB:
      break;
  }
  return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, TPixelFormat::kARGB32, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
}

}  // namespace zol

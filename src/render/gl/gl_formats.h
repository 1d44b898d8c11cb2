// How each texture kind is stored in OpenGL: internal format, the transfer
// format matching the program's pixel layout, and the swizzle that makes it
// sample like the kind it stands for. Pure data.
#pragma once

#include <cstdint>

#include "render/pixel_format.h"
#include "render/texture_3d.h"

namespace zol {

struct TGLFormat {
  unsigned int internalFormat;
  unsigned int format;  // transfer format
  unsigned int type;    // transfer type
  TPixelFormat pixelFormat;
  int swizzle[4];  // GL swizzle sources for r, g, b, a
};

TGLFormat GLFormatOfKind(TTextureKind kind);

}  // namespace zol

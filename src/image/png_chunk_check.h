// A walk over a PNG file's chunks before libpng sees it, refusing files whose
// metadata (text and unknown chunks) is, or inflates to, more than
// kMaxMetadataBytes: libpng would otherwise inflate it all. Colour profiles
// (iCCP) do not count: pictures other than JPEG carry no profile here, and
// libpng is told to skip them. Pure function over bytes in memory; any thread.
#pragma once

#include <cstdint>
#include <span>

namespace zol {

// False when some chunk other than the pixel data or a profile holds more
// than the limit, or the compressed text chunks together inflate past it.
bool PngMetadataWithinLimits(std::span<const uint8_t> data);

}  // namespace zol

// TPictureSupplier: what the print dialog asks for the pictures it prints or
// saves: the slide's main picture as a bitmap (mode 0), the frame shown on
// screen (mode 1), or the main picture's file bytes (mode 2). The slide's
// index and the main picture's name come back with each answer. Set by the
// main window (TCallBackClass); main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/ref.h"
#include "foundation/stream.h"
#include "render/pixel_image.h"

namespace zol {

enum class TSupplyMode : int32_t { MainPicture = 0, Frame = 1, MainFile = 2 };

// SLIDEINDEX and NAME are filled; STREAM gets the file (mode 2), BITMAP the
// picture (modes 0 and 1). False when there is nothing to give.
using TPictureSupplier = std::function<bool(TSupplyMode mode, int32_t& slideIndex, std::string& name,
                                            TStream* stream, TRef<TPixelImage>* bitmap)>;

}  // namespace zol

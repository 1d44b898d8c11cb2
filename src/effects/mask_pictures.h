// The generated mask pictures: "Mask: " + a picture's name (the picture as
// a mask: its brightness as alpha unless it has real transparency) and
// "PresetedMask:" + width:height:shape:feather:radius (a soft-edged rounded
// rectangle or ellipse, white inside). Generators of TZolSlideHost; the
// thread that asks for the picture.
#pragma once

#include <optional>
#include <string_view>

#include "foundation/ref.h"
#include "package/image_store.h"
#include "render/pixel_image.h"

namespace zol {

class TZolSlideHost;

struct TPresetMask {
  int width = 512, height = 512;
  int shape = 0;  // 0 rounded rectangle, 1 ellipse
  double feather = 0, radius = 0;  // percent
};

// PICTURE turned into a mask in place (32-bit ARGB).
void ConvertToMask(TPixelImage& picture);
// The fields of a "PresetedMask:" name; none for a size outside 1..16384.
std::optional<TPresetMask> DecodePresetMask(std::string_view rest);
// The grey picture of MASK.
TRef<TPixelImage> DrawPresetMask(const TPresetMask& mask);

TRef<TImageStore> GenerateMaskPicture(TZolSlideHost& host, std::string_view rest);
TRef<TImageStore> GeneratePresetMask(TZolSlideHost& host, std::string_view rest);

}  // namespace zol

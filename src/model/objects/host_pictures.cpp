/*
 * Makes two pictures on request from a text of numbers. One is a zeroed ARGB buffer sized from the
 * second and third of three comma-separated numbers. The other is a dark grey picture with the
 * placeholder text scaled to fit and centred. Both read their numbers with Numbers, check the size
 * with SizeAllowed and wrap the result in a memory store whose name carries the request text.
 */
#include "model/objects/host_pictures.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ini_value.h"
#include "image/memory_bitmap_store.h"
#include "image/picture_limits.h"
#include "text/placeholder_text.h"

namespace zol {
namespace {

constexpr uint32_t kTextColour = 0xFFE6E6E6;  // the colours of the file-access placeholders
constexpr uint32_t kBackgroundColour = 0xFF646464;
// The text keeps this share of the picture free around it.
constexpr double kTextShare = 0.9;

// The whole numbers of TEXT separated by any of SEPARATORS.
std::vector<std::optional<int32_t>> Numbers(std::string_view text, std::string_view separators) {
  // Every field yields one entry, even an empty one between two separators; e.g. "640x480" with
  // ",xX" gives two entries, and "1,2,3" with "," gives three.
  std::vector<std::optional<int32_t>> numbers;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find_first_of(separators, start);
    numbers.push_back(TextToInt(text.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) return numbers;
    start = end + 1;
  }
}

// Caps each side at kMaxGeneratedSide before the shared picture-size check.
bool SizeAllowed(int32_t width, int32_t height) {
  return width <= kMaxGeneratedSide && height <= kMaxGeneratedSide && PictureSizeAllowed(width, height);
}

}  // namespace

TRef<TImageStore> GenerateSlideEffectBuffer(TZolSlideHost&, std::string_view rest) {
  const std::vector<std::optional<int32_t>> numbers = Numbers(rest, ",");
  // The first number must read but is not used; only the width and height size the buffer.
  if (numbers.size() != 3 || !numbers[0] || !numbers[1] || !numbers[2]) return nullptr;
  const int32_t width = *numbers[1], height = *numbers[2];
  if (!SizeAllowed(width, height)) return nullptr;
  auto buffer = MakeRef<TPixelImage>(width, height, TPixelFormat::kARGB32);  // zeroed: transparent black
  return MakeRef<TMemoryBitmapStore>("SlideEffectBuffer" + std::string(rest), std::move(buffer));
}

TRef<TImageStore> GenerateSizedTextPlaceholder(TZolSlideHost&, std::string_view rest) {
  const std::vector<std::optional<int32_t>> numbers = Numbers(rest, ",xX");
  if (numbers.size() != 2 || !numbers[0] || !numbers[1]) return nullptr;
  const int32_t width = *numbers[0], height = *numbers[1];
  if (!SizeAllowed(width, height)) return nullptr;

  auto picture = MakeRef<TPixelImage>(width, height, TPixelFormat::kARGB32);
  picture->Fill(kBackgroundColour);
  const std::vector<std::string> lines = {std::string(kSizedTextPlaceholder)};
  // Measured once at scale 1, then painted at the scale that fits.
  const TRef<TPixelImage> measured = RenderPlaceholderText(lines, kTextColour, kBackgroundColour, 1);
  // Example: a 400 x 100 picture and text measured at 200 x 20 give min(0.9*400/200, 0.9*100/20) =
  // 1.8, so the text spans 90% of the width. The max with 1 avoids dividing by zero.
  const double scale = std::min(kTextShare * width / std::max(measured->Width(), 1),
                                kTextShare * height / std::max(measured->Height(), 1));
  // When the fitting scale is 0.01 or less, the picture stays plain background.
  if (scale > 0.01) {
    const TRef<TPixelImage> text = RenderPlaceholderText(lines, kTextColour, kBackgroundColour, scale);
    const int left = std::max(0, (width - text->Width()) / 2),
              top = std::max(0, (height - text->Height()) / 2);
    // The copy is clipped to the picture in case the scaled text comes out larger than the space
    // it was fitted to.
    const int columns = std::min(text->Width(), width - left), rows = std::min(text->Height(), height - top);
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x) picture->SetPixel(left + x, top + y, text->GetPixel(x, y));
  }
  return MakeRef<TMemoryBitmapStore>("TextWithSize:" + std::string(rest), std::move(picture));
}

}  // namespace zol

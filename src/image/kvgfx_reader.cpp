/*
 * Reads a header made of "KVGF", a 16-bit field count and length-prefixed key and value strings,
 * and requires File, Width, Height and OriginalSize. It then inflates the payload after the header
 * into a bitmap file of the declared size. Every decode path returns a kARGB32 image: any failure
 * gives one filled with kKvgfxDefaultColor instead of none.
 */
#include "image/kvgfx_reader.h"

#include <charconv>

#include "image/bitmap_file_reader.h"
#include "image/byte_reader.h"
#include "image/picture_limits.h"
#include "package/bounded_inflater.h"

namespace zol {
namespace {

// Accepts one leading plus and nothing else around the digits: "+12" gives 12, while "12px", " 12"
// and "+" give none. A minus sign still parses, and WholeDecodeAllowed later rejects the result.
std::optional<int64_t> ParseDecimal(const std::string& text) {
  int64_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

const std::string* Field(const TKvgfxHeader& header, const char* key) {
  auto it = header.fields.find(key);
  return it == header.fields.end() ? nullptr : &it->second;
}

TRef<TPixelImage> Filled(const TKvgfxHeader& header) {
  auto image = MakeRef<TPixelImage>(header.width, header.height, TPixelFormat::kARGB32);
  image->Fill(kKvgfxDefaultColor);
  return image;
}

}  // namespace

std::optional<TKvgfxHeader> ReadKvgfxHeader(std::span<const uint8_t> data) {
  TByteReader in(data);
  if (in.Text(4) != "KVGF") return std::nullopt;
  TKvgfxHeader header;
  const int count = in.U16();
  for (int i = 0; i < count; ++i) {
    std::string key(in.Text(in.U16()));
    std::string value(in.Text(in.U16()));
    if (in.Failed()) return std::nullopt;
    // A repeated key keeps its last value.
    header.fields[std::move(key)] = std::move(value);
  }
  const std::string* file = Field(header, "File");
  const std::string* width = Field(header, "Width");
  const std::string* height = Field(header, "Height");
  const std::string* originalSize = Field(header, "OriginalSize");
  if (!file || !width || !height || !originalSize) return std::nullopt;
  auto w = ParseDecimal(*width), h = ParseDecimal(*height), size = ParseDecimal(*originalSize);
  // WholeDecodeAllowed requires both sides to be positive and their product to be at most
  // kMaxDecodedPixels, so the int casts below cannot overflow.
  if (!w || !h || !size || !WholeDecodeAllowed(*w, *h)) return std::nullopt;
  header.file = *file;
  header.width = int(*w);
  header.height = int(*h);
  header.originalSize = *size;
  header.payloadOffset = in.Position();
  return header;
}

TRef<TPixelImage> DecodeKvgfxPayload(std::span<const uint8_t> data, const TKvgfxHeader& header) {
  if (header.payloadOffset > data.size()) return Filled(header);
  // A bitmap of the declared size needs at most 4 bytes a pixel plus padding,
  // headers and a palette; anything inflating further is not that bitmap.
  const size_t limit = size_t(header.width + 1) * size_t(header.height) * 4 + 65536;
  std::vector<uint8_t> bitmapFile;
  // With 100 by 50 declared, limit is 101 * 50 * 4 + 65536 = 85736 bytes; any result other than
  // Ok, including running past the limit, falls back to the filled image.
  if (InflateBytes(data.subspan(header.payloadOffset), limit, bitmapFile) != TInflateResult::Ok)
    return Filled(header);
  auto info = ReadBitmapFileHeader(bitmapFile);
  // A bitmap whose own size differs from the header is refused, not scaled.
  if (!info || info->width != header.width || info->height != header.height) return Filled(header);
  TRef<TPixelImage> bitmap = DecodeBitmapFile(bitmapFile, *info);
  std::vector<uint8_t>().swap(bitmapFile);  // not held beside two bitmaps
  if (!bitmap) return Filled(header);
  if (bitmap->Format() == TPixelFormat::kARGB32) return bitmap;
  // Other formats are copied into an ARGB32 image of the same size.
  auto withAlpha = MakeRef<TPixelImage>(bitmap->Width(), bitmap->Height(), TPixelFormat::kARGB32);
  withAlpha->CopyFrom(*bitmap);
  return withAlpha;
}

}  // namespace zol

/*
 * Writes a picture as an uncompressed bitmap. It writes a 54-byte header (the 14-byte file header
 * plus the 40-byte info header, little-endian through Put16 and Put32), then the rows from last to
 * first as blue, green and red bytes.
 */
#include "dialogs/bitmap_file_writer.h"

#include <vector>

namespace zol {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v)), out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF), Put16(out, v >> 16);
}

}  // namespace

void WriteBitmapFile(const TPixelImage& picture, TStream& stream) {
  const uint32_t w = uint32_t(picture.Width()), h = uint32_t(picture.Height());
  // Each row is padded up to a multiple of 4 bytes: width 5 gives 15 + 3 = 18, masked down to 16.
  const uint32_t rowBytes = (w * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * h;
  std::vector<uint8_t> header;
  header.push_back('B'), header.push_back('M');
  Put32(header, 54 + imageBytes);
  Put32(header, 0);
  Put32(header, 54);
  Put32(header, 40);
  Put32(header, w);
  Put32(header, h);
  Put16(header, 1);
  Put16(header, 24);
  Put32(header, 0);
  Put32(header, imageBytes);
  Put32(header, 2835);  // 72 dpi
  Put32(header, 2835);
  Put32(header, 0);
  Put32(header, 0);
  stream.WriteBuffer(header.data(), header.size());
  std::vector<uint32_t> argb(w);
  // Zeroed once; each row rewrites only its first w * 3 bytes, so the padding stays zero.
  std::vector<uint8_t> row(rowBytes, 0);
  for (uint32_t y = h; y-- > 0;) {
    picture.ReadRow(int(y), 0, int(w), argb.data());
    for (uint32_t x = 0; x < w; ++x) {
      row[x * 3] = uint8_t(argb[x]);
      row[x * 3 + 1] = uint8_t(argb[x] >> 8);
      row[x * 3 + 2] = uint8_t(argb[x] >> 16);
    }
    stream.WriteBuffer(row.data(), row.size());
  }
}

}  // namespace zol

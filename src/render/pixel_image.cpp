/*
 * Holds pixels either in own_ or as a view of memory elsewhere, reached through firstRow_ and
 * pitch_. Every pixel access goes through ReadRow and WriteRow, which convert between the format
 * and ARGB words. FillRect and CopyFrom build on those two and copy raw bytes wherever the format
 * already matches. Callers keep coordinates and counts inside the image.
 */
#include "render/pixel_image.h"

#include <algorithm>
#include <cstring>

#include "foundation/assertion.h"
#include "render/color.h"

namespace zol {

TPixelImage::TPixelImage(int width, int height, TPixelFormat format)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), format_(format) {
  pitch_ = ptrdiff_t(width_) * BytesPerPixel(format);
  own_.assign(size_t(pitch_) * height_, 0);
  firstRow_ = own_.data();
}

TPixelImage::TPixelImage(int width, int height, TPixelFormat format, uint8_t* firstRow, ptrdiff_t pitch)
    : width_(width), height_(height), format_(format), firstRow_(firstRow), pitch_(pitch) {
  // Only a view with no rows or no columns may lack pixels.
  ZOL_CHECK(firstRow != nullptr || width == 0 || height == 0, "TPixelImage: no pixels to view");
}

namespace {
uint8_t Expand5(uint32_t v) {
  // The top bits are repeated into the low ones, so 31 becomes 255 and 16 becomes 132.
  return uint8_t((v << 3) | (v >> 2));
}
uint8_t Expand6(uint32_t v) {
  return uint8_t((v << 2) | (v >> 4));
}

// One pixel of each format to and from an ARGB word.
uint32_t From565(const uint8_t* p) {
  // A little-endian 16-bit word: red in bits 15 .. 11, green in 10 .. 5, blue in 4 .. 0.
  uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8);
  return PackColor(Expand5(v >> 11), Expand6((v >> 5) & 63), Expand5(v & 31), 255);
}
uint32_t From1555(const uint8_t* p) {
  uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8);
  // The top bit is ignored and the pixel read as opaque.
  return PackColor(Expand5((v >> 10) & 31), Expand5((v >> 5) & 31), Expand5(v & 31), 255);
}
void To565(uint32_t c, uint8_t* p) {
  // The low bits are dropped: 255 gives red 31 and green 63.
  uint32_t v = (uint32_t(ColorR(c) >> 3) << 11) | (uint32_t(ColorG(c) >> 2) << 5) | (ColorB(c) >> 3);
  p[0] = uint8_t(v), p[1] = uint8_t(v >> 8);
}
void To1555(uint32_t c, uint8_t* p) {
  // Alpha is not stored; the top bit is written as 0.
  uint32_t v = (uint32_t(ColorR(c) >> 3) << 10) | (uint32_t(ColorG(c) >> 3) << 5) | (ColorB(c) >> 3);
  p[0] = uint8_t(v), p[1] = uint8_t(v >> 8);
}
// Rec. 601 luma, the weights video planes are made with.
uint8_t ToGray(uint32_t c) {
  // Adding 500 rounds to the nearest value: white gives (255 * 1000 + 500) / 1000 = 255.
  return uint8_t((ColorR(c) * 299 + ColorG(c) * 587 + ColorB(c) * 114 + 500) / 1000);
}

}  // namespace

uint32_t TPixelImage::GetPixel(int x, int y) const {
  // Left 0 when the format is none the switch lists.
  uint32_t argb = 0;
  ReadRow(y, x, 1, &argb);
  return argb;
}

void TPixelImage::SetPixel(int x, int y, uint32_t argb) {
  WriteRow(y, x, 1, &argb);
}

void TPixelImage::ReadRow(int y, int x, int count, uint32_t* out) const {
  const uint8_t* p = ScanLine(y) + x * BytesPerPixel(format_);
  switch (format_) {
    case TPixelFormat::kARGB32:
      std::memcpy(out, p, size_t(count) * 4);  // bytes B, G, R, A are the word
      return;
    case TPixelFormat::kRGB32:
      std::memcpy(out, p, size_t(count) * 4);
      // The stored alpha byte is ignored; every pixel reads as opaque.
      for (int i = 0; i < count; ++i) out[i] |= 0xFF000000u;
      return;
    case TPixelFormat::kRGB565:
      for (int i = 0; i < count; ++i, p += 2) out[i] = From565(p);
      return;
    case TPixelFormat::kXRGB1555:
      for (int i = 0; i < count; ++i, p += 2) out[i] = From1555(p);
      return;
    case TPixelFormat::kGray8:
      for (int i = 0; i < count; ++i) out[i] = PackColor(p[i], p[i], p[i], 255);
      return;
  }
}

void TPixelImage::WriteRow(int y, int x, int count, const uint32_t* in) {
  uint8_t* p = ScanLine(y) + x * BytesPerPixel(format_);
  switch (format_) {
    case TPixelFormat::kARGB32:
      std::memcpy(p, in, size_t(count) * 4);
      return;
    case TPixelFormat::kRGB32:
      std::memcpy(p, in, size_t(count) * 4);
      // Byte 3 is the alpha of the little-endian word, kept at 255.
      for (int i = 0; i < count; ++i) p[4 * i + 3] = 255;
      return;
    case TPixelFormat::kRGB565:
      for (int i = 0; i < count; ++i, p += 2) To565(in[i], p);
      return;
    case TPixelFormat::kXRGB1555:
      for (int i = 0; i < count; ++i, p += 2) To1555(in[i], p);
      return;
    case TPixelFormat::kGray8:
      // Only the luma is kept; the colour is lost.
      for (int i = 0; i < count; ++i) p[i] = ToGray(in[i]);
      return;
  }
}

void TPixelImage::FillRect(const TRect& rect, uint32_t argb) {
  // Clipped to the image; nothing is written when nothing is left.
  const TRect r = rect.Intersect({0, 0, width_, height_});
  if (r.IsEmpty()) return;
  // One row in the image's format, copied to every other.
  const std::vector<uint32_t> row(size_t(r.Width()), argb);
  WriteRow(r.top, r.left, r.Width(), row.data());
  const int bpp = BytesPerPixel(format_);
  const size_t bytes = size_t(r.Width()) * bpp;
  for (int y = r.top + 1; y < r.bottom; ++y)
    std::memcpy(ScanLine(y) + r.left * bpp, ScanLine(r.top) + r.left * bpp, bytes);
}

void TPixelImage::Fill(uint32_t argb) {
  FillRect({0, 0, width_, height_}, argb);
}

void TPixelImage::CopyFrom(const TPixelImage& source) {
  // Only the overlap at the top-left corner is copied.
  int w = std::min(width_, source.width_), h = std::min(height_, source.height_);
  if (w <= 0 || h <= 0) return;
  if (source.format_ == format_) {
    size_t bytes = size_t(w) * BytesPerPixel(format_);
    // Row by row, so each image's own pitch is honoured, negative ones included.
    for (int y = 0; y < h; ++y) std::memcpy(ScanLine(y), source.ScanLine(y), bytes);
    return;
  }
  // Row by row through ARGB words.
  std::vector<uint32_t> row(static_cast<size_t>(w));
  for (int y = 0; y < h; ++y) {
    source.ReadRow(y, 0, w, row.data());
    WriteRow(y, 0, w, row.data());
  }
}

}  // namespace zol

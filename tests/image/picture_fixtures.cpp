/*
 * Builds test pictures in memory and turns them into encoded files. JPEG, PNG and GIF go through
 * libjpeg, libpng and giflib, each writing into a std::string. Bitmap and the KVGF container are
 * laid out byte by byte with the little- and big-endian put helpers. The palette encoders share
 * one colour table that ColoursOf builds in first-seen raster order, and IndexOf maps each pixel
 * back to its slot, so both must read the same picture. Further helpers patch a JPEG frame header,
 * zlib-compress bytes, open bytes through the process loader registry, measure the largest channel
 * gap between two pictures and save a PNG for inspection.
 */
#include "image/picture_fixtures.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <algorithm>
#include <map>

#include "foundation/memory_stream.h"
#include "image/image_loader_registry.h"
#include "image/image_loaders.h"
#include "image/png_writer.h"
#include "render/color.h"

namespace zol::test {
namespace {

// Little-endian, low byte first: 0x1234 appends 0x34 then 0x12. Bits above 16 are dropped.
void PutU16(std::string& out, uint32_t v) {
  out += char(v & 0xFF), out += char((v >> 8) & 0xFF);
}
// Little-endian 32-bit value written as two 16-bit halves, low half first.
void PutU32(std::string& out, uint32_t v) {
  PutU16(out, v & 0xFFFF), PutU16(out, v >> 16);
}
// Big-endian, high byte first, the order JPEG and PNG headers use for numbers.
void PutBe16(std::string& out, uint32_t v) {
  out += char((v >> 8) & 0xFF), out += char(v & 0xFF);
}
void PutBe32(std::string& out, uint32_t v) {
  PutBe16(out, v >> 16), PutBe16(out, v & 0xFFFF);
}

// Distinct pixel values in the order they first appear in a row-by-row scan. A colour's position
// in this list is its palette index in every palette encoder below. Each pixel costs a linear
// search of the list.
std::vector<uint32_t> ColoursOf(const TPixelImage& picture) {
  std::vector<uint32_t> colours;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const uint32_t c = picture.GetPixel(x, y);
      if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
    }
  return colours;
}

// Returns the position of C, or colours.size() when C is not in the list.
int IndexOf(const std::vector<uint32_t>& colours, uint32_t c) {
  return int(std::find(colours.begin(), colours.end(), c) - colours.begin());
}

}  // namespace

TRef<TPixelImage> GradientPicture(int width, int height, bool alpha) {
  auto picture = MakeRef<TPixelImage>(width, height, alpha ? TPixelFormat::kARGB32 : TPixelFormat::kRGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Red rises from 0 to 255 left to right and green top to bottom. With width 17, x = 8 gives
      // 8 * 255 / 16 = 127. The max(1, …) keeps a one-pixel side from dividing by zero.
      const uint8_t r = uint8_t(x * 255 / std::max(1, width - 1));
      const uint8_t g = uint8_t(y * 255 / std::max(1, height - 1));
      // Blue alternates between 40 and 200 over 8×8 blocks, which gives the hard edges.
      const uint8_t b = uint8_t(((x / 8 + y / 8) % 2) ? 200 : 40);
      // Alpha ramps along the diagonal, from 0 at the top-left corner to 255 at the bottom-right,
      // since x + y peaks at width + height - 2.
      const uint8_t a = alpha ? uint8_t((x + y) * 255 / std::max(1, width + height - 2)) : 255;
      picture->SetPixel(x, y, PackColor(r, g, b, a));
    }
  return picture;
}

TRef<TPixelImage> PalettePicture(int width, int height, const std::vector<uint32_t>& palette) {
  // The picture gets an alpha channel only when some palette entry is not fully opaque.
  const bool alpha = std::any_of(palette.begin(), palette.end(), [](uint32_t c) { return ColorA(c) != 255; });
  auto picture = MakeRef<TPixelImage>(width, height, alpha ? TPixelFormat::kARGB32 : TPixelFormat::kRGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture->SetPixel(x, y, palette[size_t(x * 7 + y * 3) % palette.size()]);
  return picture;
}

TRef<TPixelImage> SolidPicture(int width, int height, uint32_t argb, TPixelFormat format) {
  auto picture = MakeRef<TPixelImage>(width, height, format);
  picture->Fill(argb);
  return picture;
}

// Compresses into a memory buffer that libjpeg allocates. The bytes are copied into the returned
// string before that buffer is freed.
std::string EncodeJpegFixture(const TPixelImage& picture, const TJpegOptions& options) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr error{};
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(picture.Width());
  cinfo.image_height = JDIMENSION(picture.Height());
  // Grey mode reads only the red channel of each pixel.
  cinfo.input_components = options.grey ? 1 : 3;
  cinfo.in_color_space = options.grey ? JCS_GRAYSCALE : JCS_RGB;
  // jpeg_set_defaults must come after the colour space settings, because it picks the component
  // layout from them. It must also come before the quality and sampling overrides, which it would
  // otherwise reset.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, options.quality, TRUE);
  // Sampling factors of 1 on all three components give 4:4:4, where the defaults subsample chroma.
  if (options.fullChroma && !options.grey)
    for (int i = 0; i < 3; ++i) cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
  if (options.progressive) jpeg_simple_progression(&cinfo);
  // Markers can only be written between jpeg_start_compress and the first scanline, so every
  // metadata block goes here.
  jpeg_start_compress(&cinfo, TRUE);
  if (options.exif) {
    // The explicit length of 6 keeps both NULs of the prefix; a plain character pointer would stop
    // at the first one.
    std::string payload = std::string("Exif\0\0", 6) + *options.exif;
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(payload.data()),
                      unsigned(payload.size()));
  }
  // libjpeg splits the profile into as many APP2 chunks as its size needs.
  if (options.icc)
    jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(options.icc->data()),
                           unsigned(options.icc->size()));
  if (options.iptc) {
    // Photoshop resource block: the signature with its NUL, 8BIM, resource id 0x0404, an empty
    // name padded to two bytes, a big-endian length, the data, then a pad byte to an even size.
    // For 5 bytes of IPTC data that is 14 + 4 + 2 + 2 + 4 + 5 = 31, padded to 32.
    std::string payload("Photoshop 3.0\0", 14);
    payload += "8BIM";
    PutBe16(payload, 0x0404);
    payload += std::string(2, '\0');  // empty name, padded
    PutBe32(payload, uint32_t(options.iptc->size()));
    payload += *options.iptc;
    if (payload.size() % 2) payload += '\0';
    jpeg_write_marker(&cinfo, JPEG_APP0 + 13, reinterpret_cast<const JOCTET*>(payload.data()),
                      unsigned(payload.size()));
  }
  // Raw markers follow the generated ones, in the order given.
  for (const auto& [marker, payload] : options.markers)
    jpeg_write_marker(&cinfo, marker, reinterpret_cast<const JOCTET*>(payload.data()),
                      unsigned(payload.size()));
  // The row holds three bytes per pixel; grey rows use only the first width bytes.
  std::vector<uint8_t> row(size_t(picture.Width()) * 3);
  // next_scanline advances with each written row, so the loop ends after image_height rows.
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = int(cinfo.next_scanline);
    for (int x = 0; x < picture.Width(); ++x) {
      const uint32_t c = picture.GetPixel(x, y);
      if (options.grey)
        row[size_t(x)] = ColorR(c);
      else
        row[size_t(x) * 3] = ColorR(c), row[size_t(x) * 3 + 1] = ColorG(c),
                        row[size_t(x) * 3 + 2] = ColorB(c);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&cinfo);
  free(buffer);
  return bytes;
}

namespace {
// libpng write callback. It appends to the std::string registered as the io pointer in
// png_set_write_fn.
void PngAppend(png_structp png, png_bytep data, size_t count) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), count);
}
// Nothing is buffered, so flushing has nothing to do.
void PngFlush(png_structp) {}
}  // namespace

std::string EncodePngFixture(const TPixelImage& picture, int colorType, int bitDepth, bool interlaced,
                             const std::vector<std::pair<std::string, std::string>>& compressedTexts) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, PngAppend, PngFlush);
  const int w = picture.Width(), h = picture.Height();
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), bitDepth, colorType,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // The palette is built only for the palette type. The sample loop below maps each pixel to its
  // index in this same list.
  const std::vector<uint32_t> colours =
      colorType == PNG_COLOR_TYPE_PALETTE ? ColoursOf(picture) : std::vector<uint32_t>{};
  if (colorType == PNG_COLOR_TYPE_PALETTE) {
    std::vector<png_color> entries;
    std::vector<png_byte> alphas;
    for (uint32_t c : colours) {
      entries.push_back({ColorR(c), ColorG(c), ColorB(c)});
      alphas.push_back(ColorA(c));
    }
    png_set_PLTE(png, info, entries.data(), int(entries.size()));
    // tRNS is written only when some palette colour is not fully opaque, with one alpha per entry
    // in palette order.
    if (std::any_of(alphas.begin(), alphas.end(), [](png_byte a) { return a != 255; }))
      png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
  }
  std::vector<png_text> texts;
  for (const auto& [key, text] : compressedTexts) {
    png_text t{};
    t.compression = PNG_TEXT_COMPRESSION_zTXt;
    // key and text point into COMPRESSEDTEXTS, which stays alive until this function returns. The
    // const_cast only fits png_text's non-const fields.
    t.key = const_cast<char*>(key.c_str());
    t.text = const_cast<char*>(text.c_str());
    t.text_length = text.size();
    texts.push_back(t);
  }
  if (!texts.empty()) png_set_text(png, info, texts.data(), int(texts.size()));
  png_write_info(png, info);

  // Samples per pixel; grey and palette take one each.
  const int channels = colorType == PNG_COLOR_TYPE_RGB          ? 3
                       : colorType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                       : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                : 1;
  // Row size in whole bytes, rounded up. 17 pixels of 1-bit grey take (17 + 7) / 8 = 3 bytes; 17
  // pixels of 16-bit RGB take 102.
  const size_t rowBytes = (size_t(w) * channels * bitDepth + 7) / 8;
  // Rows start zeroed, which the OR packing of sub-byte samples below relies on.
  std::vector<std::vector<png_byte>> rows(static_cast<size_t>(h), std::vector<png_byte>(rowBytes));
  for (int y = 0; y < h; ++y) {
    std::vector<uint32_t> samples;
    for (int x = 0; x < w; ++x) {
      const uint32_t c = picture.GetPixel(x, y);
      switch (colorType) {
        case PNG_COLOR_TYPE_GRAY:
          samples.push_back(ColorR(c));
          break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
          samples.insert(samples.end(), {ColorR(c), ColorA(c)});
          break;
        case PNG_COLOR_TYPE_RGB:
          samples.insert(samples.end(), {ColorR(c), ColorG(c), ColorB(c)});
          break;
        case PNG_COLOR_TYPE_RGB_ALPHA:
          samples.insert(samples.end(), {ColorR(c), ColorG(c), ColorB(c), ColorA(c)});
          break;
        case PNG_COLOR_TYPE_PALETTE:
          samples.push_back(uint32_t(IndexOf(colours, c)));
          break;
      }
    }
    png_byte* row = rows[size_t(y)].data();
    for (size_t i = 0; i < samples.size(); ++i) {
      uint32_t v = samples[i];
      // Colour samples are rescaled from 8 bits, while palette indices are written as they are. At
      // 16 bits, v * 257 maps 255 to 65535 and 128 to 32896. Below 8 bits only the top bits are
      // kept, so 200 at 2 bits becomes 3.
      if (colorType != PNG_COLOR_TYPE_PALETTE) {
        if (bitDepth == 16)
          v = v * 257;
        else if (bitDepth < 8)
          v = v >> (8 - bitDepth);
      }
      if (bitDepth == 16) {
        row[i * 2] = png_byte(v >> 8), row[i * 2 + 1] = png_byte(v);
      } else if (bitDepth == 8) {
        row[i] = png_byte(v);
      } else {
        // Sub-byte samples pack from the most significant bit. At 2 bits, sample 5 starts at bit
        // 10, so it lands in byte 1 shifted left by 8 - 2 - 2 = 4.
        const size_t bit = i * size_t(bitDepth);
        row[bit / 8] |= png_byte(v << (8 - bitDepth - bit % 8));
      }
    }
  }
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  // When the header asks for Adam7, png_write_image writes the passes itself from these full rows.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string EncodeBmpFixture(const TPixelImage& picture, const TBmpOptions& options) {
  const int w = picture.Width(), h = picture.Height(), bits = options.bits;
  // Palette depths index into the distinct colours in first-seen order.
  const std::vector<uint32_t> colours = bits <= 8 ? ColoursOf(picture) : std::vector<uint32_t>{};
  // Header size: 12 bytes for core, 124 for V5, otherwise the 40-byte info header.
  const size_t headerSize = options.core ? 12 : options.v5 ? 124 : 40;
  // Separate masks after the header only go with the 40-byte header; V5 carries them inside its
  // own header.
  const bool fields = options.bitFields && headerSize == 40;
  // The palette is always written at full size: 2^bits entries of 3 bytes for core or 4 bytes
  // otherwise.
  const size_t paletteBytes = bits <= 8 ? (size_t(1) << bits) * (options.core ? 3 : 4) : 0;
  // Rows pad to a multiple of four bytes. 17 pixels at 24 bits give (408 + 31) / 32 * 4 = 52
  // bytes.
  const size_t rowBytes = (size_t(w) * bits + 31) / 32 * 4;
  // Pixel data offset is file header + info header + masks + palette. At 8 bits with the 40-byte
  // header that is 14 + 40 + 1024 = 1078.
  const size_t offset = 14 + headerSize + (fields ? 12 : 0) + paletteBytes;
  uint32_t masks[4] = {0, 0, 0, 0};
  // 16 bits uses 5-6-5 when masks are declared through BITFIELDS or V5, and 5-5-5 otherwise. 32
  // bits uses 8-8-8, with an alpha mask only in V5.
  if (bits == 16) {
    if (options.bitFields || options.v5)
      masks[0] = 0xF800, masks[1] = 0x07E0, masks[2] = 0x001F;
    else
      masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  } else if (bits == 32) {
    masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF, masks[3] = options.v5 ? 0xFF000000 : 0;
  }
  std::string out = "BM";
  // File header: total size, two reserved 16-bit words written as one zero, then the pixel offset.
  PutU32(out, uint32_t(offset + rowBytes * size_t(h)));
  PutU32(out, 0);
  PutU32(out, uint32_t(offset));
  PutU32(out, uint32_t(headerSize));
  if (options.core) {
    // The core header has 16-bit sides, one plane and the bit count.
    PutU16(out, uint32_t(w)), PutU16(out, uint32_t(h)), PutU16(out, 1), PutU16(out, uint32_t(bits));
  } else {
    PutU32(out, uint32_t(w));
    // A negative height marks rows stored from the top.
    PutU32(out, uint32_t(options.topDown ? -h : h));
    PutU16(out, 1), PutU16(out, uint32_t(bits));
    // Compression 3 declares bit-field masks; 0 is plain RGB.
    PutU32(out, (options.bitFields || options.v5) && (bits == 16 || bits == 32) ? 3 : 0);
    PutU32(out, uint32_t(rowBytes * size_t(h)));
    // 2835 pixels per metre, about 72 dpi, on both axes.
    PutU32(out, 2835), PutU32(out, 2835);
    // Colours used: the distinct count for palette depths, 0 otherwise.
    PutU32(out, bits <= 8 ? uint32_t(colours.size()) : 0);
    PutU32(out, 0);
    if (options.v5) {
      // V5 continues with the four masks, reaching byte 56 of the header. The remaining 68 bytes
      // are zeros.
      for (uint32_t m : masks) PutU32(out, m);
      out += std::string(124 - 56, '\0');
    }
  }
  if (fields) PutU32(out, masks[0]), PutU32(out, masks[1]), PutU32(out, masks[2]);
  if (bits <= 8) {
    for (size_t i = 0; i < (size_t(1) << bits); ++i) {
      // Slots past the distinct colours are written black. Each entry is blue, green, red, plus a
      // zero byte outside core.
      const uint32_t c = i < colours.size() ? colours[i] : 0;
      out += char(ColorB(c)), out += char(ColorG(c)), out += char(ColorR(c));
      if (!options.core) out += '\0';
    }
  }
  for (int row = 0; row < h; ++row) {
    // Bottom-up files store the last picture row first.
    const int y = options.topDown ? row : h - 1 - row;
    std::string line(rowBytes, '\0');
    for (int x = 0; x < w; ++x) {
      const uint32_t c = picture.GetPixel(x, y);
      switch (bits) {
        case 1:
          // At 1 bit the leftmost pixel sits in the high bit.
          line[size_t(x / 8)] |= char(IndexOf(colours, c) << (7 - x % 8));
          break;
        case 4:
          // At 4 bits even x goes in the high nibble and odd x in the low one.
          line[size_t(x / 2)] |= char(IndexOf(colours, c) << (x % 2 ? 0 : 4));
          break;
        case 8:
          line[size_t(x)] = char(IndexOf(colours, c));
          break;
        case 16: {
          uint32_t v;
          // The layout is read back from the red mask chosen above. Pure red packs to 31 << 11 =
          // 0xF800 in 5-6-5 and 31 << 10 = 0x7C00 in 5-5-5, written low byte first.
          if (masks[0] == 0xF800)
            v = (ColorR(c) >> 3) << 11 | (ColorG(c) >> 2) << 5 | ColorB(c) >> 3;
          else
            v = (ColorR(c) >> 3) << 10 | (ColorG(c) >> 3) << 5 | ColorB(c) >> 3;
          line[size_t(x) * 2] = char(v & 0xFF), line[size_t(x) * 2 + 1] = char(v >> 8);
          break;
        }
        case 24:
          line[size_t(x) * 3] = char(ColorB(c)), line[size_t(x) * 3 + 1] = char(ColorG(c)),
                           line[size_t(x) * 3 + 2] = char(ColorR(c));
          break;
        case 32:
          // Blue, green, red, then alpha only for an ARGB32 picture, otherwise 0.
          line[size_t(x) * 4] = char(ColorB(c)), line[size_t(x) * 4 + 1] = char(ColorG(c)),
                           line[size_t(x) * 4 + 2] = char(ColorR(c)),
                           line[size_t(x) * 4 + 3] =
                               char(picture.Format() == TPixelFormat::kARGB32 ? ColorA(c) : 0);
          break;
      }
    }
    out += line;
  }
  return out;
}

namespace {
// giflib output callback. It appends to the string EGifOpen stored as UserData, and returning
// count reports a full write.
int GifWrite(GifFileType* gif, const GifByteType* data, int count) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), size_t(count));
  return count;
}
}  // namespace

std::string EncodeGifFixture(const TPixelImage& picture, bool interlaced, uint32_t transparent) {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, GifWrite, &error);
  std::vector<uint32_t> colours = ColoursOf(picture);
  // A full 256-entry global map: distinct colours first, in first-seen order, then black in the
  // remaining slots.
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  for (size_t i = 0; i < 256; ++i) {
    const uint32_t c = i < colours.size() ? colours[i] : 0;
    map->Colors[i] = {ColorR(c), ColorG(c), ColorB(c)};
  }
  const int w = picture.Width(), h = picture.Height();
  // GIF89 is needed for the graphics control extension written below.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, w, h, 8, 0, map);
  // A TRANSPARENT of 0 writes no extension, so fully transparent black cannot be marked. Otherwise
  // the colour's index goes into the control block.
  if (transparent) {
    GraphicsControlBlock control{};
    control.TransparentColor = IndexOf(colours, transparent);
    GifByteType block[4];
    EGifGCBToExtension(&control, block);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block);
  }
  // The descriptor carries the interlace flag, and nullptr makes the frame use the global map.
  EGifPutImageDesc(gif, 0, 0, w, h, interlaced, nullptr);
  std::vector<int> order;
  // Rows are handed over in the order the interlaced stream stores them: passes start at 0, 4, 2,
  // 1 with steps 8, 8, 4, 2. With h = 11 the order is 0, 8, 4, 2, 6, 10, 1, 3, 5, 7, 9.
  if (interlaced) {
    for (int start : {0, 4, 2, 1})
      for (int y = start; y < h; y += start == 0 || start == 4 ? 8 : start == 2 ? 4 : 2) order.push_back(y);
  } else {
    for (int y = 0; y < h; ++y) order.push_back(y);
  }
  std::vector<GifPixelType> line(static_cast<size_t>(w));
  for (int y : order) {
    for (int x = 0; x < w; ++x) line[size_t(x)] = GifPixelType(IndexOf(colours, picture.GetPixel(x, y)));
    EGifPutLine(gif, line.data(), w);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

std::string MakeKvgfx(const std::vector<std::pair<std::string, std::string>>& fields,
                      const std::string& payload) {
  // Layout: the four-byte tag, a little-endian 16-bit field count, then each key and value as a
  // 16-bit length and its bytes, then PAYLOAD unchanged.
  std::string out = "KVGF";
  PutU16(out, uint32_t(fields.size()));
  for (const auto& [key, value] : fields) {
    PutU16(out, uint32_t(key.size())), out += key;
    PutU16(out, uint32_t(value.size())), out += value;
  }
  return out + payload;
}

std::string ZlibCompress(const std::string& bytes) {
  // compressBound gives the worst-case output size. compress2 at level 9 writes the real size
  // back, and resize trims to it.
  uLongf size = compressBound(uLong(bytes.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
            uLong(bytes.size()), 9);
  out.resize(size);
  return out;
}

std::string WithDeclaredSize(std::string jpeg, int width, int height) {
  // The scan starts after the start-of-image marker and looks for a baseline (C0) or progressive
  // (C2) frame header. Height sits 5–6 bytes past the 0xFF and width 7–8, both big-endian; the
  // bound keeps byte i + 8 inside the string. Only the first match is rewritten, and a JPEG with
  // none comes back unchanged.
  for (size_t i = 2; i + 9 < jpeg.size(); ++i)
    if (uint8_t(jpeg[i]) == 0xFF && (uint8_t(jpeg[i + 1]) == 0xC0 || uint8_t(jpeg[i + 1]) == 0xC2)) {
      jpeg[i + 5] = char(height >> 8), jpeg[i + 6] = char(height);
      jpeg[i + 7] = char(width >> 8), jpeg[i + 8] = char(width);
      return jpeg;
    }
  return jpeg;
}

TRef<TBitmapStore> OpenPicture(const std::string& bytes, const std::string& name) {
  // Loaders are installed on every call, before the process registry opens the in-memory stream
  // with NAME.
  InstallImageLoaders();
  auto stream = MakeRef<TMemoryStream>(bytes);
  return TImageLoaderRegistry::Process().Open(*stream, name);
}

int MaxChannelDifference(const TPixelImage& a, const TPixelImage& b) {
  // Different sides return 1000, above any real channel gap, which is at most 255.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return 1000;
  const bool alpha = a.Format() == TPixelFormat::kARGB32 && b.Format() == TPixelFormat::kARGB32;
  int worst = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const uint32_t p = a.GetPixel(x, y), q = b.GetPixel(x, y);
      // The three low bytes are always compared; the top byte only when both pictures are ARGB32.
      // 0xFF102030 against 0xFF10202A gives 6.
      for (int shift = 0; shift < (alpha ? 32 : 24); shift += 8)
        worst = std::max(worst, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
    }
  return worst;
}

void SaveForInspection(const TPixelImage& picture, const std::string& name) {
  // The folder is created, if absent, relative to the working directory before NAME.png is written
  // into it.
  std::filesystem::create_directories("image-test-output");
  std::string error;
  WritePngFile(picture, "image-test-output/" + name + ".png", error);
}

}  // namespace zol::test

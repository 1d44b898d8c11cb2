// PNG pictures: every colour type and depth, interlacing, alpha, damaged
// files and the metadata limit.
#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include "image/picture_fixtures.h"
#include "image/picture_limits.h"
#include "image/png_chunk_check.h"
#include "render/color.h"

namespace zol {
namespace {

// A grey picture (equal channels) with alpha, so every colour type can hold it.
TRef<TPixelImage> GreyPicture(int w, int h, bool alpha) {
  auto picture = MakeRef<TPixelImage>(w, h, alpha ? TPixelFormat::kARGB32 : TPixelFormat::kRGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Channels are equal, so grey types read from red lose nothing. x = 16, y = 0 wraps to 0.
      const uint8_t v = uint8_t((x * 16 + y * 8) & 0xFF);
      // Alpha falls by 10 per row: row 10 has 155.
      picture->SetPixel(x, y, PackColor(v, v, v, alpha ? uint8_t(255 - y * 10) : 255));
    }
  return picture;
}

TEST(Png, EveryColourTypeAndDepthDecodesToThePicture) {
  auto grey = GreyPicture(17, 11, false);
  auto greyAlpha = GreyPicture(17, 11, true);
  auto colour = test::GradientPicture(17, 11);
  auto colourAlpha = test::GradientPicture(17, 11, true);
  // Only black and white, which 1-bit grey holds exactly because 255 >> 7 is 1.
  auto twoGreys = test::PalettePicture(17, 11, {0xFF000000, 0xFFFFFFFF});
  // Four colours fit a 2-bit palette. The 0x80 and 0x00 alphas force a tRNS chunk, so the decoded
  // store must carry alpha.
  auto fewColours = test::PalettePicture(17, 11, {0xFF102030, 0xFFA0B0C0, 0x80FF0000, 0x00000000});
  struct Case {
    const char* label;
    TRef<TPixelImage> picture;
    int colorType, bitDepth;
    bool interlaced;
    bool alpha;
  } cases[] = {
      {"grey 8", grey, PNG_COLOR_TYPE_GRAY, 8, false, false},
      {"grey 16", grey, PNG_COLOR_TYPE_GRAY, 16, false, false},
      {"grey 1", twoGreys, PNG_COLOR_TYPE_GRAY, 1, false, false},
      {"grey + alpha", greyAlpha, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, true},
      {"rgb 8", colour, PNG_COLOR_TYPE_RGB, 8, false, false},
      {"rgb 16", colour, PNG_COLOR_TYPE_RGB, 16, false, false},
      {"rgb interlaced", colour, PNG_COLOR_TYPE_RGB, 8, true, false},
      {"rgba 8", colourAlpha, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, true},
      {"rgba 16 interlaced", colourAlpha, PNG_COLOR_TYPE_RGB_ALPHA, 16, true, true},
      {"palette", test::PalettePicture(17, 11, {0xFF102030, 0xFFA0B0C0, 0xFF00FF00}), PNG_COLOR_TYPE_PALETTE,
       8, false, false},
      {"palette 2-bit with transparency", fewColours, PNG_COLOR_TYPE_PALETTE, 2, false, true},
  };
  // Each case is encoded, opened through the registry and must decode with no channel differing at
  // all, 16-bit depths included.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TRef<TBitmapStore> store =
        test::OpenPicture(test::EncodePngFixture(*c.picture, c.colorType, c.bitDepth, c.interlaced), "p.png");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Format(), c.alpha ? TPixelFormat::kARGB32 : TPixelFormat::kRGB32);
    TRef<TPixelImage> bitmap = store->GetBitmap(0);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->Format(), store->Format());
    EXPECT_EQ(test::MaxChannelDifference(*bitmap, *c.picture), 0);
    // Reduced levels are the box average of the picture.
    TRef<TPixelImage> half = store->GetBitmap(1);
    ASSERT_TRUE(half);
    // The first reduced level rounds odd sides up: 17 × 11 becomes 9 × 6.
    EXPECT_EQ(half->Width(), 9);
    EXPECT_EQ(half->Height(), 6);
  }
}

TEST(Png, DamagedFilesGiveAPictureOrNothingButNeverCrash) {
  for (bool interlaced : {false, true}) {
    const std::string full =
        test::EncodePngFixture(*test::GradientPicture(40, 30, true), PNG_COLOR_TYPE_RGB_ALPHA, 8, interlaced);
    // Cuts every 11 bytes, from an empty file up. A cut file may open or not. A bitmap it does
    // give must keep the 40-pixel width from the header.
    for (size_t length = 0; length < full.size(); length += 11) {
      SCOPED_TRACE(std::to_string(length) + (interlaced ? " interlaced" : ""));
      TRef<TBitmapStore> store = test::OpenPicture(full.substr(0, length), "cut.png");
      if (!store) continue;
      if (TRef<TPixelImage> bitmap = store->GetBitmap(0)) {
        EXPECT_EQ(bitmap->Width(), 40);
      }
    }
    // Flips two bits every 29 bytes past the 8-byte signature. The result is ignored; opening and
    // decoding only must not crash.
    for (size_t at = 8; at < full.size(); at += 29) {
      std::string flipped = full;
      flipped[at] = char(flipped[at] ^ 0x21);
      if (TRef<TBitmapStore> store = test::OpenPicture(flipped, "flipped.png")) store->GetBitmap(0);
    }
  }
}

TEST(PngLimits, TextThatInflatesPastTheLimitIsRefused) {
  auto picture = test::GradientPicture(8, 8);
  // Repeated bytes compress well, so the file stays small while its text inflates past the limit.
  const std::string bomb(kMaxMetadataBytes + 1000, 'a');  // a few kilobytes once compressed
  const std::string png = test::EncodePngFixture(*picture, PNG_COLOR_TYPE_RGB, 8, false, {{"Comment", bomb}});
  EXPECT_LT(png.size(), 50000u);
  // The chunk check and the loader must both refuse it.
  EXPECT_FALSE(PngMetadataWithinLimits({reinterpret_cast<const uint8_t*>(png.data()), png.size()}));
  EXPECT_FALSE(test::OpenPicture(png, "bomb.png"));
  // A 100000-byte comment is expected to open.
  const std::string modest(100000, 'a');
  EXPECT_TRUE(test::OpenPicture(
      test::EncodePngFixture(*picture, PNG_COLOR_TYPE_RGB, 8, false, {{"Comment", modest}}), "ok.png"));
}

// PNG with CHUNK (type and data) put in right after the header chunk.
std::string WithChunkAfterHeader(const std::string& png, const std::string& type, const std::string& data) {
  std::string chunk;
  const uint32_t length = uint32_t(data.size());
  // Chunk length, big-endian, then type and data.
  for (int i = 0; i < 4; ++i) chunk += char(length >> (24 - 8 * i));
  chunk += type + data;
  // The CRC covers type and data only, hence the skip of the 4 length bytes.
  const uint32_t crc =
      uint32_t(crc32(0, reinterpret_cast<const Bytef*>(chunk.data() + 4), uInt(chunk.size() - 4)));
  for (int i = 0; i < 4; ++i) chunk += char(crc >> (24 - 8 * i));
  // Offset 33 is the 8-byte signature plus the IHDR chunk: 4 length, 4 type, 13 data and 4 CRC.
  return png.substr(0, 33) + chunk + png.substr(33);  // signature (8) and IHDR (25)
}

TEST(PngLimits, ColourProfilesOfAnySizeLeaveThePictureShownUnmanaged) {
  auto picture = test::GradientPicture(12, 9);
  const std::string png = test::EncodePngFixture(*picture, PNG_COLOR_TYPE_RGB, 8);
  // A profile that inflates past the limit, one stored past it, and a damaged one.
  const std::string inflating = "bomb\0\0" + test::ZlibCompress(std::string(kMaxMetadataBytes + 1000, 'p'));
  std::string stored = "big\0\0" + test::ZlibCompress(std::string(16, 'q'));
  // Padded so the chunk data is exactly kMaxMetadataBytes + 10 bytes.
  stored += std::string(kMaxMetadataBytes + 10 - stored.size(), 'x');
  const std::pair<const char*, std::string> cases[] = {
      {"inflating", inflating}, {"stored", stored}, {"damaged", std::string("bad\0\0\xFF\xFF", 7)}};
  for (const auto& [label, data] : cases) {
    SCOPED_TRACE(label);
    const std::string file = WithChunkAfterHeader(png, "iCCP", data);
    // The chunk check accepts all three, yet the store must drop the profile and keep the pixels
    // exact.
    EXPECT_TRUE(PngMetadataWithinLimits({reinterpret_cast<const uint8_t*>(file.data()), file.size()}));
    TRef<TBitmapStore> store = test::OpenPicture(file, "profiled.png");
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->Profile());
    TRef<TPixelImage> pixels = store->GetBitmap(0);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(test::MaxChannelDifference(*pixels, *picture), 0);
  }
}

TEST(PngLimits, PicturesBeyondThePixelLimitAreRefused) {
  std::string png = test::EncodePngFixture(*test::GradientPicture(8, 8), PNG_COLOR_TYPE_RGB, 8);
  // Rewrite the header's sides (bytes 16-23) and its checksum.
  auto withSides = [&](uint32_t w, uint32_t h) {
    std::string out = png;
    // IHDR width is at bytes 16–19 and height at 20–23, big-endian.
    for (int i = 0; i < 4; ++i) out[16 + i] = char(w >> (24 - 8 * i)), out[20 + i] = char(h >> (24 - 8 * i));
    // The CRC covers the type and the 13 data bytes, 17 bytes from offset 12, and is stored at
    // bytes 29–32.
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(out.data() + 12), 17));
    for (int i = 0; i < 4; ++i) out[29 + i] = char(crc >> (24 - 8 * i));
    return out;
  };
  // 20000 × 20000 is 400 million pixels.
  EXPECT_FALSE(test::OpenPicture(withSides(20000, 20000), "huge.png"));
  // PNG decodes whole before it is scaled: beyond the decode budget it is refused.
  EXPECT_TRUE(test::OpenPicture(withSides(6000, 6000), "36mp.png"));
  EXPECT_FALSE(test::OpenPicture(withSides(6400, 6400), "41mp.png"));
  // 300 million pixels in a very wide strip.
  EXPECT_FALSE(test::OpenPicture(withSides(100000000, 3), "wide.png"));
  // Rewriting the original 8 × 8 sides with a fresh CRC still opens, which shows the rewrite
  // itself is sound.
  EXPECT_TRUE(test::OpenPicture(withSides(8, 8), "same.png"));
}

}  // namespace
}  // namespace zol

// The pictures every slide host makes itself (blank transition buffers and
// sized text placeholders) and the show's ExeGUID reaching the font cache.
#include <gtest/gtest.h>

#include <string>

#include "image/bitmap_store.h"
#include "image/memory_bitmap_store.h"
#include "model/objects/host_pictures.h"
#include "model/objects/slide_host.h"
#include "package/mapped_file_source.h"
#include "support/temp_dir.h"
#include "text/font_cache.h"

namespace zol {
namespace {

// Null when the store is not a TBitmapStore; otherwise its first bitmap.
TRef<TPixelImage> Pixels(const TRef<TImageStore>& store) {
  auto* bitmap = dynamic_cast<TBitmapStore*>(store.get());
  return bitmap ? bitmap->GetBitmap(0) : nullptr;
}

TEST(HostPictures, SlideEffectBufferIsBlank) {
  struct TCase {
    std::string rest;
    int width, height;  // 0: none
  };
  // The rest is a leading number, then width and height, separated by commas. Missing,
  // non-numeric, extra or non-positive fields give no store, and so do sizes past the picture
  // limit, such as 99999 wide or 16000 by 16000.
  const TCase cases[] = {
      {"1, 640, 480", 640, 480}, {"2,64,48", 64, 48},       {"1, 0, 480", 0, 0}, {"1, -640, 480", 0, 0},
      {"1, 640", 0, 0},          {"1, x, 480", 0, 0},       {"", 0, 0},          {"1, 640, 480, 2", 0, 0},
      {"1, 99999, 10", 0, 0},    {"1, 16000, 16000", 0, 0},  // beyond the picture limit
  };
  // A host without a file accessor is enough to make generated pictures.
  auto host = MakeRef<TZolSlideHost>(nullptr);
  for (const TCase& c : cases) {
    const TRef<TImageStore> store = GenerateSlideEffectBuffer(*host, c.rest);
    if (c.width == 0) {
      EXPECT_EQ(store, nullptr) << c.rest;
      continue;
    }
    const TRef<TPixelImage> pixels = Pixels(store);
    ASSERT_TRUE(pixels) << c.rest;
    EXPECT_EQ(pixels->Width(), c.width) << c.rest;
    EXPECT_EQ(pixels->Height(), c.height) << c.rest;
    // Opposite corners are both checked to be zero.
    EXPECT_EQ(pixels->GetPixel(0, 0), 0u) << "transparent black";
    EXPECT_EQ(pixels->GetPixel(c.width - 1, c.height - 1), 0u);
  }
}

TEST(HostPictures, SizedTextPlaceholderHasTheAskedSize) {
  struct TCase {
    std::string rest;
    int width, height;  // 0: none
  };
  // Width and height are split by x, X or a comma, with optional spaces. One or three numbers,
  // non-numbers, zero or negative sizes, and a width of 20000 all give no store.
  const TCase cases[] = {
      {"300x40", 300, 40}, {"300,40", 300, 40}, {"300, 40", 300, 40}, {"2X2", 2, 2},   {"300", 0, 0},
      {"0x40", 0, 0},      {"-3x40", 0, 0},     {"axb", 0, 0},        {"1x2x3", 0, 0}, {"20000x10", 0, 0},
  };
  auto host = MakeRef<TZolSlideHost>(nullptr);
  for (const TCase& c : cases) {
    const TRef<TImageStore> store = GenerateSizedTextPlaceholder(*host, c.rest);
    if (c.width == 0) {
      EXPECT_EQ(store, nullptr) << c.rest;
      continue;
    }
    const TRef<TPixelImage> pixels = Pixels(store);
    ASSERT_TRUE(pixels) << c.rest;
    EXPECT_EQ(pixels->Width(), c.width) << c.rest;
    EXPECT_EQ(pixels->Height(), c.height) << c.rest;
    EXPECT_EQ(pixels->GetPixel(0, 0), 0xFF646464u) << "dark grey around the text";
  }
}

TEST(HostPictures, SizedTextPlaceholderShowsItsText) {
  auto host = MakeRef<TZolSlideHost>(nullptr);
  const TRef<TPixelImage> pixels = Pixels(GenerateSizedTextPlaceholder(*host, "400x100"));
  ASSERT_TRUE(pixels);
  // Counts pixels whose lowest byte is above 0xA0. The grey background's lowest byte is 0x64, so
  // only drawn text counts.
  int light = 0;
  for (int y = 0; y < pixels->Height(); ++y)
    for (int x = 0; x < pixels->Width(); ++x)
      if ((pixels->GetPixel(x, y) & 0xFF) > 0xA0) ++light;
  // The fonts are installed with the build's dependencies: a placeholder
  // that is only its background lost its text.
  EXPECT_GT(light, 50);
}

// Each test gets a temporary directory for files and a mapped source to which it adds names before
// building hosts.
class HostPicturesByName : public ::testing::Test {
 protected:
  test::TempDir dir_;
  TRef<TMappedFileSource> source_ = MakeRef<TMappedFileSource>();
};

TEST_F(HostPicturesByName, EveryHostAnswersBothNames) {
  auto host = MakeRef<TZolSlideHost>(MakeRef<TFileAccessor>(TRef<TFileSource>(source_)));
  EXPECT_TRUE(host->HasPictureGenerator(TGeneratedPicture::SlideEffectBuffer));
  EXPECT_TRUE(host->HasPictureGenerator(TGeneratedPicture::TextWithSize));
  // A name starting with SlideEffectBuffer takes the rest as its comma list, and TextWithSize:
  // takes the size after the colon.
  const TRef<TPixelImage> buffer = Pixels(host->ProvidePicture("SlideEffectBuffer1, 32, 16"));
  ASSERT_TRUE(buffer);
  EXPECT_EQ(buffer->Width(), 32);
  const TRef<TPixelImage> text = Pixels(host->ProvidePicture("TextWithSize:120,30"));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Height(), 30);
}

TEST_F(HostPicturesByName, ExeGuidBecomesTheFontCachesShowId) {
  // The file ends in CR LF, but the expected ID has no line ending, so it is trimmed on the way
  // in.
  source_->AddMapping("ExeGUID", dir_.Write("guid", "{A1B2}\r\n"));
  auto host = MakeRef<TZolSlideHost>(MakeRef<TFileAccessor>(TRef<TFileSource>(source_)));
  // The font cache is one shared instance, so each host built with files overwrites the ID the
  // earlier one set.
  EXPECT_EQ(TFontCache::Instance().ShowId(), "{A1B2}");
  // A show without the file is another show.
  auto plain =
      MakeRef<TZolSlideHost>(MakeRef<TFileAccessor>(TRef<TFileSource>(MakeRef<TMappedFileSource>())));
  // A file source without an ExeGUID mapping resets the shared ID to empty.
  EXPECT_EQ(TFontCache::Instance().ShowId(), "");
  // A host without files (a test, a picture preview) leaves the cache alone.
  source_ = MakeRef<TMappedFileSource>();
  source_->AddMapping("ExeGUID", dir_.Write("guid2", "{C3}"));
  auto again = MakeRef<TZolSlideHost>(MakeRef<TFileAccessor>(TRef<TFileSource>(source_)));
  // This host is built after the one reading {C3}, and the ID still reads {C3} afterwards.
  auto none = MakeRef<TZolSlideHost>(nullptr);
  EXPECT_EQ(TFontCache::Instance().ShowId(), "{C3}");
}

}  // namespace
}  // namespace zol

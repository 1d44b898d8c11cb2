// The -picture command: a stored picture written as the player decodes it,
// run as the real program; and the placeholder path in-process.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/resource.h>

#include "image/builtin_profiles.h"
#include "image/memory_bitmap_store.h"
#include "image/picture_fixtures.h"
#include "image/show_fixture.h"
#include "package/image_cache.h"
#include "package/image_decoding.h"
#include "render/color.h"
#include "shell/picture_command.h"
#include "support/run_program.h"

namespace zol {
namespace {

using test::RunCommand;
using test::ShellQuote;

#if defined(__SANITIZE_ADDRESS__)
// Runs the built player as a child process for the -picture command, then reads back the PNG it
// writes and checks rotation, levels, colour conversion, placeholders and exit codes.
// PictureCommandTest writes a show with a rotation map entry and several pictures, and its Picture
// helper runs one command and opens the output. DamagedStoredPictureTest stores a picture that is
// deflated, one whose deflate data is broken and two whose data lies past the end of the package.
// The same cases also run in-process through RenderStoredPicture with a placeholder painter
// installed. Each in-process test resets that painter with nullptr before it ends.
constexpr bool kSanitized = true;  // the sanitizer's runtime keeps memory of its own
#else
constexpr bool kSanitized = false;
#endif

// The player without a display, so that the tests never touch a desktop.
test::RunResult Viewer(const std::string& arguments) {
  // env -u removes both display variables from the child's environment only.
  return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + ShellQuote(test::BuiltProgram("zolviewer")) + " " +
                    arguments);
}

class PictureCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The photo is 64 x 40, so rotation and level sizes can be told apart.
    photo_ = test::GradientPicture(64, 40);
    red_ = test::SolidPicture(16, 16, 0xFFFF0000);
    const std::string adobe = BuiltInProfile("AdobeRGB")->Icc();
    show_ = test::TShowFixture::Write(
        dir_, {{"Project.zol",
                test::TShowFixture::Project("ColorManagement=?\r\n", {";\"Pictures\\turned.png\"=6"})},
               {"Pictures\\turned.png", test::EncodePngFixture(*photo_, PNG_COLOR_TYPE_RGB, 8)},
               {"Pictures\\photo.jpg", test::EncodeJpegFixture(*photo_)},
               {"red.png", test::EncodePngFixture(*red_, PNG_COLOR_TYPE_RGB, 8)},
               {"green-adobe.jpg", test::EncodeJpegFixture(*test::SolidPicture(16, 16, 0xFF64C850),
                                                           {.quality = 100, .icc = adobe})}});
  }

  // Runs -picture for NAME with EXTRA options; the written picture, if any.
  TRef<TPixelImage> Picture(const std::string& name, const std::string& extra, int expectedExit = 0) {
    const std::string out = dir_ / "out.png";
    // The old output is removed first, so a run that writes nothing cannot pass on an earlier
    // file.
    std::filesystem::remove(out);
    auto run =
        Viewer(ShellQuote(show_) + " -picture " + ShellQuote(name) + " -o " + ShellQuote(out) + " " + extra);
    EXPECT_EQ(run.exitCode, expectedExit) << run.err;
    // A nonzero exit has already been reported by EXPECT_EQ. Returning nullptr here lets the
    // caller's ASSERT stop the test.
    if (run.exitCode != 0) return nullptr;
    TRef<TBitmapStore> store = test::OpenPicture(test::ReadFile(out), "out.png");
    return store ? store->GetBitmap(0) : nullptr;
  }

  test::TempDir dir_;
  std::string show_;
  TRef<TPixelImage> photo_, red_;
};

TEST_F(PictureCommandTest, WritesThePictureTurnedAsTheRotationMapSays) {
  // The name differs in case from the stored "Pictures\turned.png" and still finds it and its map
  // entry, so the lookup ignores case.
  TRef<TPixelImage> turned = Picture("pictures\\TURNED.png", "");
  ASSERT_TRUE(turned);
  EXPECT_EQ(turned->Width(), 40);
  EXPECT_EQ(turned->Height(), 64);
  // Orientation 6: the stored picture's bottom-left corner is now top-left.
  EXPECT_EQ(turned->GetPixel(0, 0), photo_->GetPixel(0, 39));
  EXPECT_EQ(turned->GetPixel(39, 63), photo_->GetPixel(63, 0));
}

TEST_F(PictureCommandTest, WritesTheLevelAskedFor) {
  for (int level = 0; level <= 3; ++level) {
    SCOPED_TRACE(level);
    TRef<TPixelImage> picture = Picture("Pictures\\photo.jpg", "-level " + std::to_string(level));
    ASSERT_TRUE(picture);
    // The expected size is each side divided by 2^level, rounded up. At level 3 that is (64 + 7)
    // >> 3 = 8 by (40 + 7) >> 3 = 5.
    EXPECT_EQ(picture->Width(), (64 + (1 << level) - 1) >> level);
    EXPECT_EQ(picture->Height(), (40 + (1 << level) - 1) >> level);
  }
  // Level 4 is beyond this picture's levels, so the command must exit with 1.
  Picture("Pictures\\photo.jpg", "-level 4", 1);
}

TEST_F(PictureCommandTest, TheRunningPlayerDrawsItsOwnPlaceholder) {
  TRef<TPixelImage> picture = Picture("Pictures\\missing.jpg", "");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->GetPixel(0, 0), 0xFF646464u) << "dark grey ground";
  int light = 0;
  for (int y = 0; y < picture->Height(); ++y)
    for (int x = 0; x < picture->Width(); ++x) light += (picture->GetPixel(x, y) & 0xFF) > 0xC0;
  EXPECT_GT(light, 50) << "light grey text: the message and the file name";
  EXPECT_GT(picture->Width(), picture->Height()) << "two short lines";
}

TEST_F(PictureCommandTest, ColoursGoToTheDisplayProfileTheCommandLineNames) {
  // No display profile is known here, so the display counts as sRGB.
  TRef<TPixelImage> asStored = Picture("red.png", "");
  ASSERT_TRUE(asStored);
  EXPECT_EQ(asStored->GetPixel(3, 3), 0xFFFF0000u);
  TRef<TPixelImage> onAdobe = Picture("red.png", "-icc AdobeRGB");
  ASSERT_TRUE(onAdobe);
  // Full red converted to the AdobeRGB display profile has its red channel near 219 instead of
  // 255.
  EXPECT_NEAR(ColorR(onAdobe->GetPixel(3, 3)), 219, 3);
  TRef<TPixelImage> off = Picture("red.png", "-icc AdobeRGB -noicc");
  ASSERT_TRUE(off);
  EXPECT_EQ(off->GetPixel(3, 3), 0xFFFF0000u);
  // A picture tagged Adobe RGB is converted for an sRGB display.
  TRef<TPixelImage> green = Picture("green-adobe.jpg", "-icc sRGB");
  ASSERT_TRUE(green);
  // Converting the Adobe-tagged green to sRGB must lower its red channel well below the stored
  // 0x64, to under 80.
  EXPECT_LT(ColorR(green->GetPixel(8, 8)), 0x64 - 20);
}

TEST_F(PictureCommandTest, AShowThatCannotBeOpenedExitsWithItsMessage) {
  auto run =
      Viewer(ShellQuote(dir_ / "absent.zolshow") + " -picture x.png -o " + ShellQuote(dir_ / "out.png"));
  // A show that cannot be opened exits with 2, while a command without -o exits with 1 and prints
  // usage.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("Slideshow File not Found"), std::string::npos) << run.err;
  auto usage = Viewer(ShellQuote(show_) + " -picture red.png");
  EXPECT_EQ(usage.exitCode, 1);
  EXPECT_NE(usage.err.find("usage"), std::string::npos);
}

// Stored files that are damaged in the package itself: compressed data that
// does not inflate, bytes past the end of the package.
class DamagedStoredPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string jpeg = test::EncodeJpegFixture(*test::GradientPicture(32, 20));
    std::string corrupt = DeflateRaw(jpeg);
    // Setting every bit of the first byte makes the deflate header's block type 3, which is
    // reserved, so inflation fails at once.
    corrupt[0] = char(0xFF);  // an invalid block type
    show_ = test::TShowFixture::WriteEntries(dir_, {{"Project.zol", test::TShowFixture::Project("")},
                                                    {"good.jpg", DeflateRaw(jpeg), 1},
                                                    {"corrupt.jpg", corrupt, 1},
                                                    {"beyond.jpg", jpeg, 0, 1 << 20},
                                                    {"beyond-ciphered.jpg", jpeg, 2, 1 << 20}});
  }

  test::TempDir dir_;
  std::string show_;
};

TEST_F(DamagedStoredPictureTest, EveryDamagedPictureIsALoadErrorInTheRunningPlayer) {
  for (const char* name : {"corrupt.jpg", "beyond.jpg", "beyond-ciphered.jpg"}) {
    SCOPED_TRACE(name);
    const std::string out = dir_ / "out.png";
    std::filesystem::remove(out);
    auto run = Viewer(ShellQuote(show_) + " -picture " + ShellQuote(name) + " -o " + ShellQuote(out));
    // Exit 0 means the player drew a placeholder for the broken picture and neither crashed nor
    // stopped with an error.
    ASSERT_EQ(run.exitCode, 0) << "ended by a signal or an error: " << run.err;
    TRef<TBitmapStore> store = test::OpenPicture(test::ReadFile(out), "out.png");
    ASSERT_TRUE(store);
    TRef<TPixelImage> picture = store->GetBitmap(0);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetPixel(0, 0), 0xFF646464u) << "the placeholder's ground";
  }
}

TEST(HugePictureCommand, APictureClaimingHugeSidesStaysWithinTheDecodeBudget) {
  // A file of a few hundred bytes whose header claims 15000 x 15000 pixels.
  const std::string huge =
      test::WithDeclaredSize(test::EncodeJpegFixture(*test::GradientPicture(16, 16)), 15000, 15000);
  test::TempDir dir;
  const std::string show =
      test::TShowFixture::Write(dir, {{"Project.zol", test::TShowFixture::Project("", {";\"turned.jpg\"=6"})},
                                      {"huge.jpg", huge},
                                      {"turned.jpg", huge}});
  for (const char* name : {"huge.jpg", "turned.jpg"}) {
    SCOPED_TRACE(name);
    const std::string out = dir / "out.png";
    auto run = Viewer(ShellQuote(show) + " -picture " + name + " -o " + ShellQuote(out));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    TRef<TBitmapStore> store = test::OpenPicture(test::ReadFile(out), "out.png");
    ASSERT_TRUE(store);
    // 15000 halved and rounded up twice is 3750. That is the level the decode budget allows,
    // whether or not the picture is turned.
    EXPECT_EQ(store->Width(), 3750) << "decoded two levels down";
    EXPECT_EQ(store->Height(), 3750);
  }
  rusage children{};
  // RUSAGE_CHILDREN reports the largest resident size among the waited-for children. On Linux
  // ru_maxrss is in kilobytes, so dividing by 1024 gives MiB.
  getrusage(RUSAGE_CHILDREN, &children);
  EXPECT_LE(children.ru_maxrss / 1024, kSanitized ? 1024 : 512) << "MiB at the most for any run";
}

TEST_F(DamagedStoredPictureTest, EveryDamagedPictureGivesTheLoadErrorPlaceholder) {
  // Failed loads get one colour and absent files another, so each case shows which path produced
  // its placeholder.
  SetPlaceholderPainter([](std::string_view, bool loadFailed, bool) -> TRef<TImageStore> {
    return MakeRef<TMemoryBitmapStore>("placeholder",
                                       test::SolidPicture(20, 10, loadFailed ? 0xFF800000 : 0xFF008000));
  });
  std::string error;
  TRef<TZolShowLocator> locator = OpenPackedShow(show_, error);
  ASSERT_TRUE(locator) << error;
  // The handle count is taken before the damaged loads, so any cache reference they leave behind
  // shows up as a difference afterwards.
  const int handles = TImageCache::Process().LiveHandles();
  const std::pair<const char*, uint32_t> cases[] = {{"corrupt.jpg", 0xFF800000},
                                                    {"beyond.jpg", 0xFF800000},
                                                    {"beyond-ciphered.jpg", 0xFF800000},
                                                    {"absent.jpg", 0xFF008000}};
  for (const auto& [name, colour] : cases) {
    SCOPED_TRACE(name);
    TRef<TPixelImage> picture = RenderStoredPicture(locator->Accessor(), name, 0);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 20);
    EXPECT_EQ(picture->GetPixel(5, 5), colour);
  }
  // The loaders took no cache references with them.
  EXPECT_EQ(TImageCache::Process().LiveHandles(), handles);
  // The package is still fine for the pictures that are.
  TRef<TPixelImage> good = RenderStoredPicture(locator->Accessor(), "good.jpg", 0);
  ASSERT_TRUE(good);
  EXPECT_EQ(good->Width(), 32);
  SetPlaceholderPainter(nullptr);
}

TEST_F(PictureCommandTest, MissingAndBrokenPicturesGiveThePlaceholder) {
  SetPlaceholderPainter([](std::string_view, bool loadFailed, bool) -> TRef<TImageStore> {
    return MakeRef<TMemoryBitmapStore>("placeholder",
                                       test::SolidPicture(20, 10, loadFailed ? 0xFF800000 : 0xFF008000));
  });
  // Without its quantisation tables a JPEG's header reads but no pixel decodes.
  std::string noTables = test::EncodeJpegFixture(*photo_);
  // Each DQT segment is removed: its two-byte marker plus the big-endian length that follows. A
  // length of 0x00 0x43 removes 67 + 2 = 69 bytes.
  for (size_t at; (at = noTables.find("\xFF\xDB")) != std::string::npos;)
    noTables.erase(at, 2 + (size_t(uint8_t(noTables[at + 2])) << 8 | uint8_t(noTables[at + 3])));
  const std::string path =
      test::TShowFixture::Write(dir_, {{"Project.zol", test::TShowFixture::Project("")},
                                       {"broken.png", "\x89PNG\r\n\x1A\n but nothing else"},
                                       {"no-pixels.jpg", noTables}});
  std::string error;
  TRef<TZolShowLocator> locator = OpenPackedShow(path, error);
  ASSERT_TRUE(locator) << error;
  const std::pair<const char*, uint32_t> cases[] = {
      {"absent.png", 0xFF008000}, {"broken.png", 0xFF800000}, {"no-pixels.jpg", 0xFF800000}};
  for (const auto& [name, colour] : cases) {
    SCOPED_TRACE(name);
    TRef<TPixelImage> picture = RenderStoredPicture(locator->Accessor(), name, 0);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 20);
    EXPECT_EQ(picture->GetPixel(5, 5), colour);
  }
  SetPlaceholderPainter(nullptr);
}

}  // namespace
}  // namespace zol

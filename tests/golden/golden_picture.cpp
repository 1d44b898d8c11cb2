/*
 * Compares a drawn frame with the expected PNG in the folder the build names, and writes pictures
 * to look at when they differ. MatchesGolden loads the expected picture through LoadPng and fails
 * at once when it is absent or of another size. Otherwise it takes each pixel's largest channel
 * difference, counts the pixels above tolerance.channel and fails when that count exceeds
 * tolerance.share of all pixels. A failure saves the frame as NAME.actual.png, and a pixel-count
 * failure also saves NAME.diff.png; a success removes an actual picture left from an earlier run.
 */
#include "golden/golden_picture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "image/png_decoder.h"
#include "image/png_writer.h"
#include "render/color.h"

#ifndef ZOL_GOLDEN_FOLDER
#error "ZOL_GOLDEN_FOLDER is set by the build"
#endif

namespace zol::test {
namespace {

TRef<TPixelImage> LoadPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // An unreadable or absent file gives nullptr, which MatchesGolden reports as no expected
  // picture.
  if (!in) return nullptr;
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  return DecodePng(bytes, {});
}

int ChannelDifference(uint32_t a, uint32_t b) {
  int largest = 0;
  // Shifts 0, 8 and 16 cover blue, green and red, so alpha is ignored: 0x80FF0000 against
  // 0x00F00010 differs by 15 in red and 16 in blue, giving 16.
  for (int shift = 0; shift < 24; shift += 8)
    largest = std::max(largest, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return largest;
}

}  // namespace

std::string GoldenFolder() {
  return ZOL_GOLDEN_FOLDER;
}

bool SavePng(const TPixelImage& frame, const std::string& path) {
  // The PNG is written from an RGB32 image filled by CopyFrom, not from FRAME directly.
  auto opaque = MakeRef<TPixelImage>(frame.Width(), frame.Height(), TPixelFormat::kRGB32);
  opaque->CopyFrom(frame);
  std::string error;
  return WritePngFile(*opaque, path, error);
}

::testing::AssertionResult MatchesGolden(const TPixelImage& frame, const std::string& name,
                                         TGoldenTolerance tolerance) {
  const std::filesystem::path folder = GoldenFolder();
  const std::string expectedPath = (folder / (name + ".png")).string();
  const std::string actualPath = (folder / (name + ".actual.png")).string();
  const std::string diffPath = (folder / (name + ".diff.png")).string();
  std::error_code ignored;
  // Clears a diff from an earlier run so it never sits beside a newer result; the error is ignored
  // because the file is usually absent.
  std::filesystem::remove(diffPath, ignored);

  TRef<TPixelImage> expected = LoadPng(expectedPath);
  // Every failure path saves the drawn frame before reporting.
  auto fail = [&](const std::string& why) {
    SavePng(frame, actualPath);
    return ::testing::AssertionFailure() << name << ": " << why << "; the frame is " << actualPath
                                         << " (scripts/promote-golden makes it the expected picture)";
  };
  if (!expected) return fail("no expected picture " + expectedPath);
  if (expected->Width() != frame.Width() || expected->Height() != frame.Height())
    return fail("the expected picture is " + std::to_string(expected->Width()) + "x" +
                std::to_string(expected->Height()) + ", the frame " + std::to_string(frame.Width()) + "x" +
                std::to_string(frame.Height()));

  auto diff = MakeRef<TPixelImage>(frame.Width(), frame.Height(), TPixelFormat::kRGB32);
  int64_t differing = 0;
  int worst = 0;
  for (int y = 0; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x) {
      const uint32_t got = frame.GetPixel(x, y), want = expected->GetPixel(x, y);
      const int difference = ChannelDifference(got, want);
      worst = std::max(worst, difference);
      // Strictly greater: a difference equal to tolerance.channel still counts as equal.
      const bool off = difference > tolerance.channel;
      differing += off;
      // Differing pixels in red over a faded copy of the expected picture.
      diff->SetPixel(x, y, off ? 0xFFFF0000u : 0xFF000000u | (((want >> 2) & 0x3F3F3Fu) + 0x404040u));
    }
  // With the default share 0.002, a 400 x 300 frame may have up to 240 differing pixels.
  const double allowed = tolerance.share * double(frame.Width()) * double(frame.Height());
  if (double(differing) > allowed) {
    SavePng(*diff, diffPath);
    return fail(std::to_string(differing) + " pixels differ by more than " +
                std::to_string(tolerance.channel) + " (at most " + std::to_string(int64_t(allowed)) +
                " may; the largest difference is " + std::to_string(worst) + ", marked in " + diffPath + ")");
  }
  // A passing frame removes an actual picture that an earlier failing run left.
  std::filesystem::remove(actualPath, ignored);
  return ::testing::AssertionSuccess();
}

}  // namespace zol::test

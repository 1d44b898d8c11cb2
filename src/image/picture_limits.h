// The resource limits every picture decoder enforces. The system's JPEG and
// PNG libraries cap nothing on their own, so a hostile file could otherwise ask
// for gigabytes; a picture beyond these limits is refused like a broken one.
// Constants only; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zol {

// Width × height of the full-size picture (about 250 megapixels: a 1 GB bitmap).
constexpr int64_t kMaxPicturePixels = 250'000'000;
// Scans of a progressive JPEG: real encoders write about ten; thousands of
// tiny scans make decoding take minutes.
constexpr int kMaxJpegScans = 500;
// An embedded ICC profile, and any PNG metadata chunk once inflated.
constexpr size_t kMaxMetadataBytes = size_t(4) << 20;
// A picture file is held in memory while its store lives. Half the ceiling
// of a stored file, so that a small package cannot make a loader hold 512 MB
// for one picture; real picture files stay far below.
constexpr int64_t kMaxPictureFileBytes = int64_t(256) << 20;

// Pixels one decode may produce (160 MB at four bytes a pixel). A JPEG, which
// decodes straight to a smaller scale, is decoded at the first level within
// it; pictures that can only decode whole (PNG, GIF, bitmap files, prepared
// pictures) are refused beyond it. Whoever decodes may hold the pixels two or
// three times (a turned copy, a written file): this keeps that below 512 MB.
constexpr int64_t kMaxDecodedPixels = 40'000'000;

inline bool PictureSizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width * height <= kMaxPicturePixels;
}

// For pictures that decode whole before they are scaled.
inline bool WholeDecodeAllowed(int64_t width, int64_t height) {
  return PictureSizeAllowed(width, height) && width * height <= kMaxDecodedPixels;
}

}  // namespace zol

/*
 * Loads a JPEG into memory after checking its leading bytes, its pixel count and its progressive
 * scan count. It keeps an embedded profile unless that profile is the standard sRGB one, and
 * decodes later at the level asked for, passing progress through ReportProgress.
 */
#include "image/jpeg_store.h"

#include "foundation/log.h"
#include "image/jpeg_segments.h"
#include "image/picture_limits.h"

namespace zol {

TJpegStore::TJpegStore(std::string name, TPictureBytes bytes, const TJpegInfo& info,
                       TRef<TColorProfile> profile)
    : TBitmapStore(std::move(name), info.width, info.height, TPixelFormat::kRGB32, std::move(profile)),
      bytes_(std::move(bytes)),
      info_(info) {}

TRef<TBitmapStore> TJpegStore::Open(TStream& stream, std::string_view name) {
  static constexpr uint8_t kMagic[] = {0xFF, 0xD8};
  if (!StreamStartsWith(stream, kMagic)) return nullptr;
  auto bytes = ReadStreamBytes(stream, kMaxPictureFileBytes);
  if (!bytes) return nullptr;
  auto info = ReadJpegInfo(*bytes);
  if (!info) return nullptr;
  // Only the full-size limit applies here, not WholeDecodeAllowed, because the level is handed to
  // DecodeJpeg at decode time.
  if (!PictureSizeAllowed(info->width, info->height)) {
    LogText("Jpeg picture too large: " + std::string(name));
    return nullptr;
  }
  // CountJpegScans is given the limit as its cap, so only a count above it refuses the file; files
  // that are not progressive are not counted.
  if (info->progressive && CountJpegScans(*bytes, kMaxJpegScans) > kMaxJpegScans) {
    LogText("Jpeg picture has too many scans: " + std::string(name));
    return nullptr;
  }
  TJpegIccProfile icc = ReadJpegIccProfile(*bytes);
  // An oversized profile is dropped, not the picture: it shows unmanaged.
  if (icc.tooLarge) LogText("Jpeg colour profile too large, shown without it: " + std::string(name));
  TRef<TColorProfile> profile;
  // A standard sRGB profile leaves profile empty, the same as a file with none.
  if (!icc.tooLarge && icc.icc && !IsStandardSrgbProfile(*icc.icc))
    profile = MakeRef<TColorProfile>(std::string(name), std::move(*icc.icc));
  return MakeRef<TJpegStore>(std::string(name),
                             std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)), *info,
                             std::move(profile));
}

TRef<TPixelImage> TJpegStore::Decode(int level) {
  return DecodeJpeg(*bytes_, level, [this](double fraction) { return ReportProgress(fraction); });
}

}  // namespace zol

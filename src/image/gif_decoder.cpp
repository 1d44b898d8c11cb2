/*
 * Reads GIFs from memory through giflib's custom input hook, with ReadMemory serving bytes from a
 * TMemorySource. ReadGifInfo and DecodeGifFirstFrame walk to the first image descriptor with
 * TGifReader::FirstFrame to learn the screen size and alpha and to decode that frame.
 * ReadGifAnimation scans the whole file once and records each frame's rectangle, control-block
 * values and byte offset without decoding pixels. DrawGifFrame later reopens the data, jumps to
 * such an offset and draws that one frame onto a canvas with DrawRows. Pixels are written as B, G,
 * R, A bytes, and transparent indices and off-canvas positions are skipped.
 */
#include "image/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/log.h"
#include "image/picture_limits.h"
#include "render/color.h"

namespace zol {
namespace {

// position is the offset of the next byte giflib will read; ReadGifAnimation saves it as frame
// positions.
struct TMemorySource {
  std::span<const uint8_t> data;
  size_t position = 0;
};

int ReadMemory(GifFileType* gif, GifByteType* out, int count) {
  auto& source = *static_cast<TMemorySource*>(gif->UserData);
  // A negative count is treated as 0, a read never runs past the end, and a short count is
  // returned as it is.
  const size_t n = std::min(size_t(std::max(count, 0)), source.data.size() - source.position);
  if (n == 0) return 0;  // an empty input has no bytes to point at
  std::memcpy(out, source.data.data() + source.position, n);
  source.position += n;
  return int(n);
}

// An open giflib decoder, closed with the object.
class TGifReader {
 public:
  explicit TGifReader(std::span<const uint8_t> data) : source_{data} {
    int error = 0;
    // DGifOpen reads the header and the global colour map at once. On failure gif_ stays null, and
    // every user checks it. source_ is a member, so the pointer handed to giflib lives as long as
    // the reader; copying is deleted for the same reason.
    gif_ = DGifOpen(&source_, ReadMemory, &error);
  }
  ~TGifReader() {
    int error = 0;
    if (gif_) DGifCloseFile(gif_, &error);
  }
  TGifReader(const TGifReader&) = delete;
  TGifReader& operator=(const TGifReader&) = delete;

  GifFileType* get() const { return gif_; }
  // Moves the reader's source to POSITION (between two records).
  void SetPosition(size_t position) { source_.position = std::min(position, source_.data.size()); }

  // Reads up to the first frame's descriptor; false when there is none.
  // TRANSPARENT gets the transparent colour index its control block names (-1 for none).
  bool FirstFrame(int& transparent) {
    // NO_TRANSPARENT_COLOR is giflib's -1.
    transparent = NO_TRANSPARENT_COLOR;
    if (!gif_) return false;
    for (;;) {
      GifRecordType type = UNDEFINED_RECORD_TYPE;
      if (DGifGetRecordType(gif_, &type) != GIF_OK) return false;
      if (type == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(gif_) == GIF_OK;
      if (type == TERMINATE_RECORD_TYPE) return false;
      // Records other than extensions and image descriptors are skipped.
      if (type != EXTENSION_RECORD_TYPE) continue;
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif_, &code, &block) != GIF_OK) return false;
      // block[0] is the sub-block length; a graphics control block needs at least 4 data bytes.
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock control{};
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
          transparent = control.TransparentColor;
      }
      // Every remaining sub-block must be consumed before the next record type can be read.
      while (block) {
        if (DGifGetExtensionNext(gif_, &block) != GIF_OK) return false;
      }
    }
  }

 private:
  TMemorySource source_;
  GifFileType* gif_ = nullptr;
};

// The reader's failure as the log names it.
std::string GifErrorText(int code) {
  switch (code) {
    case D_GIF_ERR_NOT_GIF_FILE:
    case D_GIF_ERR_WRONG_RECORD:
      return "Unknown/Unsupported GIF image type";
    case D_GIF_ERR_IMAGE_DEFECT:
      return "Code too large";
    case D_GIF_ERR_READ_FAILED:
    case D_GIF_ERR_EOF_TOO_SOON:
      return "GIFWarning: OutOfData!";
    default:
      return std::string("GIF error ") + std::to_string(code);
  }
}

// Reads the rows of the frame whose descriptor was just read into CANVAS.
bool DrawRows(GifFileType& gif, int transparent, TPixelImage& canvas) {
  const GifImageDesc desc = gif.Image;
  // The frame's local colour map takes precedence over the global one.
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif.SColorMap;
  if (!map || desc.Width <= 0 || desc.Height <= 0) return false;
  // With 256 entries any 8-bit index stays in range, and indices past the map read as opaque
  // black.
  std::vector<uint32_t> palette(256, kOpaqueBlack);
  for (int i = 0; i < std::min(map->ColorCount, 256); ++i)
    palette[size_t(i)] = PackColor(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue, 255);
  std::vector<GifPixelType> line(size_t(desc.Width));
  static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
  const int passes = desc.Interlace ? 4 : 1;
  int rowsRead = 0;
  for (int pass = 0; pass < passes; ++pass)
    for (int row = desc.Interlace ? kStart[pass] : 0; row < desc.Height; row += desc.Interlace ? kStep[pass] : 1) {
      // A read failure part way through keeps what was drawn: it counts as success once any row
      // was read.
      if (DGifGetLine(&gif, line.data(), desc.Width) != GIF_OK) return rowsRead > 0;
      ++rowsRead;
      const int y = desc.Top + row;
      // Rows outside the canvas are still read so that the decoder advances.
      if (y < 0 || y >= canvas.Height()) continue;
      uint8_t* out = canvas.ScanLine(y);
      for (int x = 0; x < desc.Width; ++x) {
        const int screenX = desc.Left + x;
        if (screenX < 0 || screenX >= canvas.Width() || line[size_t(x)] == transparent) continue;
        const uint32_t c = palette[line[size_t(x)]];
        uint8_t* p = out + size_t(screenX) * 4;
        // Only opaque pixels are written, so transparent ones keep what earlier frames left on the
        // canvas.
        p[0] = ColorB(c), p[1] = ColorG(c), p[2] = ColorR(c), p[3] = 255;
      }
    }
  return true;
}

bool FrameCoversScreen(const GifFileType& gif) {
  const GifImageDesc& d = gif.Image;
  return d.Left == 0 && d.Top == 0 && d.Width >= gif.SWidth && d.Height >= gif.SHeight;
}

}  // namespace

std::optional<TGifInfo> ReadGifInfo(std::span<const uint8_t> data) {
  TGifReader reader(data);
  int transparent = NO_TRANSPARENT_COLOR;
  if (!reader.FirstFrame(transparent)) return std::nullopt;
  const GifFileType& gif = *reader.get();
  // A frame with neither a local nor a global colour map gives no info.
  if (!gif.Image.ColorMap && !gif.SColorMap) return std::nullopt;
  TGifInfo info;
  info.width = gif.SWidth;
  info.height = gif.SHeight;
  // Both the logical screen and the first frame must be within the whole-decode limit.
  if (!WholeDecodeAllowed(info.width, info.height) || !WholeDecodeAllowed(gif.Image.Width, gif.Image.Height))
    return std::nullopt;
  // For example, a 100 × 100 screen whose first frame starts at x = 10 has uncovered pixels, so it
  // gets alpha even without a transparent index.
  info.alpha = transparent != NO_TRANSPARENT_COLOR || !FrameCoversScreen(gif);
  return info;
}

TRef<TPixelImage> DecodeGifFirstFrame(std::span<const uint8_t> data, const TGifInfo& info,
                                      const std::function<bool(double)>& progress) {
  TGifReader reader(data);
  int transparent = NO_TRANSPARENT_COLOR;
  if (!reader.FirstFrame(transparent)) return nullptr;
  GifFileType& gif = *reader.get();
  const ColorMapObject* map = gif.Image.ColorMap ? gif.Image.ColorMap : gif.SColorMap;
  // info must come from the same data; a size mismatch gives nothing.
  if (!map || gif.SWidth != info.width || gif.SHeight != info.height) return nullptr;
  std::vector<uint32_t> palette(256, kOpaqueBlack);  // indices past the map read as black
  for (int i = 0; i < std::min(map->ColorCount, 256); ++i)
    palette[size_t(i)] = PackColor(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue, 255);

  auto image = MakeRef<TPixelImage>(info.width, info.height,
                                    info.alpha ? TPixelFormat::kARGB32 : TPixelFormat::kRGB32);
  const GifImageDesc desc = gif.Image;
  std::vector<GifPixelType> line(size_t(std::max(desc.Width, 1)));
  // Interlaced frames store every 8th row from 0, every 8th from 4, every
  // 4th from 2, then every 2nd from 1.
  static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
  const int passes = desc.Interlace ? 4 : 1;
  int rowsRead = 0;
  for (int pass = 0; pass < passes; ++pass) {
    for (int row = desc.Interlace ? kStart[pass] : 0; row < desc.Height;
         row += desc.Interlace ? kStep[pass] : 1) {
      // A truncated frame still yields the rows read so far, and none when no row was read.
      if (DGifGetLine(&gif, line.data(), desc.Width) != GIF_OK) return rowsRead ? image : nullptr;
      ++rowsRead;
      const int y = desc.Top + row;
      if (y >= 0 && y < info.height) {
        uint8_t* out = image->ScanLine(y);
        for (int x = 0; x < desc.Width; ++x) {
          const int screenX = desc.Left + x;
          if (screenX < 0 || screenX >= info.width || line[size_t(x)] == transparent) continue;
          const uint32_t c = palette[line[size_t(x)]];
          uint8_t* p = out + size_t(screenX) * 4;
          p[0] = ColorB(c), p[1] = ColorG(c), p[2] = ColorR(c), p[3] = 255;
        }
      }
      // rowsRead counts rows in file order, so interlaced frames report steady progress too; with
      // 50 rows, the tenth row reports 0.2.
      if (progress && !progress(double(rowsRead) / desc.Height)) return nullptr;
    }
  }
  return image;
}

std::optional<TGifAnimation> ReadGifAnimation(std::span<const uint8_t> data, std::string* error) {
  auto fail = [error](std::string text) -> std::optional<TGifAnimation> {
    if (error) *error = std::move(text);
    return std::nullopt;
  };
  TMemorySource source{data};
  int code = 0;
  GifFileType* opened = DGifOpen(&source, ReadMemory, &code);
  if (!opened) return fail(GifErrorText(code));
  // The unique_ptr closes the decoder on every return path.
  std::unique_ptr<GifFileType, void (*)(GifFileType*)> gif(opened, [](GifFileType* g) {
    int ignored = 0;
    DGifCloseFile(g, &ignored);
  });
  TGifAnimation animation;
  animation.width = gif->SWidth;
  animation.height = gif->SHeight;
  if (!WholeDecodeAllowed(animation.width, animation.height)) return fail("GIF screen size refused");
  TGifFrameRecord pending;         // the control block read for the next frame
  // SIZE_MAX means no control block is waiting for a frame.
  size_t controlStart = SIZE_MAX;  // where that control block starts
  bool warned = false;
  // Frames past kMaxGifFrames are ignored.
  while (animation.frames.size() < kMaxGifFrames) {
    // The offset is taken before giflib reads the record-type byte, so it points at the record's
    // start.
    const size_t recordStart = source.position;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    // A read error ends the scan but keeps the frames already found; warned logs the problem once
    // at the end.
    if (DGifGetRecordType(gif.get(), &type) != GIF_OK) {
      warned = true;
      break;
    }
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE) {
      int extension = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &extension, &block) != GIF_OK) {
        warned = true;
        break;
      }
      bool netscape = false;
      if (extension == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock control{};
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
          // Negative delays become 0.
          pending.delay = std::max(control.DelayTime, 0);
          pending.disposal = control.DisposalMode;
          pending.transparent = control.TransparentColor;
          controlStart = recordStart;
        }
      } else if (extension == APPLICATION_EXT_FUNC_CODE && block && block[0] >= 11 &&
                 std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0) {
        netscape = true;
      }
      bool broken = false;
      while (block) {
        if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) {
          broken = true;
          break;
        }
        // Only the first sub-block after the identifier is inspected, and only when its id is 1.
        // It holds the loop count as a 16-bit little-endian value, so bytes 05 00 give 5.
        if (netscape && block && block[0] >= 3 && block[1] == 1) animation.loopCount = block[2] | (block[3] << 8);
        netscape = false;
      }
      if (broken) {
        warned = true;
        break;
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    // A frame's records start at its control block when one went before.
    pending.position = std::min(controlStart, recordStart);
    if (DGifGetImageDesc(gif.get()) != GIF_OK) {
      warned = true;
      break;
    }
    const GifImageDesc& desc = gif->Image;
    // An empty frame or one over the decode limit ends the scan.
    if (desc.Width <= 0 || desc.Height <= 0 || !WholeDecodeAllowed(desc.Width, desc.Height)) {
      warned = true;
      break;
    }
    pending.left = desc.Left;
    pending.top = desc.Top;
    pending.width = desc.Width;
    pending.height = desc.Height;
    // Skip the frame's pixel data: its code blocks follow each other.
    GifByteType* codeBlock = nullptr;
    int codeSize = 0;
    // Only the compressed blocks are stepped over here; no pixels are decoded during the scan.
    if (DGifGetCode(gif.get(), &codeSize, &codeBlock) != GIF_OK) {
      warned = true;
      break;
    }
    bool broken = false;
    while (codeBlock) {
      if (DGifGetCodeNext(gif.get(), &codeBlock) != GIF_OK) {
        broken = true;
        break;
      }
    }
    if (broken) {
      warned = true;
      break;
    }
    // pending is reset after each frame, so the next frame's fields start from their defaults
    // unless a new control block sets them.
    animation.frames.push_back(pending);
    pending = TGifFrameRecord{};
    controlStart = SIZE_MAX;
  }
  if (warned) LogText("GIFWarning: OutOfData!");
  // Without a single frame the file fails, even if its header was read.
  if (animation.frames.empty()) return fail("Unknown/Unsupported GIF image type");
  return animation;
}

bool DrawGifFrame(std::span<const uint8_t> data, const TGifFrameRecord& record, TPixelImage& canvas) {
  // Only 4-byte canvases can be drawn on; a position past the data fails at once.
  if (record.position >= data.size() || BytesPerPixel(canvas.Format()) != 4) return false;
  // Each call opens afresh so the header and global map are read before the reader jumps.
  TGifReader reader(data);
  GifFileType* gif = reader.get();
  if (!gif) return false;
  // The global colour map is read; the frame's records start at its position.
  reader.SetPosition(record.position);
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) != GIF_OK || type == TERMINATE_RECORD_TYPE) return false;
    if (type == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif) != GIF_OK) return false;
      // A descriptor that does not match the record means the offset did not lead to that frame,
      // and nothing is drawn.
      if (gif->Image.Left != record.left || gif->Image.Top != record.top ||
          gif->Image.Width != record.width || gif->Image.Height != record.height)
        return false;
      // The transparent index comes from the scan's record; extensions met on the way are skipped.
      return DrawRows(*gif, record.transparent, canvas);
    }
    if (type != EXTENSION_RECORD_TYPE) continue;
    int extension = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &extension, &block) != GIF_OK) return false;
    while (block)
      if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
  }
}

}  // namespace zol

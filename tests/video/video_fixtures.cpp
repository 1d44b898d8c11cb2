/*
 * Makes the test fixtures: counter clips encoded by running the ffmpeg program on a generated
 * source and cached per kind and length, readers that turn a frame's row of blocks back into its
 * number, and animated GIFs written into memory with giflib. CounterClip builds its source from
 * the counter filter and hands it to MakeClip, which writes into the scratch folder. WriteGif
 * writes the screen, an optional loop extension, then each frame's control block, descriptor and
 * lines, in that order.
 */
#include "video/video_fixtures.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "support/run_program.h"

namespace zol::test {
namespace {

// One folder shared by every clip for the whole run, so cached paths stay valid.
const TempDir& Scratch() {
  static const TempDir dir;  // kept for the whole run
  return dir;
}

// Luma of each block: 235 for a set bit, 16 for a clear one.
const char* kCounterFilter =
    "geq=lum='if(mod(floor(N/pow(2\\,floor(X/32)))\\,2)\\,235\\,16)':cb=128:cr=128";

}  // namespace

const std::vector<TClipKind>& ClipKinds() {
  static const std::vector<TClipKind> kinds = {
      {"H.264 in MP4", ".mp4", "-c:v libx264 -preset ultrafast -g 100 -bf 2 -pix_fmt yuv420p"},
      {"MPEG-2 in MPEG-PS", ".mpg", "-c:v mpeg2video -q:v 2 -g 15 -bf 2 -f mpeg"},
      {"MPEG-4 in AVI", ".avi", "-c:v mpeg4 -q:v 2 -g 50 -bf 1"},
      {"VP9 in WebM", ".webm", "-c:v libvpx-vp9 -deadline realtime -cpu-used 8 -b:v 0 -crf 20 -g 60"},
  };
  return kinds;
}

std::string MakeClip(const std::string& name, const std::string& filter, const std::string& options) {
  const std::string path = Scratch() / name;
  // The path is returned even when ffmpeg fails; the failure shows only as a test error.
  const RunResult r = RunCommand("ffmpeg -nostdin -v error -y -f lavfi -i " + ShellQuote(filter) + " " +
                                 options + " " + ShellQuote(path));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return path;
}

std::string CounterClip(const TClipKind& kind, int frames) {
  // Cache keyed by extension and frame count, e.g. ".mp4" and 600 give ".mp4600", so each clip is
  // encoded once per process.
  static std::map<std::string, std::string> made;
  const std::string key = kind.extension + std::to_string(frames);
  if (auto found = made.find(key); found != made.end()) return found->second;
  // The duration is frames / 25 seconds at 25 fps, so 600 frames last 24 s.
  const std::string source = "color=c=black:s=" + std::to_string(kClipWidth) + "x" + std::to_string(kClipHeight) +
                             ":r=25:d=" + std::to_string(frames / 25.0) + ",format=yuv420p," + kCounterFilter;
  const std::string path = MakeClip("counter_" + std::to_string(frames) + kind.extension, source, kind.encoder);
  made[key] = path;
  return path;
}

int ReadCounter(const uint8_t* luma, ptrdiff_t pitch) {
  int value = 0;
  // Samples the centre of block k on the middle row; frame 25 = 0b11001 lights blocks 0, 3 and 4.
  for (int bit = 0; bit < kCounterBits; ++bit)
    if (luma[pitch * (kClipHeight / 2) + bit * 32 + 16] > 128) value |= 1 << bit;
  return value;
}

int ReadCounter(const TPixelImage& picture, double left, double top, double scale) {
  int value = 0;
  for (int bit = 0; bit < kCounterBits; ++bit) {
    // Block centres are mapped by SCALE from (LEFT, TOP); at scale 2 from (0, 132), bit 1 is read
    // at (96, 180).
    const int x = int(left + (bit * 32 + 16) * scale), y = int(top + kClipHeight / 2 * scale);
    const uint32_t c = picture.GetPixel(x, y);
    // The three colour channels are averaged, so the result does not depend on channel order.
    const int grey = int(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3;
    if (grey > 128) value |= 1 << bit;
  }
  return value;
}

uint32_t GifPaletteColour(int index) {
  static const uint32_t colours[8] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                                      0xFFFFFF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
  // Indexes wrap at 8, so 9 gives red like 1.
  return colours[index & 7];
}

std::string WriteGif(int width, int height, const std::vector<TGifFrameSpec>& frames, int loopCount) {
  std::string bytes;
  auto write = [](GifFileType* gif, const GifByteType* data, int n) {
    // The byte sink appends to the string passed as user data and reports all N bytes written.
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), size_t(n));
    return n;
  };
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, write, &error);
  EXPECT_TRUE(gif);
  if (!gif) return {};
  EGifSetGifVersion(gif, true);
  GifColorType colours[8];
  for (int i = 0; i < 8; ++i) {
    const uint32_t c = GifPaletteColour(i);
    colours[i] = {GifByteType(c >> 16), GifByteType(c >> 8), GifByteType(c)};
  }
  ColorMapObject* map = GifMakeMapObject(8, colours);
  EGifPutScreenDesc(gif, width, height, 3, 4, map);
  if (loopCount >= 0) {
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
    // The loop count goes in as two little-endian bytes after the sub-block id 1.
    const GifByteType loop[3] = {1, GifByteType(loopCount & 0xFF), GifByteType(loopCount >> 8)};
    EGifPutExtensionBlock(gif, 3, loop);
    EGifPutExtensionTrailer(gif);
  }
  for (const TGifFrameSpec& f : frames) {
    GraphicsControlBlock control{};
    control.DisposalMode = f.disposal;
    control.DelayTime = f.delay;
    control.TransparentColor = f.transparent;
    GifByteType block[4];
    EGifGCBToExtension(&control, block);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block);
    EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, false, nullptr);
    std::vector<GifPixelType> line(size_t(f.width));
    for (int y = 0; y < f.height; ++y) {
      for (int x = 0; x < f.width; ++x) {
        // The hole is the middle half of the frame; a width of 8 leaves x = 2 .. 5 transparent.
        const bool hole = f.transparent >= 0 && x >= f.width / 4 && x < f.width * 3 / 4 && y >= f.height / 4 &&
                          y < f.height * 3 / 4;
        line[size_t(x)] = hole ? GifPixelType(f.transparent) : f.index;
      }
      EGifPutLine(gif, line.data(), f.width);
    }
  }
  GifFreeMapObject(map);
  EGifCloseFile(gif, &error);
  return bytes;
}

}  // namespace zol::test

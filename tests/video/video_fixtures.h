// Fixtures of the video tests, made by the tests themselves: clips encoded
// by the ffmpeg program whose frames carry their own number as a row of
// black and white blocks (bit k of the number in block k), and animated
// GIFs written with giflib.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/pixel_image.h"
#include "support/temp_dir.h"

namespace zol::test {

// Blocks of the frame counter: bit k is the 32 x 48 block at x = 32 k.
constexpr int kCounterBits = 10;
constexpr int kClipWidth = 320, kClipHeight = 48;

struct TClipKind {
  std::string name;       // for messages
  std::string extension;  // ".mp4", ...
  std::string encoder;    // ffmpeg options after the input
};

// The four clip kinds the tests decode.
const std::vector<TClipKind>& ClipKinds();

// A FRAMES-frame clip at 25 fps of KIND with the counter burned in, made
// once per process and kept in a scratch folder; its path.
std::string CounterClip(const TClipKind& kind, int frames);
// A counter clip with EXTRA ffmpeg options (another size, interlacing ...)
// written to NAME in the scratch folder.
std::string MakeClip(const std::string& name, const std::string& filter, const std::string& options);

// The number the blocks of a luma plane (8-bit rows) show.
int ReadCounter(const uint8_t* luma, ptrdiff_t pitch);
// The same from a 32-bit picture at (LEFT, TOP), scaled by SCALE.
int ReadCounter(const TPixelImage& picture, double left, double top, double scale);

// One frame of a GIF written by WriteGif.
struct TGifFrameSpec {
  int left, top, width, height;
  int delay;      // hundredths
  int disposal;   // 0 .. 3
  int transparent;  // palette index, -1 none
  uint8_t index;    // the palette index the frame is filled with (except a
                    // transparent hole in its middle when TRANSPARENT is set)
};
// Palette of WriteGif: 0 black, 1 red, 2 green, 3 blue, 4 white, 5 yellow, ...
uint32_t GifPaletteColour(int index);
// A W x H GIF with a background of index 4 (white) left bare, FRAMES and a
// NETSCAPE loop count (LOOPCOUNT < 0: no loop extension); its bytes.
std::string WriteGif(int width, int height, const std::vector<TGifFrameSpec>& frames, int loopCount);

}  // namespace zol::test

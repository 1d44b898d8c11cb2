// TFrameSource: where a video object's frames come from (a clip the media
// wrapper reads, an animated GIF): the clip's size, rate, length and frame
// count, and the frame of an index written into a video image. Made by the
// frame source factory; used by one extractor's worker at a time.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/ref.h"
#include "render/pixel_image.h"
#include "video/video_image.h"

namespace zol {

// The aspect code: none, 4:3, 16:9.
enum class TVideoAspect : uint8_t { None = 0, Ratio4x3 = 1, Ratio16x9 = 2 };

class TFrameSource : public TRefObject {
 public:
  // Writes frame INDEX into IMAGE; false when it cannot be had (the image
  // keeps what it held).
  virtual bool GetFrame(int32_t index, TVideoImage& image) = 0;
  // Frame INDEX as 32-bit pixels into BITMAP (of the source's size).
  virtual bool GetFrame24(int32_t index, TPixelImage& bitmap) = 0;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  TVideoAspect Aspect() const { return aspect_; }
  bool Interlaced() const { return interlaced_; }
  bool TopFieldFirst() const { return topFieldFirst_; }
  double FramesPerSecond() const { return fps_; }
  // The frame arrives as RGBA instead of planes.
  bool RGBAOutput() const { return rgbaOutput_; }
  double TotalLength() const { return totalLength_; }  // ms
  int32_t FrameCount() const { return frameCount_; }
  const std::string& CodecName() const { return codecName_; }

 protected:
  int32_t width_ = 0;
  int32_t height_ = 0;
  TVideoAspect aspect_ = TVideoAspect::None;
  bool interlaced_ = false;
  bool topFieldFirst_ = false;
  double fps_ = 25;
  bool rgbaOutput_ = false;
  double totalLength_ = 0;
  int32_t frameCount_ = 0;
  std::string codecName_ = "OTHER";
};

}  // namespace zol

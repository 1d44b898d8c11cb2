// Shows for the golden-frame tests: a project text and pictures drawn in
// memory, written to a scratch folder, opened as the player opens a project
// file and drawn headless through the -render path.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "render/pixel_image.h"
#include "shell/show_frame_renderer.h"
#include "support/temp_dir.h"

namespace zol::test {

class TGoldenShow {
 public:
  TGoldenShow();

  // Writes PICTURE as NAME (a PNG) beside the project.
  void AddPicture(const std::string& name, const TPixelImage& picture);
  // The project text: a [Main] section with DESIGN size and MAINITEMS, a
  // [Times] section of SLIDEMS-long slides, then SLIDES (each "[SlideN]"
  // section written by the caller).
  void SetProject(TSize design, std::string_view mainItems, int slideCount, int slideMs,
                  std::string_view slides);
  // Opens the project drawn at SIZE (none: the design size); a failure is
  // a test failure.
  TShowFrameRenderer& Open(std::optional<TSize> size = std::nullopt);
  // The frame at show time MS.
  TRef<TPixelImage> FrameAt(double ms);

  const TempDir& Folder() const { return folder_; }

 private:
  TempDir folder_;
  std::string projectPath_;
  std::unique_ptr<TShowFrameRenderer> renderer_;
};

// A slide section "[SlideN]" with background ITEMS and the objects ROOTBODY.
std::string GoldenSlide(int n, std::string_view items, std::string_view rootBody = "");

// A W x H picture in four quadrants of the colours TOPLEFT, TOPRIGHT,
// BOTTOMLEFT and BOTTOMRIGHT (ARGB), so turns and mirrors show.
TRef<TPixelImage> QuadrantPicture(int width, int height, uint32_t topLeft, uint32_t topRight,
                                  uint32_t bottomLeft, uint32_t bottomRight);
// A W x H picture of FILL with a BORDER-pixel frame of EDGE around it.
TRef<TPixelImage> FramedPicture(int width, int height, uint32_t fill, uint32_t edge, int border);

// Channels of A and B (ARGB, alpha ignored) within TOLERANCE of each other.
::testing::AssertionResult ColourNear(uint32_t a, uint32_t b, int tolerance = 6);
// FRAME's pixel (X, Y) is near COLOUR.
::testing::AssertionResult PixelIs(const TPixelImage& frame, int x, int y, uint32_t colour,
                                   int tolerance = 6);

}  // namespace zol::test

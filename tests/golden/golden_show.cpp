/*
 * Builds a small project in a scratch folder and draws its frames headless. The constructor
 * installs the image loaders, placeholder picture and picture kinds before any show is read.
 * AddPicture and SetProject write files into the folder; Open reads the project written last,
 * builds a TZolSource with seed 0 and opens a TShowFrameRenderer, while FrameAt opens on first
 * use. SetProject must therefore come before the first FrameAt or Open. The free functions build
 * slide text and test pictures and compare colours for assertions.
 */
#include "golden/golden_show.h"

#include <cstdio>

#include "image/image_loaders.h"
#include "image/placeholder_picture.h"
#include "image/png_writer.h"
#include "model/kinds/picture_kinds.h"
#include "model/show/zol_source.h"
#include "package/show_locator.h"

namespace zol::test {

TGoldenShow::TGoldenShow() {
  InstallImageLoaders();
  InstallPlaceholderPicture();
  InstallPictureKinds();
}

void TGoldenShow::AddPicture(const std::string& name, const TPixelImage& picture) {
  std::optional<std::string> bytes = EncodePng(picture);
  // ASSERT_TRUE returns from this void method on an encoding failure, so nothing is written.
  ASSERT_TRUE(bytes) << name;
  folder_.Write(name, *bytes);
}

void TGoldenShow::SetProject(TSize design, std::string_view mainItems, int slideCount, int slideMs,
                             std::string_view slides) {
  std::string text = "[Main]\nopt_scr_width=" + std::to_string(design.width) +
                     "\nopt_scr_height=" + std::to_string(design.height) + "\n" + std::string(mainItems) +
                     "[Times]\nopt_slidescount=" + std::to_string(slideCount) + "\n";
  // Times accumulate: three slides of 2000 ms give opt_synchpos1=2000, opt_synchpos2=4000 and
  // opt_synchpos3=6000.
  for (int i = 1; i <= slideCount; ++i)
    text += "opt_synchpos" + std::to_string(i) + "=" + std::to_string(i * slideMs) + "\n";
  text += slides;
  // projectPath_ is read only by Open.
  projectPath_ = folder_.Write("show.zol", text);
}

TShowFrameRenderer& TGoldenShow::Open(std::optional<TSize> size) {
  TRef<TZolShowLocator> locator = OpenProjectShow(projectPath_);
  EXPECT_TRUE(locator) << projectPath_;
  // Open returns a reference, so with no show to return it aborts after recording the failure.
  if (!locator) std::abort();
  auto source = MakeRef<TZolSource>(locator->AccessorRef(), locator->ProjectRef(),
                                    TZolSourceSetup{.programPath = {}, .randomSeed = 0});
  const TSize drawn = size.value_or(TSize{source->Main().DesignWidth(), source->Main().DesignHeight()});
  std::string message;
  renderer_ = TShowFrameRenderer::Open(source, drawn, false, message);
  EXPECT_TRUE(renderer_) << message;
  if (!renderer_) std::abort();
  return *renderer_;
}

TRef<TPixelImage> TGoldenShow::FrameAt(double ms) {
  // The first FrameAt opens at the design size; later calls reuse that renderer.
  if (!renderer_) Open();
  TRef<TPixelImage> frame = renderer_->RenderAt(ms);
  EXPECT_TRUE(frame) << "no frame at " << ms;
  return frame;
}

std::string GoldenSlide(int n, std::string_view items, std::string_view rootBody) {
  // ITEMS come before the root container, and ROOTBODY sits inside it ahead of its closing "end".
  return "[Slide" + std::to_string(n) + "]\n" + std::string(items) + "object Container:Root\n" +
         std::string(rootBody) + "end\n";
}

TRef<TPixelImage> QuadrantPicture(int width, int height, uint32_t topLeft, uint32_t topRight,
                                  uint32_t bottomLeft, uint32_t bottomRight) {
  auto picture = MakeRef<TPixelImage>(width, height, TPixelFormat::kARGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // For an odd width the middle column falls on the left: with width 5, x = 2 gives 4 >= 5,
      // false, while x = 3 is on the right.
      const bool right = 2 * x >= width, bottom = 2 * y >= height;
      picture->SetPixel(x, y, bottom ? (right ? bottomRight : bottomLeft) : (right ? topRight : topLeft));
    }
  return picture;
}

TRef<TPixelImage> FramedPicture(int width, int height, uint32_t fill, uint32_t edge, int border) {
  auto picture = MakeRef<TPixelImage>(width, height, TPixelFormat::kARGB32);
  picture->Fill(edge);
  picture->FillRect({border, border, width - border, height - border}, fill);
  return picture;
}

::testing::AssertionResult ColourNear(uint32_t a, uint32_t b, int tolerance) {
  // Only the three colour channels are compared, and the first one beyond TOLERANCE ends the
  // check.
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) {
      char text[96];
      std::snprintf(text, sizeof text, "%06X is not %06X (tolerance %d)", a & 0xFFFFFFu, b & 0xFFFFFFu,
                    tolerance);
      return ::testing::AssertionFailure() << text;
    }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult PixelIs(const TPixelImage& frame, int x, int y, uint32_t colour, int tolerance) {
  // The bounds check comes before GetPixel, so a probe outside the frame fails with a message.
  if (x < 0 || y < 0 || x >= frame.Width() || y >= frame.Height())
    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is outside the frame";
  ::testing::AssertionResult near = ColourNear(frame.GetPixel(x, y), colour, tolerance);
  // Prefixes the coordinates to ColourNear's message so a failing probe names its pixel.
  if (!near) return ::testing::AssertionFailure() << "at (" << x << ", " << y << "): " << near.message();
  return near;
}

}  // namespace zol::test

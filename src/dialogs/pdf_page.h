// A one-page PDF document holding one picture: the form a print job takes
// on its way to the printer. The page is PAGEWIDTH x PAGEHEIGHT points; the
// picture fills the rectangle at (LEFT, TOP) from the page's top-left
// corner, WIDTH x HEIGHT points. Pure function.
#pragma once

#include <string>

#include "render/pixel_image.h"

namespace zol {

struct TPdfPicturePage {
  double pageWidth = 0, pageHeight = 0;
  double left = 0, top = 0, width = 0, height = 0;
  std::string title;
};

std::string OnePagePdf(const TPixelImage& picture, const TPdfPicturePage& page);

}  // namespace zol

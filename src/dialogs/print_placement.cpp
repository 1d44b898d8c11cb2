/*
 * Scales a picture to fill the page's height or width, whichever binds first, and centres it; any
 * non-positive size gives an all-zero placement.
 */
#include "dialogs/print_placement.h"

namespace zol {

TPrintPlacement FitOnPage(int64_t w, int64_t h, int64_t pageW, int64_t pageH) {
  TPrintPlacement p;
  if (w <= 0 || h <= 0 || pageW <= 0 || pageH <= 0) return p;
  // Example: 400x300 on 1000x1000 gives width 1333, too wide, so the result is 1000x750 with top
  // 125.
  p.width = w * pageH / h;
  if (p.width < pageW) {
    p.height = pageH;
  } else {
    p.width = pageW;
    p.height = h * pageW / w;
  }
  p.left = (pageW - p.width) / 2;
  p.top = (pageH - p.height) / 2;
  return p;
}

}  // namespace zol

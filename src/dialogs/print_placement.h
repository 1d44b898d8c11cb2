// Where a picture goes on a page: as large as the printable area allows,
// keeping its aspect, centred. Integer device pixels, the way a printer
// counts them. Pure function.
#pragma once

#include <cstdint>

namespace zol {

struct TPrintPlacement {
  int64_t left = 0, top = 0, width = 0, height = 0;
  bool operator==(const TPrintPlacement&) const = default;
};

// A picture of W x H pixels on a printable area of PAGEW x PAGEH.
TPrintPlacement FitOnPage(int64_t w, int64_t h, int64_t pageW, int64_t pageH);

}  // namespace zol

// TDialogDpi: the screen's dots per inch, read once when a dialog starts, and
// the conversion of the kit's design values (pixels at 96 dpi) to screen
// pixels. Plain value; any thread.
#pragma once

#include <cstdint>

namespace zol {

struct TDialogDpi {
  int32_t horizontal = 96;
  int32_t vertical = 96;

  // round(V x vertical / 96), halves to even.
  int32_t Scale(int32_t v) const;
  // The template's font size in points: 9 at 120 dpi across, else 8 scaled.
  int32_t FontSize() const { return horizontal == 120 ? 9 : Scale(8); }

  // The primary screen's (96 when there is no display).
  static TDialogDpi Screen();
};

}  // namespace zol

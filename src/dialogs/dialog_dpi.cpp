#include "dialogs/dialog_dpi.h"

#include "platform/dialog_window.h"

namespace zol {

int32_t TDialogDpi::Scale(int32_t v) const {
  // Exact integer rounding: no floating point drift at the halves.
  const int64_t n = int64_t(v) * vertical;
  int64_t q = n / 96, r = n % 96;
  if (r < 0) r += 96, --q;
  if (2 * r > 96 || (2 * r == 96 && (q & 1))) ++q;
  return int32_t(q);
}

TDialogDpi TDialogDpi::Screen() {
  TDialogDpi dpi;
  platform::ScreenDpi(dpi.horizontal, dpi.vertical);
  return dpi;
}

}  // namespace zol

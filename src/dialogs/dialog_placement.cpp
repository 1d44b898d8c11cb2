/*
 * Computes a dialog's new outer rectangle, centred on the work area or on the owner and then
 * clamped so that it stays within the work area's size.
 */
#include "dialogs/dialog_placement.h"

#include <algorithm>

namespace zol {
namespace {

// E.g. room 1920, size 600 and value 1500 give 1320; a window wider than the room gives 0.
int32_t Limit(int32_t value, int32_t room, int32_t size) {
  // At most room - size, at least 0 (the left or top edge wins on a small desktop).
  return std::max(std::min(value, room - size), 0);
}

}  // namespace

std::optional<TDialogScreenRect> PlaceDialog(int placement, const TDialogScreenRect& window,
                                             const TDialogScreenRect& workArea,
                                             const std::optional<TDialogScreenRect>& owner) {
  const int32_t w = window.Width(), h = window.Height();
  int32_t left = 0, top = 0;
  if (placement == 0) {
    left = workArea.left + (workArea.Width() - w) / 2;
    top = workArea.top + (workArea.Height() - h) / 2;
  } else if (placement == 1) {
    // With no owner, or an owner without area, the window stays where it is.
    if (!owner || owner->Width() <= 0 || owner->Height() <= 0) return std::nullopt;
    left = owner->left + (owner->Width() - w) / 2;
    top = owner->top + (owner->Height() - h) / 2;
  } else {
    // Mode 2, and any other unknown mode, leaves the window where it is.
    return std::nullopt;
  }
  left = Limit(left, workArea.Width(), w);
  top = Limit(top, workArea.Height(), h);
  return TDialogScreenRect{left, top, left + w, top + h};
}

}  // namespace zol

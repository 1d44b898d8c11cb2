// Where a dialog window goes on the desktop, by its placement mode: 0
// centred in the work area, 1 centred over the owner's client area, 2 left
// where the system put it; in both centred modes kept inside the work area.
// Pure function; any thread.
#pragma once

#include <optional>

#include "dialogs/dialog_host.h"

namespace zol {

// The outer top-left corner for a window now at WINDOW (outer rectangle);
// none when it stays where it is.
std::optional<TDialogScreenRect> PlaceDialog(int placement, const TDialogScreenRect& window,
                                             const TDialogScreenRect& workArea,
                                             const std::optional<TDialogScreenRect>& owner);

}  // namespace zol

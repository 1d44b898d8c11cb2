// Reading a "Size" item (a comma list "width, height") of a show object.
// Pure function; any thread.
#pragma once

#include "render/geometry.h"

namespace zol {

class TIniItem;

// The size ITEM gives; a missing item or component reads as FALLBACK's.
// Components that are no number, negative or not finite read as 0.
TSizeF ReadSizeItem(const TIniItem* item, TSizeF fallback = {});

}  // namespace zol

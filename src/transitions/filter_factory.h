// The factory table of the transition families: which drawing filter each
// effect type and fixed variant gets, with which arguments, and its
// registration into the catalog's filter registry. Any thread.
#pragma once

#include "foundation/ref.h"
#include "model/catalog/draw_filter.h"
#include "model/catalog/filter_registry.h"

namespace zol {

// The filter of REQUEST's effect (types 1 - 11): none when its fixed variant
// enables no direction (or, for the dissolve and mosaic, is unchecked).
// Custom transitions (type 12) are drawn by the factory the custom
// transitions install; here they become a cross-fade.
TRef<TDrawFilter> MakeFamilyFilter(const TFilterRequest& request);

// Installs MakeFamilyFilter for the types 1 - 11 in the process registry.
void RegisterFamilyFilters();

}  // namespace zol

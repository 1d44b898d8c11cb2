/*
 * Reads a "width, height" list into a size. A component that is absent keeps the fallback's value.
 * A present one that is not a finite number above 0 and below 1e9 becomes 0.
 */
#include "model/objects/size_item.h"

#include <cmath>
#include <string>
#include <vector>

#include "foundation/ini_value.h"

namespace zol {

TSizeF ReadSizeItem(const TIniItem* item, TSizeF fallback) {
  if (!item) return fallback;
  const std::vector<std::string> parts = AsList(item);
  auto part = [&parts](size_t i, float missing) -> float {
    if (i >= parts.size()) return missing;
    const double value = TextToReal(parts[i]).value_or(0);
    return std::isfinite(value) && value > 0 && value < 1e9 ? float(value) : 0.0f;
  };
  return {part(0, fallback.width), part(1, fallback.height)};
}

}  // namespace zol

#include "video/grey_table.h"

#include <cstddef>

namespace zol {

const std::array<uint16_t, 256>& GreyTable() {
  static const std::array<uint16_t, 256> table = [] {
    std::array<uint16_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
      const int e = int(i * 219 / 255.0 + 16);
      // Green's 6 bits in the middle; red and blue's 5 bits at both ends.
      t[size_t(i)] = uint16_t(e * 64 / 256 * 32 + e * 32 / 256 * 2049);
    }
    return t;
  }();
  return table;
}

}  // namespace zol

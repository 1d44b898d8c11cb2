// The program's vertical-sync setting for outputs in a window: the default
// presentation interval (one vertical blank), presents as soon as they are
// asked for, or exactly one vertical blank per present. Headless outputs
// have no display to wait for and ignore it.
#pragma once

#include <cstdint>

namespace zol {

enum class TVerticalSync : uint8_t { Default = 0, Immediate = 1, One = 2 };

}  // namespace zol

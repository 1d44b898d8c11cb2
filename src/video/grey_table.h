// The grey table of the greyscale path: a full-range grey level as a 5-6-5
// grey of video range (16 .. 235). Constant; any thread.
#pragma once

#include <array>
#include <cstdint>

namespace zol {

const std::array<uint16_t, 256>& GreyTable();

}  // namespace zol

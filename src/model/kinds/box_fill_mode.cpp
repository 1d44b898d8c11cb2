/*
 * Maps each fill mode to its project-text name and drawer fill through one constant table indexed
 * by the mode's numeric value, so the table rows must stay in the enum's order.
 */
#include "model/kinds/box_fill_mode.h"

#include <array>

#include "foundation/case_fold.h"

namespace zol {
namespace {

struct TFillModeDesk {
  std::string_view name;
  TBoxFill fill;
};

constexpr std::array<TFillModeDesk, 5> kModes = {{
    {"Solid", TBoxFill::Solid},
    {"HGradient", TBoxFill::LeftToRight},
    {"VGradient", TBoxFill::TopToBottom},
    {"TLBRGradient", TBoxFill::DiagonalFromTopLeft},
    {"TRBLGradient", TBoxFill::DiagonalFromTopRight},
}};

}  // namespace

std::string_view BoxFillModeName(TBoxFillMode mode) {
  // A mode outside the table, such as 7 from a damaged file, gives the first row's name, "Solid".
  return size_t(mode) < kModes.size() ? kModes[size_t(mode)].name : kModes[0].name;
}

// Returns the first row whose name matches, so the row index is the mode value.
TBoxFillMode BoxFillModeFromName(std::string_view name) {
  for (size_t i = 0; i < kModes.size(); ++i)
    if (EqualNoCase(name, kModes[i].name)) return TBoxFillMode(i);
  return TBoxFillMode::Solid;
}

TBoxFill BoxFillOf(TBoxFillMode mode) {
  return size_t(mode) < kModes.size() ? kModes[size_t(mode)].fill : TBoxFill::Solid;
}

}  // namespace zol

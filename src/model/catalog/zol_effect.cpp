/*
 * Names effect types and works out, from an effect's flag vector, where its direction flags lie,
 * how many variants the enabled flags allow, and how one variant is fixed by clearing the other
 * flags. Families with actions (HourHand, Shapes, Curling) keep two action flags at positions 0
 * and 1, so their directions start at 2. All counting stays within the flags actually present.
 */
#include "model/catalog/zol_effect.h"

#include <algorithm>
#include <array>

namespace zol {

std::string_view EffectTypeName(TEffectType type) {
  static constexpr std::array<std::string_view, 13> kNames = {
      "none", "dissolve", "hourhand", "shapes", "gates", "page",  "mosaic",
      "push", "slide",    "curling",  "flip",   "swap",  "custom"};
  const int32_t index = int32_t(type);
  // Index 0 and any value outside the table both fall back to "none".
  return index > 0 && index < int32_t(kNames.size()) ? kNames[size_t(index)] : kNames[0];
}

bool TZolEffect::HasActions() const {
  return type == TEffectType::HourHand || type == TEffectType::Shapes || type == TEffectType::Curling;
}

size_t TZolEffect::DirectionFirst() const {
  return HasActions() ? 2 : 0;
}

size_t TZolEffect::DirectionCount() const {
  size_t count = 0;
  switch (type) {
    case TEffectType::HourHand:
      count = 9;
      break;
    case TEffectType::Shapes:
      count = 3;
      break;
    case TEffectType::Curling:
      count = 8;
      break;
    case TEffectType::Flip:
      count = 4;
      break;
    default:
      // A family without a fixed direction count uses every flag as its choosing group.
      count = flags.size();
      break;
  }
  const size_t first = DirectionFirst();
  // The count is capped by the flags present after FIRST. HourHand with 6 flags gives min(9, 6 -
  // 2) = 4. With 2 or fewer flags the count is 0.
  return flags.size() > first ? std::min(count, flags.size() - first) : 0;
}

namespace {

int32_t CountSet(const std::vector<uint8_t>& flags, size_t first, size_t count) {
  int32_t set = 0;
  for (size_t k = first; k < first + count && k < flags.size(); ++k) set += flags[k] != 0;
  return set;
}

// Clears every flag of [FIRST, FIRST + COUNT) but the N-th set one.
void KeepNthSet(std::vector<uint8_t>& flags, size_t first, size_t count, int32_t n) {
  for (size_t k = first; k < first + count && k < flags.size(); ++k) {
    if (!flags[k]) continue;
    // N counts down over set flags only. The set flag reached when N is 0 is kept; N then turns
    // negative, so every later one is cleared. When N is at least the number set, all are cleared.
    flags[k] = n == 0 ? 1 : 0;
    --n;
  }
}

}  // namespace

int32_t TZolEffect::CountVariants() const {
  const int32_t directions = CountSet(flags, DirectionFirst(), DirectionCount());
  // Shapes with both actions and 2 of its 3 directions on gives 2 × 2 = 4 variants.
  return HasActions() ? CountSet(flags, 0, 2) * directions : directions;
}

void TZolEffect::KeepVariant(int32_t v) {
  if (v < 0) return;
  const size_t first = DirectionFirst(), count = DirectionCount();
  if (HasActions()) {
    // Variants run action by action, and within one action direction by
    // direction.
    const int32_t directions = CountSet(flags, first, count);
    // With no direction set, the flags are left untouched.
    if (directions == 0) return;
    // With 2 directions set and v = 3, this keeps action 3 / 2 = 1 (the second enabled action) and
    // direction 3 % 2 = 1.
    KeepNthSet(flags, 0, 2, v / directions);
    KeepNthSet(flags, first, count, v % directions);
  } else {
    KeepNthSet(flags, first, count, v);
  }
}

int TZolEffect::FirstDirection() const {
  const size_t first = DirectionFirst(), count = DirectionCount();
  for (size_t k = 0; k < count; ++k)
    if (flags[first + k]) return int(k);
  return -1;
}

}  // namespace zol

/*
 * Builds the pool of transitions for slides that ask for the project default, and picks from it.
 * Build turns each checked manager entry into one or more TZolEffect values and resets the order
 * and running position. Pick takes the next slot of the shuffled order, or indexes that order by
 * slide number, and FixVariant narrows the copy to one variant. position_, parity_ and random_
 * persist between calls, so the random answers depend on the order of calls.
 */
#include "model/catalog/effect_pool.h"

#include <numeric>
#include <utility>

#include "foundation/assertion.h"
#include "foundation/case_fold.h"
#include "foundation/log.h"
#include "model/catalog/custom_effect.h"
#include "model/catalog/effect_families.h"
#include "model/catalog/effect_manager.h"

namespace zol {

void TEffectPool::Build(TZOLEffectManager& manager) {
  effects_.clear();
  for (int i = 0; i < manager.PaletteSize(); ++i) {
    const TEffectProp& entry = *manager.Entry(i);
    if (entry.IsChecked() == 0) continue;
    if (EqualNoCase(entry.EffectKind(), "custom")) {
      // Asking for one more than the cap shows, by the size returned, whether any combinations
      // were cut.
      const auto combinations = entry.Options().EnabledCombinations(kMaxCombinationsPerEntry + 1);
      for (size_t c = 0; c < combinations.size() && c < kMaxCombinationsPerEntry; ++c)
        effects_.push_back(MakeCustomEffect(manager.ProjectText(), entry.EffectName(), combinations[c]));
      if (combinations.size() > kMaxCombinationsPerEntry)
        LogText("Transition " + entry.EffectName() + ": too many option combinations, some left out");
      continue;
    }
    // "default", "defowntime" and "quick" stand for choices, not effects.
    const int stdIndex = entry.StdIndex();
    if (stdIndex == 0 || stdIndex == 1 || stdIndex == 3) continue;
    const TEffectType family = FamilyByStdIndex(stdIndex);
    std::optional<TZolEffect> effect = family != TEffectType::None
                                           ? ReadFamilyEffect(family, entry)
                                           : ReadCustomEffect(manager.ProjectText(), entry);
    if (effect) effects_.push_back(std::move(*effect));
  }
  // order_ holds indices into effects_, starting as 0, 1, 2 and so on before the shuffle.
  order_.resize(effects_.size());
  std::iota(order_.begin(), order_.end(), 0);
  position_ = 0;
  Shuffle();
}

void TEffectPool::Shuffle() {
  // Fisher-Yates over the part not yet placed, so that every order is as
  // likely as any other.
  const int count = int(order_.size());
  for (int i = 0; i + 1 < count; ++i) {
    const int j = i + random_.Next(count - i);
    if (j != i) std::swap(order_[size_t(i)], order_[size_t(j)]);
  }
}

std::optional<TZolEffect> TEffectPool::Pick(int n, TChoiceMode mode) {
  const int count = Count();
  if (count == 0) return std::nullopt;
  int position;
  if (mode.fixedOrder) {
    // The double modulo keeps negative N in range: n = -1 with count 3 gives position 2.
    position = ((n % count) + count) % count;
  } else {
    position = position_;
    position_ = (position_ + 1) % count;
    // Each pass through the order is reshuffled when its first slot is read, before order_ is
    // indexed, so successive passes differ.
    if (position == 0) Shuffle();
  }
  // The pool keeps its own effect; the caller receives a copy narrowed to one variant.
  TZolEffect effect = effects_[size_t(order_[size_t(position)])];
  ZOL_CHECK(effect.variantCount > 0, "Pool effect without variants");
  FixVariant(effect, n, mode);
  return effect;
}

void TEffectPool::FixVariant(TZolEffect& effect, int n, TChoiceMode mode) {
  const int32_t variants = effect.CountVariants();
  if (variants <= 0) return;
  int32_t v;
  if (mode.fixedOrder) {
    v = int32_t(uint32_t(n ^ mode.fixedSeed) % uint32_t(variants));
    // Neighbouring slides get variants of opposite parity, which for the
    // directional families means opposite directions.
    const int32_t wantedParity = (n & 1) ^ int32_t(parity_);
    // Example: 4 variants, n 3 and seed 0 give v = 3; the wanted parity is 1 ^ 0 = 1, so 3 stays.
    if ((v & 1) != wantedParity) v = (v + 1) % variants;
  } else {
    v = random_.Next(variants);
    // With parity_ false an even v moves to the next, odd variant; with parity_ true an odd v
    // moves on. Example: with 4 variants and parity_ false, a draw of 2 becomes 3.
    if (((v & 1) == 0) != parity_) v = (v + 1) % variants;
    parity_ = !parity_;
  }
  effect.KeepVariant(v);
}

int32_t TEffectPool::MosaicSeed(int n, TChoiceMode mode) {
  // In fixed order the seed depends only on N and the fixed seed, so repeated renders get the same
  // pattern.
  if (mode.fixedOrder) return n ^ mode.fixedSeed;
  const int32_t high = random_.Next(4096);
  return high * 4096 + random_.Next(4096);
}

}  // namespace zol

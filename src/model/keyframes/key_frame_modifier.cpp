/*
 * Parses modifier destination names, keeps the process-wide modifier factory behind one mutex, and
 * stores each key frame's modifier chains by destination index. SetModifierFactory and
 * ModifierFactory both take the lock, and ModifierFactory returns a copy, so the caller runs the
 * factory after the lock is released. TModifierSlots widens its index range as modifiers are
 * added, and Clear empties the chains but keeps how many there are.
 */
#include "model/keyframes/key_frame_modifier.h"

#include <mutex>

#include "model/keyframes/animated_fields.h"

namespace zol {
namespace {

std::mutex& FactoryLock() {
  static std::mutex lock;
  return lock;
}

TModifierFactory& Factory() {
  static TModifierFactory factory;
  return factory;
}

}  // namespace

std::optional<TModifierDestination> ParseModifierDestination(std::string_view dst) {
  const size_t dot = dst.rfind('.');
  // With no dot the whole name is looked up as a group. For "Pos.X" the dot is at 3, so the group
  // is "Pos".
  const std::string_view groupName = dot == std::string_view::npos ? dst : dst.substr(0, dot);
  const std::optional<int> group = FindFieldGroup(groupName);
  if (!group) return std::nullopt;
  if (dot != std::string_view::npos) {
    const std::string_view rest = dst.substr(dot + 1);
    if (rest == "T" || rest == "t") return TModifierDestination{true, *group};
  }
  // A rest that is not "T" or "t" is looked up by the full dotted name, so "Pos.X" fails unless
  // that field belongs to group Pos.
  const std::optional<int> field = FindFieldByDottedName(dst);
  if (!field || AnimatedField(*field).group != *group) return std::nullopt;
  return TModifierDestination{false, *field};
}

TModifierFactory SetModifierFactory(TModifierFactory factory) {
  std::lock_guard guard(FactoryLock());
  // The old factory is moved out before the new one is stored, so the caller gets back the one it
  // replaced.
  TModifierFactory previous = std::move(Factory());
  Factory() = std::move(factory);
  return previous;
}

TModifierFactory ModifierFactory() {
  std::lock_guard guard(FactoryLock());
  return Factory();
}

void TModifierSlots::Add(int index, TRef<TKeyFrameModifier> modifier) {
  // Bad indices and empty modifiers are dropped here, so the range only covers indices that
  // actually hold a chain.
  if (index < 0 || size_t(index) >= chains_.size() || !modifier) return;
  chains_[size_t(index)].push_back(std::move(modifier));
  // Adding at 2 and then at 5 gives the range [2, 6).
  range_.Include({uint8_t(index), uint8_t(index + 1)});
}

std::span<const TRef<TKeyFrameModifier>> TModifierSlots::Chain(int index) const {
  if (index < 0 || size_t(index) >= chains_.size()) return {};
  return chains_[size_t(index)];
}

void TModifierSlots::Clear() {
  for (auto& chain : chains_) chain.clear();
  // An empty range makes callers that loop over Range() skip this slot set.
  range_ = {};
}

}  // namespace zol

/*
 * Implements the process-wide registry as one function-local static table indexed by effect type,
 * with every read and write under its mutex. MakeFilter looks up the effect's factory, falls back
 * to the Dissolve factory, builds the filter from a request that carries all its arguments, and
 * sets it up.
 */
#include "model/catalog/filter_registry.h"

namespace zol {

TFilterRegistry& TFilterRegistry::Process() {
  static TFilterRegistry registry;
  return registry;
}

TFilterFactory TFilterRegistry::Set(TEffectType type, TFilterFactory factory) {
  const size_t index = size_t(type);
  // Index 0 is None, which never gets a factory. Out-of-range values are refused: FACTORY is
  // dropped and an empty one returned.
  if (index == 0 || index >= kTypes) return {};
  std::lock_guard lock(lock_);
  std::swap(factories_[index], factory);
  return factory;
}

TFilterFactory TFilterRegistry::Find(TEffectType type) const {
  const size_t index = size_t(type);
  if (index == 0 || index >= kTypes) return {};
  std::lock_guard lock(lock_);
  return factories_[index];
}

TRef<TDrawFilter> MakeFilter(const TRect& drawRect, const TZolEffect& effect, TRefObject* outgoing,
                             bool fixedSize, double smoothline, double duration) {
  if (effect.type == TEffectType::None) return nullptr;
  const TFilterRegistry& registry = TFilterRegistry::Process();
  TFilterFactory factory = registry.Find(effect.type);
  if (!factory) factory = registry.Find(TEffectType::Dissolve);
  if (!factory) return nullptr;
  TRef<TDrawFilter> filter =
      factory(TFilterRequest{drawRect, effect, outgoing, fixedSize, smoothline, duration});
  // The soft edge is in pixels: a rect 800 wide with smoothline 0.01 gives an 8-pixel edge.
  if (filter) filter->Setup(drawRect, float(double(drawRect.Width()) * smoothline), float(duration));
  return filter;
}

}  // namespace zol

/*
 * Builds a key frame's colour-filter chain from its filter objects and reuses the filters of an
 * earlier chain while they line up with the objects. Per-pixel, per-table and summary queries run
 * over the enabled filters in list order. Matches tells the cache whether a chain still reflects
 * its objects by comparing the recorded object pointers, each filter's identity and each filter's
 * Disable flag.
 */
#include "effects/filter_chain.h"

#include <algorithm>

#include "effects/color_filter_registry.h"
#include "foundation/assertion.h"
#include "foundation/ini_value.h"

namespace zol {

TRef<TFilterChain> TFilterChain::Read(std::span<const TRef<TIniObject>> objects, const TFilterChain* previous) {
  TRef<TFilterChain> chain = MakeRef<TFilterChain>();
  size_t old = 0;
  // Reuse is positional: each object is tried against the old chain's next unused filter, and the
  // first mismatch ends reuse for the rest of the list.
  bool inStep = previous != nullptr;
  for (const TRef<TIniObject>& object : objects) {
    if (!object) continue;
    // The object is recorded even when no filter is made for it, so Matches compares against every
    // non-null object.
    chain->objects_.push_back(object.get());
    TRef<TObjectFilter> filter;
    if (inStep && old < previous->filters_.size()) {
      const TRef<TObjectFilter>& candidate = previous->filters_[old];
      if (candidate->Identity().source.get() == object.get() || candidate->Identity().Accepts(*object)) {
        // Reuse may refresh the candidate's Disable and re-prepare it. The same filter object is
        // then shared with the previous chain.
        if (candidate->Reuse(*object)) {
          filter = candidate;
          ++old;
        }
      }
      if (!filter) inStep = false;
    }
    if (!filter) filter = CreateColorFilter(*object);
    if (filter) chain->filters_.push_back(std::move(filter));
  }
  return chain;
}

uint32_t TFilterChain::ApplyPixel(uint32_t argb) const {
  for (const TRef<TObjectFilter>& filter : filters_)
    if (!filter->Disabled()) argb = filter->ApplyPixel(argb);
  return argb;
}

void TFilterChain::ApplyToTable(TPixelImage& table) {
  for (const TRef<TObjectFilter>& filter : filters_)
    if (!filter->Disabled()) filter->Apply(table);
}

int TFilterChain::ChainGradingClass() const {
  int grading = 0;
  for (const TRef<TObjectFilter>& filter : filters_) {
    if (filter->Disabled()) continue;
    const int own = filter->GradingClass();
    // Enabled classes 1 then 2 give 2. Classes 2 then 1 fail the check.
    if (own == 1 && grading > 1) ZOL_CHECK_FAILED("Error: Value filters can`t be combined");
    grading = std::max(grading, own);
  }
  return grading;
}

double TFilterChain::ChainValue() const {
  double value = 0;
  for (const TRef<TObjectFilter>& filter : filters_)
    if (!filter->Disabled()) value = filter->Value();
  return value;
}

uint64_t TFilterChain::ChainKey() const {
  uint64_t key = 0;
  // Disabled filters count too, and toggling Disable does not change a revision, so the key stays
  // the same.
  for (const TRef<TObjectFilter>& filter : filters_) key += uint64_t(filter->Revision());
  return key;
}

bool TFilterChain::Matches(std::span<const TRef<TIniObject>> objects) const {
  size_t i = 0;
  for (const TRef<TIniObject>& object : objects) {
    if (!object) continue;
    if (i >= objects_.size() || objects_[i] != object.get()) return false;
    ++i;
  }
  if (i != objects_.size()) return false;
  // Same objects: the filters must still accept them (id, revision) and
  // carry their current "Disable".
  for (const TRef<TObjectFilter>& filter : filters_) {
    const TIniObject* source = filter->Identity().source.get();
    if (!source || !filter->Identity().Accepts(*source)) return false;
    if (filter->Disabled() != AsBool(source->Find("Disable"), false)) return false;
  }
  return true;
}

}  // namespace zol

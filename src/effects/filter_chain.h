// TFilterChain: the colour filters of one key frame in the order they are
// listed, baked together into a lookup table: every enabled filter runs
// over the table, each on the output of the one before. Immutable once
// read (a changed key frame gets a new chain), so the drawing thread may
// apply it while the loader reads other slides.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "effects/object_filter.h"
#include "foundation/ini_object.h"
#include "render/lookup_table_filter.h"

namespace zol {

class TFilterChain : public TLookupTableFilter {
 public:
  // The chain for OBJECTS (a key frame's "Filter" objects), keeping the
  // filters of PREVIOUS (may be none) in step with them up to the first one
  // that does not accept its object; objects of unregistered kinds add nothing.
  static TRef<TFilterChain> Read(std::span<const TRef<TIniObject>> objects, const TFilterChain* previous);

  void ApplyToTable(TPixelImage& table) override;
  // One pixel through every enabled filter.
  uint32_t ApplyPixel(uint32_t argb) const;

  // 0 no enabled filter, 2 per channel, 3 cross-channel; internal-check
  // failure "Error: Value filters can`t be combined" for a value filter
  // after a filter of a higher class.
  int ChainGradingClass() const;
  double ChainValue() const;
  // The sum of the filters' revisions.
  uint64_t ChainKey() const;
  // Whether the objects still describe this chain unchanged.
  bool Matches(std::span<const TRef<TIniObject>> objects) const;

  std::span<const TRef<TObjectFilter>> Filters() const { return filters_; }

 private:
  std::vector<TRef<TObjectFilter>> filters_;
  std::vector<const TIniObject*> objects_;  // the objects read, kept alive by the filters
};

}  // namespace zol

// The registry of colour filter kinds: a type name (any letter case) to the
// class that implements it and its caption. Filled once at start-up
// (InstallObjectEffects) and read by every thread that reads key frames.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "effects/object_filter.h"
#include "foundation/ini_object.h"

namespace zol {

struct TFilterInfo {
  std::string typeName;
  std::string caption;
  std::function<TRef<TObjectFilter>()> make;
};

// Adds the seven built-in kinds, once.
void RegisterColorFilters();
void RegisterColorFilter(TFilterInfo info);
// The kind registered as TYPENAME; none when there is no such kind.
const TFilterInfo* FindColorFilter(std::string_view typeName);

// The type name a filter object of a key frame gives: its object name
// ("object HSL:Filter"), else its "Type" item.
std::string FilterTypeName(const TIniObject& object);
// A new filter for OBJECT, bound and prepared; none for a type that is not registered.
TRef<TObjectFilter> CreateColorFilter(const TIniObject& object);

}  // namespace zol

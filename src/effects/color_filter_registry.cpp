/*
 * Holds the colour filter kinds in one process-wide list behind a mutex. RegisterColorFilters adds
 * the built-in kinds a single time, and FindColorFilter matches names regardless of letter case.
 * CreateColorFilter resolves a key-frame object to a kind through FilterTypeName, then makes a
 * filter and binds it to that object.
 */
#include "effects/color_filter_registry.h"

#include <memory>
#include <mutex>
#include <vector>

#include "effects/color_filters.h"
#include "foundation/case_fold.h"
#include "foundation/ini_value.h"

namespace zol {
namespace {

struct TRegistry {
  std::mutex lock;
  // Entries are never removed, so the pointers handed out stay valid.
  std::vector<std::unique_ptr<TFilterInfo>> entries;
};

TRegistry& Registry() {
  // A function-local static is built on its first call, thread-safe by the language and
  // independent of the order of static initialisation.
  static TRegistry registry;
  return registry;
}

}  // namespace

void RegisterColorFilter(TFilterInfo info) {
  TRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  // Each entry lives in its own allocation, so growing the vector never moves a TFilterInfo.
  registry.entries.push_back(std::make_unique<TFilterInfo>(std::move(info)));
}

const TFilterInfo* FindColorFilter(std::string_view typeName) {
  TRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  // The latest registration of a name wins.
  for (auto it = registry.entries.rbegin(); it != registry.entries.rend(); ++it)
    if (EqualNoCase((*it)->typeName, typeName)) return it->get();
  return nullptr;
}

void RegisterColorFilters() {
  static std::once_flag once;
  // call_once makes concurrent first callers wait for one registration pass, and later calls add
  // nothing.
  std::call_once(once, [] {
    RegisterColorFilter({"Levels", "Levels", [] { return TRef<TObjectFilter>(MakeRef<TLevelsGenerator>()); }});
    RegisterColorFilter({"Colorization", "Colorization",
                         [] { return TRef<TObjectFilter>(MakeRef<TColorizationGenerator>()); }});
    RegisterColorFilter({"BrightContrast", "Brightness/Contrast",
                         [] { return TRef<TObjectFilter>(MakeRef<TBrightContrastGenerator>()); }});
    RegisterColorFilter({"HSL", "Hue/Saturation", [] { return TRef<TObjectFilter>(MakeRef<THSLGenerator>()); }});
    RegisterColorFilter({"Colorisation2", "Colorization 2",
                         [] { return TRef<TObjectFilter>(MakeRef<TColorMultiply>()); }});
    RegisterColorFilter({"Colorisation3", "Colorization 3",
                         [] { return TRef<TObjectFilter>(MakeRef<TDoubleColorMultiply>()); }});
    RegisterColorFilter({"Invert", "Invert", [] { return TRef<TObjectFilter>(MakeRef<TInvertColor>()); }});
  });
}

std::string FilterTypeName(const TIniObject& object) {
  // An object named like a kind wins over its Type item: an object named HSL with Type=Levels
  // makes an HSL filter.
  if (FindColorFilter(object.Name())) return object.Name();
  return AsString(object.Find("Type"));
}

TRef<TObjectFilter> CreateColorFilter(const TIniObject& object) {
  const TFilterInfo* info = FindColorFilter(FilterTypeName(object));
  // A kind registered without a make function counts as absent.
  if (!info || !info->make) return nullptr;
  TRef<TObjectFilter> filter = info->make();
  if (filter) filter->Bind(object);
  return filter;
}

}  // namespace zol

/*
 * Keeps the process-wide colour-management state: the user's colour selection, the system display
 * profile, the rendering intent and a cache of transform tables read from file sources. Each query
 * takes lock_ and calls Resolve first. Resolve re-reads the current selection and rebuilds the
 * display profile only when the selection changed or was invalidated, and each rebuild also clears
 * the table cache. TransformFor pairs a picture's profile with the resolved target and an optional
 * cube table read through an image loader. ToDisplay applies that transform to one colour.
 */
#include "image/color_management.h"

#include <fstream>
#include <iterator>

#include "foundation/log.h"
#include "image/builtin_profiles.h"
#include "image/color_cube.h"
#include "image/image_loader_registry.h"
#include "image/picture_limits.h"
#include "package/disk_path.h"
#include "package/file_source.h"

namespace zol {
namespace {

// All four fields decide Resolve's result, so a change in any of them drops the cached profile and
// tables.
bool SameSelection(const TColourSelection& a, const TColourSelection& b) {
  return a.managementOff == b.managementOff && a.conversionActive == b.conversionActive &&
         a.profile == b.profile && a.name == b.name;
}

// An RGB profile from ICC bytes, or none when they are not one.
TRef<TColorProfile> UsableProfile(std::string name, std::string icc) {
  // A non-RGB profile is logged and becomes none, so the target falls back to the standard
  // profile.
  if (!DescribeIccProfile(icc).rgb) {
    LogText("Colour profile ignored (not an RGB profile): " + name);
    return nullptr;
  }
  return MakeRef<TColorProfile>(std::move(name), std::move(icc));
}

TRef<TColorProfile> ProfileFromFile(const std::string& path) {
  auto found = FindDiskFile(path);
  if (!found) return nullptr;
  std::ifstream in(*found, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reading to the end sets eof, which counts as success; any other stream failure gives no
  // profile.
  if (!in.good() && !in.eof()) return nullptr;
  // Oversized files are refused only after they have been read.
  if (bytes.size() > kMaxMetadataBytes) return nullptr;
  return UsableProfile(path, std::move(bytes));
}

}  // namespace

std::string TransformTableName(const std::string& profileName) {
  return "ColorSpaceExe_" + profileName + "].KVGFX";
}

TColorManagement& TColorManagement::Process() {
  static TColorManagement management;
  return management;
}

TColorManagement::TColorManagement() = default;

TRef<TColorProfile> TColorManagement::StandardProfile() const {
  return StandardSrgbProfile();
}

void TColorManagement::Resolve() {
  const TColourSelection current = CurrentColourSelection();
  // resolved_ is false until the first call and again after SetSystemDisplayProfile, which forces
  // a rebuild even when the selection is unchanged.
  if (resolved_ && SameSelection(current, selection_)) return;
  selection_ = current;
  resolved_ = true;
  tables_.clear();
  display_.reset();
  switch (current.profile) {
    case TColourSelection::Profile::None:
      break;
    case TColourSelection::Profile::Display:
      // Without a system profile the Display choice leaves display_ empty, and the standard
      // profile is used.
      if (systemProfile_) display_ = UsableProfile("Display", *systemProfile_);
      break;
    case TColourSelection::Profile::BuiltIn:
      display_ = BuiltInProfile(current.name);
      break;
    case TColourSelection::Profile::File:
      display_ = ProfileFromFile(current.name);
      break;
  }
}

TRef<TColorProfile> TColorManagement::TargetProfile() {
  std::lock_guard guard(lock_);
  Resolve();
  // When no display profile resolved, the target is the standard profile.
  return display_ ? display_ : StandardProfile();
}

bool TColorManagement::ManagementOff() {
  std::lock_guard guard(lock_);
  Resolve();
  return selection_.managementOff;
}

bool TColorManagement::ConversionActive() {
  std::lock_guard guard(lock_);
  Resolve();
  return selection_.conversionActive;
}

void TColorManagement::SetSystemDisplayProfile(std::optional<std::string> icc) {
  std::lock_guard guard(lock_);
  systemProfile_ = std::move(icc);
  resolved_ = false;
}

void TColorManagement::SetRenderingIntent(TRenderingIntent intent) {
  std::lock_guard guard(lock_);
  // The intent does not invalidate anything; it only reaches transforms made after this call.
  intent_ = intent;
}

// This is called with lock_ already held. The key pairs the source's serial with the profile name,
// so the same name in two sources is cached separately.
TRef<TPixelImage> TColorManagement::FindTable(TFileSource& tables, const std::string& profileName) {
  const auto key = std::make_pair(tables.Serial(), profileName);
  if (auto it = tables_.find(key); it != tables_.end()) return it->second;
  TRef<TPixelImage> table;
  const std::string name = TransformTableName(profileName);
  // Asked while drawing: a damaged table is logged and left out, never raised.
  try {
    TRef<TStream> stream;
    {
      // The source's own lock is held only while the table is opened, not while it is decoded.
      std::lock_guard sourceGuard(tables.Lock());
      stream = tables.Open(name);
    }
    if (stream) {
      if (TRef<TBitmapStore> store = TImageLoaderRegistry::Process().Open(*stream, name)) {
        TRef<TPixelImage> bitmap = store->GetBitmap(0);
        if (bitmap && IsCubeBitmap(*bitmap))
          table = bitmap;
        else
          LogText("Colour transform table ignored (not a 32 x 1024 cube): " + name);
      }
    }
  } catch (const std::exception& e) {
    LogText("Colour transform table unreadable: " + name + ": " + e.what());
    table = nullptr;
  }
  // A missing or rejected table is cached as none too, so it is not read again until Resolve
  // clears the cache.
  tables_[key] = table;
  return table;
}

std::optional<TColorTransform> TColorManagement::TransformFor(const TRef<TColorProfile>& profile,
                                                              TFileSource* tables) {
  std::lock_guard guard(lock_);
  Resolve();
  // With management off there is no transform, and callers leave colours unchanged.
  if (selection_.managementOff) return std::nullopt;
  TRef<TColorProfile> from = profile ? profile : StandardProfile();
  TRef<TColorProfile> to = display_ ? display_ : StandardProfile();
  // Identical source and target need no transform.
  if (from->SameAs(*to)) return std::nullopt;
  TRef<TPixelImage> table = tables ? FindTable(*tables, from->Name()) : nullptr;
  // Serial 0 stands for "no table source".
  return TColorTransform(std::move(from), std::move(to), std::move(table), tables ? tables->Serial() : 0,
                         selection_.conversionActive, intent_);
}

uint32_t TColorManagement::ToDisplay(uint32_t argb, TFileSource* tables) {
  // A null profile makes the standard profile the source.
  std::optional<TColorTransform> transform = TransformFor(nullptr, tables);
  return transform ? transform->ApplyToColor(argb) : argb;
}

}  // namespace zol

#include "model/show/file_references.h"

#include <optional>
#include <set>

#include "foundation/case_fold.h"
#include "foundation/ini_file.h"
#include "foundation/ini_line.h"
#include "foundation/ini_object.h"
#include "foundation/ini_value.h"
#include "model/kinds/button_theme.h"
#include "model/objects/slide_host.h"
#include "package/real_file_source.h"
#include "text/glyph_cache_format.h"
#include "text/vector_text_format.h"

namespace zol {
namespace {

using enum TFileKeyHome;
using enum TFileNaming;

constexpr TFileKey kFileKeys[] = {
    // Backgrounds: the show's, and a slide's own (custom transitions are
    // slides too); the name counts only while the style is "picture".
    {.section = "Main", .key = "opt_bfn", .switchKey = "opt_bstyle", .switchValue = 2},
    {.section = "Slide*", .key = "bfn", .switchKey = "bstyle", .switchValue = 2},
    {.section = "effect_*", .key = "bfn", .switchKey = "bstyle", .switchValue = 2},
    // The logo and the navigation bar, each only while switched on.
    {.section = "Main", .key = "opt_logo_fn", .switchKey = "opt_logo"},
    {.section = "Main", .key = "opt_nav_inifile", .naming = NavSkin, .switchKey = "opt_fcp"},
    // Outside audio decoders the show carries.
    {.section = "Main", .key = "opt_wmapath"},
    {.section = "Main", .key = "opt_oggpath"},
    // Object pictures, masks included (a mask is an image inside a mask object).
    {.section = "*", .objectType = "Image", .key = "ImageName"},
    {.section = "*", .objectType = "AniImage", .key = "ImageName"},
    {.section = "*", .objectType = "Button", .key = "ImageName"},
    {.section = "*",
     .objectType = "Button",
     .key = "Theme",
     .naming = ButtonTheme,
     .fallback = kFallbackButtonTheme},
    // A text shows a stored picture instead of rendering only when rasterised.
    {.section = "*", .objectType = "Text", .key = "ImageName", .switchKey = "Rasterize"},
    // Videos and the clips of the time line.
    {.section = "*",
     .objectType = "Video",
     .key = "FileName",
     .fromDiskKey = "LoadFromDisk",
     .unlessTracksClip = true},
    {.section = "Tracks", .objectType = "VideoClip", .key = "FileName", .fromDiskKey = "LoadFromDisk"},
    // Music items and the slides' sound comments.
    {.section = "*", .objectType = "TMusicItem", .key = "FileName", .naming = Music},
    {.section = "*",
     .objectType = "TSoundComment",
     .key = "FileName",
     .naming = Music,
     .noFileValue = "error"},
    // A button theme's parts, per state ("NormalState", "HoverState", "ClickState").
    {.home = ThemeDescription, .section = "*State", .key = "LeftTop", .naming = FirstOfList},
    {.home = ThemeDescription, .section = "*State", .key = "Top", .naming = FirstOfList},
    {.home = ThemeDescription, .section = "*State", .key = "RightTop", .naming = FirstOfList},
    {.home = ThemeDescription, .section = "*State", .key = "Right", .naming = FirstOfList},
    {.home = ThemeDescription, .section = "*State", .key = "RightBottom", .naming = FirstOfList},
    {.home = ThemeDescription, .section = "*State", .key = "Bottom", .naming = FirstOfList},
    {.home = ThemeDescription, .section = "*State", .key = "LeftBottom", .naming = FirstOfList},
    {.home = ThemeDescription, .section = "*State", .key = "Left", .naming = FirstOfList},
    {.home = ThemeDescription, .section = "*State", .key = "Center", .naming = FirstOfList},
    // Every picture of a skin, of both bar styles, is a "flnm_" key.
    {.home = SkinDescription, .section = "*", .key = "flnm_*"},
};

constexpr TCompanionFile kCompanionFiles[] = {
    {kVectorTextPrefix, true, "a text's stored layout"},
    {kGlyphCachePrefix, true, "a font's stored glyph outlines"},
    {"ColorSpaceExe_", true, "a colour profile's transform table"},
    {"ExeGUID", false, "the show identity the stored glyph outlines belong to"},
};

// A composite item's envelope count outside this range ends the item list.
constexpr int64_t kMaxFadeCount = 1000000;
// "Mask: Mask: x" is still the picture x; more wrappers than this are not a name.
constexpr int kMaxNameWrappers = 4;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && EqualNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// PATTERN with at most one "*" at its start or end.
bool Matches(std::string_view pattern, std::string_view text) {
  if (pattern == "*") return true;
  if (pattern.ends_with('*')) return StartsWithNoCase(text, pattern.substr(0, pattern.size() - 1));
  if (pattern.starts_with('*')) return EndsWithNoCase(text, pattern.substr(1));
  return EqualNoCase(pattern, text);
}

std::optional<TNamedFile> NameOf(std::string_view value) {
  TNamedFile file;
  value = TrimIniBlanks(value);
  if (value.starts_with(kFromDiskPrefix)) {
    file.fromDisk = true;
    value = TrimIniBlanks(value.substr(kFromDiskPrefix.size()));
  }
  for (int wrappers = 0;; ++wrappers) {
    const std::optional<TGeneratedName> generated = ParseGeneratedName(value);
    if (!generated) break;
    // Only a mask is made from a stored picture; every other generated
    // picture is drawn from the numbers in its name.
    if (generated->kind != TGeneratedPicture::Mask || wrappers == kMaxNameWrappers) return std::nullopt;
    value = TrimIniBlanks(generated->rest);
  }
  value = TrimIniBlanks(StripPartSuffix(value));
  if (value.empty()) return std::nullopt;
  file.name = std::string(value);
  return file;
}

// The plain item NAME of LIST (the last one, as every reader finds it).
const TIniItem* PlainItem(const TIniList& list, std::string_view name) {
  const TIniItem* item = list.Find(name);
  return item && item->Kind() == TIniKind::Item ? item : nullptr;
}

class TReferenceFinder {
 public:
  TReferenceFinder(const TIniFile& text, TFileKeyHome home) : text_(text) {
    for (const TFileKey& row : FileKeys())
      if (row.home == home) rows_.push_back(&row);
    CollectTracksClips();
  }

  std::vector<TFileReference> Run() {
    VisitSection(text_, "");
    for (const TRef<TIniItem>& item : text_.Items())
      if (const TIniSection* section = item->Kind() == TIniKind::Section ? item->AsSection() : nullptr)
        VisitSection(*section, section->Name());
    return std::move(found_);
  }

 private:
  void CollectTracksClips() {
    const TIniSection* tracks = text_.Section("Tracks");
    if (!tracks) return;
    WalkObjects(*tracks, [&](const TIniObject& object) {
      if (!EqualNoCase(object.Type(), "VideoClip")) return;
      const std::string guid = AsString(PlainItem(object, "ClipGUID"));
      if (!guid.empty()) clips_.insert(guid);
    });
  }

  template <typename Visit>
  void WalkObjects(const TIniList& list, const Visit& visit) {
    for (const TRef<TIniItem>& item : list.Items()) {
      const TIniObject* object = item->Kind() == TIniKind::Object ? item->AsObject() : nullptr;
      // Key frames hold modifiers and colour filters, never objects.
      if (!object || EqualNoCase(object->Type(), "KeyPoint")) continue;
      visit(*object);
      WalkObjects(*object, visit);
    }
  }

  // LIST is a section; the file's root lines come as the section "".
  void VisitSection(const TIniList& list, std::string_view name) {
    const std::string where = name.empty() ? std::string() : "[" + std::string(name) + "] ";
    std::vector<const TFileKey*> objectRows;
    for (const TFileKey* row : rows_) {
      if (!Matches(row->section, name)) continue;
      if (row->objectType.empty())
        ReadKey(*row, list, where);
      else
        objectRows.push_back(row);
    }
    if (objectRows.empty()) return;
    WalkObjects(list, [&](const TIniObject& object) {
      for (const TFileKey* row : objectRows)
        if (EqualNoCase(object.Type(), row->objectType))
          ReadKey(*row, object, where + "object " + object.Name() + ":" + object.Type() + ", ");
    });
  }

  void ReadKey(const TFileKey& row, const TIniList& list, const std::string& where) {
    if (!row.switchKey.empty() && AsInt(PlainItem(list, row.switchKey), 0) != row.switchValue) return;
    if (row.unlessTracksClip) {
      const std::string guid = AsString(PlainItem(list, "ClipGUID"));
      if (!guid.empty() && clips_.count(guid)) return;
    }
    const bool fromDisk = !row.fromDiskKey.empty() && AsBool(PlainItem(list, row.fromDiskKey), false);
    if (!row.key.ends_with('*')) {
      ReadValue(row, PlainItem(list, row.key), std::string(row.key), where, fromDisk);
      return;
    }
    std::set<std::string> seen;  // folded names: the last of each counts
    for (const TRef<TIniItem>& item : list.Items()) {
      if (item->Kind() != TIniKind::Item || !Matches(row.key, item->Name())) continue;
      if (!seen.insert(FoldCaseText(item->Name())).second) continue;
      ReadValue(row, PlainItem(list, item->Name()), item->Name(), where, fromDisk);
    }
  }

  void ReadValue(const TFileKey& row, const TIniItem* item, const std::string& key, const std::string& where,
                 bool fromDisk) {
    const std::string_view value = item ? TrimIniBlanks(item->Value()) : std::string_view();
    if (!row.noFileValue.empty() && EqualNoCase(value, row.noFileValue)) return;
    if (row.naming == TFileNaming::ButtonTheme || row.naming == TFileNaming::NavSkin) {
      // A button without a theme still gets the fallback theme.
      if (value.empty() && row.fallback.empty()) return;
      found_.push_back({&row, where + key, std::string(value), fromDisk});
      return;
    }
    if (value.empty()) return;
    for (TNamedFile& file : NamedFiles(row.naming, value))
      found_.push_back({&row, where + key, std::move(file.name), fromDisk || file.fromDisk});
  }

  const TIniFile& text_;
  std::vector<const TFileKey*> rows_;
  std::set<std::string> clips_;
  std::vector<TFileReference> found_;
};

}  // namespace

std::span<const TFileKey> FileKeys() {
  return kFileKeys;
}

std::span<const TCompanionFile> CompanionFiles() {
  return kCompanionFiles;
}

bool IsCompanionFile(std::string_view fileName) {
  for (const TCompanionFile& companion : kCompanionFiles) {
    if (companion.isPrefix
            ? StartsWithNoCase(fileName, companion.name) && fileName.size() > companion.name.size()
            : EqualNoCase(fileName, companion.name))
      return true;
  }
  return false;
}

std::vector<TFileReference> FindFileReferences(const TIniFile& text, TFileKeyHome home) {
  return TReferenceFinder(text, home).Run();
}

std::vector<TNamedFile> NamedFiles(TFileNaming naming, std::string_view value) {
  std::vector<TNamedFile> files;
  auto add = [&](std::string_view name) {
    if (std::optional<TNamedFile> file = NameOf(name)) files.push_back(std::move(*file));
  };
  switch (naming) {
    case TFileNaming::Name:
      add(value);
      break;
    case TFileNaming::FirstOfList:
      add(value.substr(0, value.find(',')));
      break;
    case TFileNaming::Music:
      if (TrimIniBlanks(value).starts_with(kCompositeMarker)) {
        for (const std::string& name : CompositeFileNames(TrimIniBlanks(value))) add(name);
      } else {
        add(value);
      }
      break;
    case TFileNaming::ButtonTheme:
    case TFileNaming::NavSkin: {
      const std::string_view name = TrimIniBlanks(value);
      if (!name.empty()) files.push_back({std::string(name), false});
      break;
    }
  }
  return files;
}

std::vector<std::string> CompositeFileNames(std::string_view text) {
  // The descriptions of a row are merged into one item list, which ends at
  // the first item without a file or with an impossible envelope count.
  struct TItem {
    std::string file;
    int64_t fades = 0;
  };
  std::vector<TItem> items;
  while (text.starts_with(kCompositeMarker)) {
    text.remove_prefix(kCompositeMarker.size());
    const size_t next = text.find(kCompositeMarker);
    const std::string_view body = text.substr(0, next);
    text = next == std::string_view::npos ? std::string_view() : text.substr(next);
    // Inside a project value a description can only be one escaped line.
    auto tree = MakeRef<TIniFile>();
    const bool loaded =
        body.find_first_of("\r\n") != std::string_view::npos ? tree->Load(body) : tree->LoadEscaped(body);
    if (!loaded) continue;
    for (int index = 0;; ++index) {
      const TIniSection* section = tree->Section(std::to_string(index));
      if (!section) break;
      items.push_back(
          {AsString(PlainItem(*section, "FileName")), AsInt64(PlainItem(*section, "FadeCount"), 0)});
    }
  }
  std::vector<std::string> names;
  for (TItem& item : items) {
    if (item.file.empty() || item.fades < 0 || item.fades > kMaxFadeCount) break;
    names.push_back(std::move(item.file));
  }
  return names;
}

}  // namespace zol

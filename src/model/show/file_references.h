// Which items of a show name files, and the files they name: one table of
// the file-naming keys of the project text and of the two descriptions the
// show carries beside it (button themes, navigation-bar skins), read by the
// package tool to pack exactly what a show uses. Pure functions over a
// parsed text; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zol {

class TIniFile;

// The text a key is an item of.
enum class TFileKeyHome : uint8_t {
  Project,           // the show's project text
  ThemeDescription,  // a button theme's description ("btn.ini" in the theme's folder)
  SkinDescription,   // the navigation bar's skin description
};

// How the value of a file key names files.
enum class TFileNaming : uint8_t {
  // One file name. "name|part" names a part inside the file "name"; "Mask: "
  // followed by a picture name is that picture made into a mask; the other
  // generated names ("Text: ", "Shadow: ", "PresetedMask:" ...) are pictures
  // the player draws itself, no files.
  Name,
  // A comma list whose first item is a file name (a button theme's part).
  FirstOfList,
  // A music file name, or composite descriptions naming the files they mix.
  Music,
  // A theme name: its description lies at the show's button folder + theme +
  // "\btn.ini" and names the pictures of the theme's folder.
  ButtonTheme,
  // A skin description, which names pictures relative to its own folder.
  NavSkin,
};

// One row of the table. SECTION and KEY may hold one "*" at their start or
// end, matching any text there. Key frames carry no file names, so no row
// points into them.
struct TFileKey {
  TFileKeyHome home = TFileKeyHome::Project;
  std::string_view section = {};
  // Empty: KEY is an item of the section itself. Otherwise KEY is an item
  // of every object of this type, at any depth below the section.
  std::string_view objectType = {};
  std::string_view key = {};
  TFileNaming naming = TFileNaming::Name;
  // When set, the key names a file only while this item of the same section
  // or object reads as the integer SWITCHVALUE (booleans read as 1 and 0).
  std::string_view switchKey = {};
  int32_t switchValue = 1;
  // While this boolean item of the same object is "1" the player reads the
  // file from disk beside the show, never from the package.
  std::string_view fromDiskKey = {};
  // A value that means "no file" (any letter case).
  std::string_view noFileValue = {};
  // What the player uses instead when the value is empty or names nothing
  // (also when the key is missing).
  std::string_view fallback = {};
  // The key counts only when the object's "ClipGUID" names no "VideoClip" of
  // the "Tracks" section (a clip's own values replace the object's).
  bool unlessTracksClip = false;
};

// Every file key, the project text's first.
std::span<const TFileKey> FileKeys();

// Files the player looks for by a fixed name or prefix and reads when the
// show has them: layouts and glyph caches of texts, colour tables of
// profiles, the show identity the glyph caches are keyed by.
struct TCompanionFile {
  std::string_view name;
  bool isPrefix = false;  // NAME begins the file's name
  std::string_view purpose;
};
std::span<const TCompanionFile> CompanionFiles();
// Whether FILENAME (no folder) is one of those, without regard to case.
bool IsCompanionFile(std::string_view fileName);

// The start of every composite description.
inline constexpr std::string_view kCompositeMarker = "9213AB40-17BB-458F-9C4C-1806F44BEB65";
// A music file name with this prefix is read from disk, not from the package.
inline constexpr std::string_view kFromDiskPrefix = "LoadFromDisk:";

// One file (or, for themes and skins, one description) a text names.
struct TFileReference {
  const TFileKey* key = nullptr;
  // Where it was named, for messages: "[Slide1] object Photo:Image, ImageName".
  std::string where;
  // As written, without a part reference or generated-name prefix. For
  // ButtonTheme: the theme name, possibly empty (then KEY's fallback applies).
  std::string name;
  bool fromDisk = false;
};

// The references of TEXT, a text of kind HOME, in the order the text holds
// them.
std::vector<TFileReference> FindFileReferences(const TIniFile& text, TFileKeyHome home);

// The files a value written for a key of kind NAMING names (Name,
// FirstOfList and Music; themes and skins name descriptions, see
// FindFileReferences). FROMDISK tells, per file, that it is read from disk.
struct TNamedFile {
  std::string name;
  bool fromDisk = false;
};
std::vector<TNamedFile> NamedFiles(TFileNaming naming, std::string_view value);

// The file names of the items of composite descriptions (every description
// of a row of them); nothing when TEXT does not begin with the marker.
std::vector<std::string> CompositeFileNames(std::string_view text);

}  // namespace zol

// TPackageDirectory: the directory of a package, read for look-ups. A package
// may hold tens of thousands of files, and a player needs a handful of them
// at start, so the directory is indexed by section name in one quick pass and
// each section's keys are read when asked for. The full project-text tree is
// built only when someone walks the whole directory (listings), or at once
// when the text holds objects, which the quick pass leaves to the full reader.
// Built on one thread; afterwards any thread may look up.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ini_file.h"
#include "foundation/ref.h"

namespace zol {

class TPackageDirectory {
 public:
  // BYTES: the inflated directory, in any project-text encoding. None when it
  // holds more than a directory may: more than kMaxDirectoryLines lines, or a
  // text that could reach the project-text limit once converted to UTF-8.
  static std::unique_ptr<TPackageDirectory> Read(std::string bytes);

  // The last value of KEY in SECTION (names in any letter case).
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  bool HasSection(std::string_view section) const;
  // The whole directory as a tree, built on first use.
  const TIniFile& Tree() const;

 private:
  struct Span {
    std::string_view name;
    uint32_t hash;
    int32_t next = -1;  // the next span of the same name, in text order
    int32_t last = -1;  // in the first span of a name: the last one of it
    size_t begin, end;  // the section's lines in text_
  };

  // TEXT: decoded to UTF-8.
  explicit TPackageDirectory(std::string text);
  bool Index();
  // The first span of the sections named NAME (the others follow through
  // next), or -1.
  int32_t FirstSpanOf(std::string_view name) const;

  std::string text_;  // the decoded text, which spans point into
  std::vector<Span> spans_;
  // Open addressing by name hash over the first span of each name; -1 empty.
  // Sections of one name share a slot, so repeated names cost no probing.
  std::vector<int32_t> table_;
  bool simple_ = true;  // the quick index answers look-ups
  mutable std::once_flag treeOnce_;
  mutable TRef<TIniFile> tree_;
};

}  // namespace zol

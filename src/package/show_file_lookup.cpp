#include "package/show_file_lookup.h"

#include "foundation/case_fold.h"
#include "package/disk_path.h"
#include "package/path_modifiers.h"

namespace zol {

std::optional<std::string> TShowFileLookup::Resolve(std::string_view name) const {
  if (name.empty()) return std::nullopt;
  // A relative name belongs to the show's folders: a same-named file in the
  // folder the player happens to be started from must not stand in for the
  // show's own, so that folder is only the last resort.
  const bool relativeName = IsRelativeDiskPath(name);
  if (!relativeName) {
    if (auto found = FindDiskFile(name)) return found;
  }
  const std::string modifiedName = ApplyPathModifiers(name);
  if (!IsRelativeDiskPath(modifiedName)) {
    if (auto found = FindDiskFile(modifiedName)) return found;
  }
  std::string relative = ToDiskPath(name);
  const std::string authoring = ToDiskPath(authoringFolder);
  if (!authoring.empty() && relative.size() > authoring.size() &&
      EqualNoCase(std::string_view(relative).substr(0, authoring.size()), authoring))
    relative.erase(0, authoring.size());
  const bool isRelative = !relative.empty() && relative[0] != '/';
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    if (isRelative) {
      if (auto found = FindDiskFile(folder + relative)) return found;
    }
    if (auto found = FindDiskFile(folder + FileNameOf(name))) return found;
  }
  if (relativeName) {
    if (auto found = FindDiskFile(name)) return found;
    if (auto found = FindDiskFile(modifiedName)) return found;
  }
  return std::nullopt;
}

}  // namespace zol

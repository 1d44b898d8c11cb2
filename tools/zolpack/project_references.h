// The files a project show uses, found the way the player finds them when it
// plays the project from its folder: the file keys of the project text (and
// of the button themes and skin it names), each name followed through the
// show's file map and looked up from the project's folder. Main thread of
// zolpack only: the look-up runs with the project's folder as the current
// folder.
#pragma once

#include <string>
#include <vector>

namespace zol::pack {

// One file to store: under NAME, the bytes of PATH (absolute).
struct TPackedFile {
  std::string name;
  std::string path;
  std::string where;  // the key that named it, for the listing
};

struct TProjectFiles {
  std::string version;  // Main/"ZolVersion"
  std::vector<TPackedFile> files;
  // Names that are not packed because they were not found or lie outside
  // the show's folders, one message each.
  std::vector<std::string> problems;
  // Names the show reads from disk beside the package, one message each.
  std::vector<std::string> leftOnDisk;
};

// Raises std::runtime_error when PROJECTPATH cannot be read as a project.
TProjectFiles FindProjectFiles(const std::string& projectPath);

}  // namespace zol::pack

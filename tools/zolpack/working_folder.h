// TWorkingFolder: makes a folder the process's current folder while it lives
// and then restores the previous one, so that names a show gives "as named"
// are read from the show's own folder, as when the player runs from there.
// zolpack's main thread only (the current folder belongs to the process).
#pragma once

#include <filesystem>

namespace zol::pack {

class TWorkingFolder {
 public:
  // Raises std::filesystem::filesystem_error when FOLDER cannot be entered.
  explicit TWorkingFolder(const std::filesystem::path& folder);
  ~TWorkingFolder();
  TWorkingFolder(const TWorkingFolder&) = delete;
  TWorkingFolder& operator=(const TWorkingFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace zol::pack

#include "zolpack/working_folder.h"

#include <cstdio>
#include <system_error>

namespace zol::pack {

TWorkingFolder::TWorkingFolder(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(folder);
}

TWorkingFolder::~TWorkingFolder() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  // Relative output paths would now land elsewhere: say so rather than guess.
  if (ec) fprintf(stderr, "zolpack: cannot return to \"%s\": %s\n", previous_.c_str(), ec.message().c_str());
}

}  // namespace zol::pack

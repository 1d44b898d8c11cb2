/*
 * Prepare records the folders on the way to the target that do not exist yet, makes them, and
 * proves the folder writable by creating a probe file and removing it. Files handed to Made join
 * that record. Unless Keep was called, the destructor removes those files first and then the
 * recorded folders, which only go if they are empty.
 */
#include "shell/render_frame_folder.h"

#include <system_error>

#include "platform/file.h"

namespace zol {

TRenderFrameFolder::~TRenderFrameFolder() {
  if (keep_) return;
  std::error_code error;
  for (const std::string& file : files_) std::filesystem::remove(file, error);
  // Only folders that are empty go: nothing of anyone else's is lost.
  for (const std::filesystem::path& made : made_) std::filesystem::remove(made, error);
}

bool TRenderFrameFolder::Prepare(std::string& message) {
  std::error_code error;
  std::filesystem::path target = std::filesystem::absolute(folder_, error).lexically_normal();
  if (target.filename().empty()) target = target.parent_path();  // "DIR/"
  // Walks up from the target until it meets a folder that exists or the root. With only /a
  // present, /a/b/c records /a/b/c and then /a/b, deepest first, so a child goes before its
  // parent.
  for (std::filesystem::path at = target;
       !at.empty() && at != at.parent_path() && !std::filesystem::exists(at, error); at = at.parent_path())
    made_.push_back(at);
  std::filesystem::create_directories(folder_, error);
  if (!std::filesystem::is_directory(folder_)) {
    message = "Cannot make the frame folder \"" + folder_ + "\"" + (error ? ": " + error.message() : "");
    return false;
  }
  const std::string probe = Path(".zolviewer-render-check");
  platform::File file;
  if (!file.Open(probe, platform::File::Mode::Create)) {
    message = "Cannot write frames into \"" + folder_ + "\"";
    return false;
  }
  file.Close();
  std::filesystem::remove(probe, error);
  return true;
}

std::string TRenderFrameFolder::Path(std::string_view name) const {
  return (std::filesystem::path(folder_) / name).string();
}

}  // namespace zol

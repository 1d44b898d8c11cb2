// TRenderFrameFolder: the folder a -render run writes into. It is made when
// missing and checked for writing before anything is drawn; when the run
// fails before its first frame, what the run made there goes again (its
// files, and the folders it made while they are empty), so a failed
// request leaves nothing behind. Owned by the -render command; main thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zol {

class TRenderFrameFolder {
 public:
  explicit TRenderFrameFolder(std::string folder) : folder_(std::move(folder)) {}
  // Unless kept: removes what the run made.
  ~TRenderFrameFolder();
  TRenderFrameFolder(const TRenderFrameFolder&) = delete;
  TRenderFrameFolder& operator=(const TRenderFrameFolder&) = delete;

  // Makes the folder and checks that files can be written in it; false,
  // with MESSAGE, when it cannot be made or written.
  bool Prepare(std::string& message);
  // NAME inside the folder.
  std::string Path(std::string_view name) const;
  // FILE was made by this run.
  void Made(std::string file) { files_.push_back(std::move(file)); }
  // The run goes on: what it made stays.
  void Keep() { keep_ = true; }

 private:
  std::string folder_;
  std::vector<std::filesystem::path> made_;  // folders this run made, deepest first
  std::vector<std::string> files_;
  bool keep_ = false;
};

}  // namespace zol

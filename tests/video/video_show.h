// Shows with video objects drawn headless the way -render draws them: a
// project text and the clips it names in a scratch folder, opened as a
// project file and drawn by the scene drawer on a headless output.
#pragma once

#include <memory>
#include <string>

#include "render/pixel_image.h"
#include "shell/show_frame_renderer.h"
#include "support/temp_dir.h"

namespace zol::test {

class TVideoShow {
 public:
  TVideoShow();
  ~TVideoShow();

  // Copies the file at PATH beside the project as NAME; writes BYTES as NAME.
  void AddFile(const std::string& name, const std::string& bytes);
  // A W x H show of one 10-second slide on a dark grey background whose
  // root holds OBJECTS, with extra sections after it.
  void SetProject(int width, int height, const std::string& objects, const std::string& sections = "");
  // The frame at show time MS; SHADERLESS draws through a drawer without
  // the video shaders (the greyscale path).
  TRef<TPixelImage> FrameAt(double ms, bool shaderless = false);

  const TempDir& Folder() const { return folder_; }

 private:
  TempDir folder_;
  std::string projectPath_;
  std::unique_ptr<TShowFrameRenderer> renderer_;
};

// "object NAME:Video" with ITEMS and no key frames.
std::string VideoObject(const std::string& name, const std::string& items);

// Saves FRAME as NAME.png in $ZOL_VIDEO_PICTURES (when set) for looking at.
void KeepPicture(const TPixelImage& frame, const std::string& name);

}  // namespace zol::test

/*
 * Implements the headless video-show fixture. The constructor installs image loaders, the
 * placeholder picture, picture kinds and video support. AddFile and SetProject write into the
 * scratch folder. FrameAt opens the project and builds its renderer on first use, then reuses it,
 * so SetProject must come before the first FrameAt.
 */
#include "video/video_show.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "image/image_loaders.h"
#include "image/placeholder_picture.h"
#include "image/png_writer.h"
#include "model/kinds/picture_kinds.h"
#include "model/show/zol_source.h"
#include "package/show_locator.h"
#include "render/draw_device.h"
#include "render/drawer/t3d_drawer.h"
#include "render/gl/gl_engine.h"
#include "render/headless_draw_device.h"
#include "video/video_install.h"

namespace zol::test {

TVideoShow::TVideoShow() {
  InstallImageLoaders();
  InstallPlaceholderPicture();
  InstallPictureKinds();
  InstallVideo();
}

TVideoShow::~TVideoShow() = default;

void TVideoShow::AddFile(const std::string& name, const std::string& bytes) {
  folder_.Write(name, bytes);
}

void TVideoShow::SetProject(int width, int height, const std::string& objects, const std::string& sections) {
  // The project text is one slide whose root container wraps OBJECTS; SECTIONS follows after its
  // closing "end".
  const std::string text = "[Main]\nopt_scr_width=" + std::to_string(width) + "\nopt_scr_height=" +
                           std::to_string(height) + "\nopt_scr_hidercolor=2105376\n" +
                           "[Times]\nopt_slidescount=1\nopt_synchpos1=10000\n" +
                           "[Slide1]\nbstyle=1\nbcolor=2105376\nobject Container:Root\n" + objects + "end\n" +
                           sections;
  projectPath_ = folder_.Write("show.zol", text);
  // Dropping the renderer makes the next FrameAt reopen the newly written project instead of
  // drawing the old one.
  renderer_.reset();
}

TRef<TPixelImage> TVideoShow::FrameAt(double ms, bool shaderless) {
  // Only the first call after SetProject builds the drawer, so SHADERLESS on later calls has no
  // effect until the project is set again.
  if (!renderer_) {
    TRef<TZolShowLocator> locator = OpenProjectShow(projectPath_);
    EXPECT_TRUE(locator);
    if (!locator) return nullptr;
    auto source = MakeRef<TZolSource>(locator->AccessorRef(), locator->ProjectRef(),
                                      TZolSourceSetup{.programPath = {}, .randomSeed = 0});
    // The output size is the project's design size, so the frames match the width and height given
    // to SetProject.
    const TSize size{source->Main().DesignWidth(), source->Main().DesignHeight()};
    InstallGLEngine();
    TRef<TDrawDevice> device = MakeRef<THeadlessDrawDevice>(size.width, size.height);
    auto drawer = MakeRef<T3DDrawer>();
    drawer->SetUploadBudget(-1);  // what -render does: every frame exact
    if (shaderless) drawer->LimitShaderLevel(0);
    drawer->Open(device.get());
    EXPECT_TRUE(drawer->IsReady());
    renderer_ = std::make_unique<TShowFrameRenderer>(source, size, false, device, drawer);
  }
  TRef<TPixelImage> frame = renderer_->RenderAt(ms);
  EXPECT_TRUE(frame) << "no frame at " << ms;
  return frame;
}

std::string VideoObject(const std::string& name, const std::string& items) {
  return "object " + name + ":Video\nGUID=" + name + "\n" + items + "end\n";
}

void KeepPicture(const TPixelImage& frame, const std::string& name) {
  const char* folder = std::getenv("ZOL_VIDEO_PICTURES");
  // An unset or empty variable keeps nothing.
  if (!folder || !*folder) return;
  // If encoding fails, no file is written, and a failed file open goes unreported.
  if (std::optional<std::string> png = EncodePng(frame))
    std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary) << *png;
}

}  // namespace zol::test

#include "shell/render_command.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "foundation/command_line.h"
#include "foundation/log.h"
#include "image/png_writer.h"
#include "model/show/zol_source.h"
#include "platform/file.h"
#include "shell/message_output.h"
#include "shell/render_options.h"
#include "shell/render_soundtrack.h"
#include "shell/show_frame_renderer.h"
#include "shell/show_opener.h"
#include "shell/viewer_process.h"

namespace zol {
namespace {

int Exit(TRenderExit code) {
  return int(code);
}

// Makes FOLDER when it is missing and checks that files can be written in
// it, before any frame is drawn.
bool PrepareFolder(const std::string& folder, std::string& message) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder)) {
    message = "Cannot make the frame folder \"" + folder + "\"" + (error ? ": " + error.message() : "");
    return false;
  }
  const std::string probe = (std::filesystem::path(folder) / ".zolviewer-render-check").string();
  platform::File file;
  if (!file.Open(probe, platform::File::Mode::Create)) {
    message = "Cannot write frames into \"" + folder + "\"";
    return false;
  }
  file.Close();
  std::filesystem::remove(probe, error);
  return true;
}

// A frame as the screen shows it: no alpha.
bool WriteFrame(const TPixelImage& frame, const std::string& path, std::string& error) {
  auto opaque = MakeRef<TPixelImage>(frame.Width(), frame.Height(), TPixelFormat::kRGB32);
  opaque->CopyFrom(frame);
  return WritePngFile(*opaque, path, error);
}

// The sound of the rendered span, written after the frames so that nothing
// about the sound can cost a frame. Music that cannot be played is reported
// and left silent; false, with MESSAGE, only when the file cannot be written.
bool WriteSound(const TRef<TZolSource>& source, const TRenderOptions& options, std::string& message) {
  const std::string path = (std::filesystem::path(options.folder) / kSoundFileName).string();
  try {
    TRenderSoundtrack soundtrack(source, path);
    soundtrack.Write(options.soundFrom, options.soundTo);
    for (const std::string& problem : soundtrack.Problems()) PrintMessage("Sound: " + problem);
    return true;
  } catch (const std::exception& e) {
    message = "Cannot write the sound to \"" + path + "\": " + e.what();
    return false;
  }
}

}  // namespace

int RunRenderCommand(TCommandLine& commandLine) {
  std::string message;
  const std::optional<TRenderOptions> options = ParseRenderOptions(commandLine, message);
  if (!options) {
    PrintMessage(message);
    PrintMessage(
        "usage: zolviewer SHOW -render DIR (-frames T1,T2,... | -fps N -duration MS) [-size WIDTHxHEIGHT]");
    return Exit(TRenderExit::BadRequest);
  }

  // The show, with settings of its own: transitions chosen at random are
  // chosen from a fixed seed, so every run draws the same frames.
  TRef<TZolSource> source;
  try {
    if (TRef<TZolShowLocator> locator =
            OpenRequestedShow(ShowRequestAfterOptions(commandLine, {"render"}), message))
      source = MakeRef<TZolSource>(locator->AccessorRef(), locator->ProjectRef(),
                                   TZolSourceSetup{.programPath = {}, .randomSeed = 0});
  } catch (const std::exception& e) {
    message = e.what();
  }
  if (!source) {
    PrintMessage(message);
    return Exit(TRenderExit::ShowNotOpened);
  }

  TSize size = options->size.value_or(TSize{source->Main().DesignWidth(), source->Main().DesignHeight()});
  if (!options->size && (size.width < 1 || size.height < 1 || size.width > TRenderOptions::kMaxSide ||
                         size.height > TRenderOptions::kMaxSide)) {
    PrintMessage("The show's design size " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                 " cannot be drawn; give one with -size WIDTHxHEIGHT");
    return Exit(TRenderExit::BadRequest);
  }
  // A show that cannot be laid out ("ZeroSize of Presentation!") fails as
  // the producer is made: a show that cannot be opened for drawing.
  std::unique_ptr<TShowFrameRenderer> renderer;
  try {
    renderer = TShowFrameRenderer::Open(source, size, CoverMode(), message);
  } catch (const std::exception& e) {
    PrintMessage(e.what());
    return Exit(TRenderExit::ShowNotOpened);
  }
  if (!renderer) {
    PrintMessage(message);
    return Exit(TRenderExit::DrawingFailed);
  }
  if (!PrepareFolder(options->folder, message)) {
    PrintMessage(message);
    return Exit(TRenderExit::OutputFailed);
  }
  message.clear();
  for (const int64_t time : options->times) {
    TRef<TPixelImage> frame;
    try {
      frame = renderer->RenderAt(double(time));
    } catch (const std::exception& e) {
      message = e.what();
    }
    if (!frame) {
      PrintMessage("The frame at " + std::to_string(time) + " ms could not be drawn" +
                   (message.empty() ? "" : ": " + message));
      return Exit(TRenderExit::DrawingFailed);
    }
    const std::string path = (std::filesystem::path(options->folder) / FrameFileName(time)).string();
    std::string error;
    if (!WriteFrame(*frame, path, error)) {
      PrintMessage(error);
      return Exit(TRenderExit::OutputFailed);
    }
  }
  if (!WriteSound(source, *options, message)) {
    PrintMessage(message);
    return Exit(TRenderExit::OutputFailed);
  }
  const std::string summary = "Wrote " + std::to_string(options->times.size()) + " frame" +
                              (options->times.size() == 1 ? "" : "s") + " of " + std::to_string(size.width) +
                              "x" + std::to_string(size.height) + " to " + options->folder;
  LogText(summary);
  printf("%s\n", summary.c_str());
  return 0;
}

}  // namespace zol

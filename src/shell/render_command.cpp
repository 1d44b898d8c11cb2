#include "shell/render_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/command_line.h"
#include "foundation/log.h"
#include "foundation/ms_clock.h"
#include "image/png_writer.h"
#include "dialogs/scripted_dialog_host.h"
#include "dialogs/zol_password_dialog.h"
#include "model/show/main_settings.h"
#include "model/show/zol_source.h"
#include "overlay/third_slide.h"
#include "platform/egl_headless_context.h"
#include "platform/file.h"
#include "shell/message_output.h"
#include "shell/render_events.h"
#include "shell/render_frame_folder.h"
#include "shell/render_options.h"
#include "shell/render_player.h"
#include "shell/render_soundtrack.h"
#include "shell/show_opener.h"
#include "shell/viewer_process.h"

namespace zol {
namespace {

int Exit(TRenderExit code) {
  return int(code);
}

// A frame as the screen shows it: no alpha.
bool WriteFrame(const TPixelImage& frame, const std::string& path, std::string& error) {
  auto opaque = MakeRef<TPixelImage>(frame.Width(), frame.Height(), TPixelFormat::kRGB32);
  opaque->CopyFrom(frame);
  return WritePngFile(*opaque, path, error);
}

std::string Plural(size_t count, const std::string& word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

int RunRenderCommand(TCommandLine& commandLine) {
  std::string message;
  const std::optional<TRenderOptions> options = ParseRenderOptions(commandLine, message);
  if (!options) {
    PrintMessage(message);
    PrintMessage(
        "usage: zolviewer SHOW -render DIR (-frames T1,T2,... | -fps N -duration MS) [-size WIDTHxHEIGHT] "
        "[-events FILE]");
    return Exit(TRenderExit::BadRequest);
  }
  // A script that cannot be played is refused before the show is opened.
  std::vector<TRenderEvent> events;
  if (!options->eventsPath.empty()) {
    std::optional<std::vector<TRenderEvent>> script = ReadRenderEvents(options->eventsPath, message);
    if (!script) {
      PrintMessage(message);
      return Exit(TRenderExit::BadRequest);
    }
    events = std::move(*script);
  }

  // The graphics driver starts while the show is opened and read.
  platform::HeadlessDisplayWarmup graphicsWarmup;

  // The show: transitions chosen at random are chosen from a fixed seed,
  // so every run draws the same frames.
  const TShowRequest request = ShowRequestAfterOptions(commandLine, {"render", "events"});
  TRef<TZolShowLocator> locator;
  try {
    locator = OpenRequestedShow(request, message);
  } catch (const std::exception& e) {
    message = e.what();
  }
  if (!locator) {
    PrintMessage(message);
    return Exit(TRenderExit::ShowNotOpened);
  }
  // A show that asks for its password gets it from the script: the typed
  // text and keys at time 0 go to the password prompt, in order.
  if (locator->Project() && locator->Project()->ReadBool("Main", "opt_usepass", false)) {
    TScriptedDialogHost prompt;
    std::vector<TRenderEvent> rest;
    for (TRenderEvent& event : events) {
      if (event.time == 0 && event.input == TRenderInput::Type)
        prompt.Type(event.text);
      else if (event.time == 0 && event.input == TRenderInput::Key)
        prompt.Push(TDialogEvent::Key(event.key, event.modifiers));
      else
        rest.push_back(std::move(event));
    }
    events = std::move(rest);
    if (!PasswordPassed(CheckShowPassword(prompt, *locator->Project()))) {
      PrintMessage("The show's password was not given: the show stays closed");
      return Exit(TRenderExit::ShowNotOpened);
    }
  }

  // Where the time to the first frame goes, for the log.
  LogText("Render: show opened at " + std::to_string(MsClock()) + " ms");

  const TMainSettings main(locator->ProjectRef()->Section("Main"));
  const TSize size = options->size.value_or(TSize{main.DesignWidth(), main.DesignHeight()});
  if (!options->size && (size.width < 1 || size.height < 1 || size.width > TRenderOptions::kMaxSide ||
                         size.height > TRenderOptions::kMaxSide)) {
    PrintMessage("The show's design size " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                 " cannot be drawn; give one with -size WIDTHxHEIGHT");
    return Exit(TRenderExit::BadRequest);
  }
  TRenderFrameFolder folder(options->folder);
  if (!folder.Prepare(message)) {
    PrintMessage(message);
    return Exit(TRenderExit::OutputFailed);
  }

  // The engine's audio device mixes the sound into a file beside the sound
  // file. Nothing about the sound costs a frame: a file that cannot be made
  // is reported after the frames.
  const std::string soundPath = folder.Path(kSoundFileName);
  // An empty span (a single frame) needs no mix at all.
  std::string mixPath;
  std::string soundFailure;
  if (options->soundTo > options->soundFrom) {
    mixPath = TRenderSoundtrack::MixPathFor(soundPath);
    if (platform::File probe; probe.Open(mixPath, platform::File::Mode::Create)) {
      folder.Made(mixPath);
    } else {
      soundFailure = "the mix \"" + mixPath + "\" cannot be made";
      mixPath.clear();
    }
  }

  // The engine on the virtual clock, with the show read from the project
  // (a broken time line fails here: "Incorrect time"). A show that cannot
  // be laid out ("ZeroSize of Presentation!") fails as it opens: a show
  // that cannot be opened for drawing.
  THeadlessSetup headless;
  headless.size = size;
  headless.audioPath = mixPath;
  headless.audioFirstFrame = TRenderSoundtrack::FramesOfSpan(options->soundFrom);
  headless.sourceSetup = {.programPath = {}, .randomSeed = 0};
  headless.cover = CoverMode();
  headless.slideEndActions = true;
  headless.overlay = MakeOverlayFactory();
  std::unique_ptr<THeadlessEngine> run;
  try {
    run = THeadlessEngine::Open(locator->AccessorRef(), locator->ProjectRef(), headless, message);
  } catch (const std::exception& e) {
    PrintMessage(e.what());
    return Exit(TRenderExit::ShowNotOpened);
  }
  if (!run) {
    PrintMessage(message);
    return Exit(TRenderExit::DrawingFailed);
  }
  LogText("Render: engine ready at " + std::to_string(MsClock()) + " ms");
  // The controls and the sound use the engine's own show.
  const TRef<TZolSource> source(run->Engine().Show());
  std::unique_ptr<TRenderSoundtrack> soundtrack;
  if (soundFailure.empty()) {
    try {
      soundtrack = std::make_unique<TRenderSoundtrack>(source, soundPath);
    } catch (const std::exception& e) {
      soundFailure = e.what();
    }
  }
  folder.Keep();
  TRenderPlayer player(std::move(run), source, std::filesystem::path(request.path).parent_path().string());

  // The frames in the order of their times; each keeps its name.
  std::vector<int64_t> times = options->times;
  std::stable_sort(times.begin(), times.end());
  size_t nextEvent = 0;
  size_t written = 0;
  for (const int64_t time : times) {
    while (nextEvent < events.size() && events[nextEvent].time <= time && !player.ExitTime())
      player.Feed(events[nextEvent++]);
    // The show may ask to leave on the way (an action at a slide's end).
    player.AdvanceTo(double(time));
    if (player.ExitTime() && double(time) > *player.ExitTime()) break;
    message.clear();
    TRef<TPixelImage> frame;
    try {
      frame = player.FrameAt(double(time));
    } catch (const std::exception& e) {
      message = e.what();
    }
    if (!frame) {
      PrintMessage("The frame at " + std::to_string(time) + " ms could not be drawn" +
                   (message.empty() ? "" : ": " + message));
      return Exit(TRenderExit::DrawingFailed);
    }
    std::string error;
    if (!WriteFrame(*frame, folder.Path(FrameFileName(time)), error)) {
      PrintMessage(error);
      return Exit(TRenderExit::OutputFailed);
    }
    if (written++ == 0) LogText("Render: first frame written at " + std::to_string(MsClock()) + " ms");
  }

  // The sound runs on to the end of its span, with the inputs due by then;
  // a run that was asked to leave ends its sound there.
  int64_t soundTo = options->soundTo;
  while (nextEvent < events.size() && events[nextEvent].time <= soundTo && !player.ExitTime())
    player.Feed(events[nextEvent++]);
  if (soundtrack) player.AdvanceTo(TRenderSoundtrack::MixEnd(options->soundFrom, soundTo));
  if (player.ExitTime())
    soundTo = std::max(options->soundFrom, std::min<int64_t>(soundTo, std::llround(*player.ExitTime())));
  if (nextEvent < events.size() && !player.ExitTime())
    LogText("Render: " + Plural(events.size() - nextEvent, "input") + " after the end of the run not used");
  if (soundtrack) {
    player.FinishAudio();
    try {
      soundtrack->Write(options->soundFrom, soundTo);
      for (const std::string& problem : soundtrack->Problems()) PrintMessage("Sound: " + problem);
    } catch (const std::exception& e) {
      soundFailure = e.what();
    }
  }
  if (!soundFailure.empty()) {
    PrintMessage("Cannot write the sound to \"" + soundPath + "\": " + soundFailure);
    return Exit(TRenderExit::OutputFailed);
  }

  std::string summary = "Wrote " + Plural(written, "frame") + " of " + std::to_string(size.width) + "x" +
                        std::to_string(size.height) + " to " + options->folder;
  if (player.ExitTime()) {
    summary += "; the show was left at " + std::to_string(std::llround(*player.ExitTime())) + " ms";
    if (written < times.size())
      summary += ", " + Plural(times.size() - written, "later frame") + " not drawn";
  }
  LogText(summary);
  printf("%s\n", summary.c_str());
  return 0;
}

}  // namespace zol

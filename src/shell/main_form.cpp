/*
 * Runs the program's one window. The constructor wires the command runner, viewer, show controls
 * and cursor monitor together and routes the viewer's actions, position reports and captured
 * frames back into the form. OpenFirstShow and OpenPresentation both go through OpenShow, which
 * locates and loads a show, applies the screen-saver and password gates, and only then makes it
 * current; OpenPresentation also resolves the name and checks the package version against the
 * first show. Run pumps input, engine events and cursor checks until closed_ is set, which only
 * CanClose's verdict allows; runStack_ carries return commands between shows, and closing_ and
 * printing_ block re-entry.
 */
#include "shell/main_form.h"

#include <algorithm>
#include <climits>
#include <filesystem>

#include "dialogs/window_dialog_host.h"
#include "dialogs/zol_password_dialog.h"
#include "dialogs/zol_print_dialog.h"
#include "foundation/log.h"
#include "foundation/ms_clock.h"
#include "model/show/zol_source.h"
#include "overlay/third_slide.h"
#include "package/disk_path.h"
#include "package/exe_alias.h"
#include "platform/dialog_window.h"
#include "platform/display.h"
#include "platform/process.h"
#include "platform/program_start.h"
#include "platform/window_monitors.h"
#include "render/window_draw_device.h"
#include "shell/call_back_class.h"
#include "shell/navigation_times.h"
#include "shell/screen_saver_state.h"
#include "shell/show_opener.h"
#include "shell/viewer_process.h"

namespace zol {
namespace {

constexpr const char* kErrorCaption = "Slideshow Error";
// Mouse events right after the window was made are left alone (the click
// that started the program may still be arriving).
constexpr int32_t kMouseQuietMs = 1000;

// std::stoi takes a leading number, so "2x" gives display 2; text with no leading number is logged
// and ignored.
TPlacementOptions PlacementOptions(TCommandLine& commandLine) {
  TPlacementOptions options;
  options.resize = commandLine.HasOption("resize");
  options.desktopAlign = commandLine.HasOption("desktopalign");
  if (const std::optional<std::string> display = commandLine.OptionValue("display")) {
    try {
      options.display = std::stoi(*display);
    } catch (const std::exception&) {
      LogText("Option display ignored: " + *display);
    }
  }
  return options;
}

TEngineOptions EngineOptions(TCommandLine& commandLine) {
  TEngineOptions options;
  options.cover = commandLine.HasOption("cover");
  // The screen's resolution sizes a video-style navigation bar.
  int horizontalDpi = 96, verticalDpi = 96;
  platform::ScreenDpi(horizontalDpi, verticalDpi);
  options.overlay = MakeOverlayFactory(verticalDpi);
  return options;
}

TProgramStarts ProgramStarts(TCommandLine& commandLine) {
  // Without -allowrun every program start goes through the consent question.
  return commandLine.HasOption("allowrun") ? TProgramStarts::Allowed : TProgramStarts::Ask;
}

std::string ParentFolder(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

// Two identical strings match without touching the disk. std::filesystem::equivalent with an
// error_code gives false when either file cannot be checked.
bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code error;
  return a == b || std::filesystem::equivalent(a, b, error);
}

}  // namespace

TMainForm::TMainForm(TCommandLine& commandLine)
    : commandLine_(commandLine),
      runner_(ProgramStarts(commandLine),
              {[](std::string_view commands) {
                 // The answer ("Allow" means yes) decides whether the listed commands run.
                 return platform::AskYesNo("Slideshow",
                                           "This show wants to start other programs:\r\r" +
                                               std::string(commands) +
                                               "\r\rAllow this show to start programs?",
                                           "Allow", "Refuse");
               },
               [](std::string_view message) { platform::ShowWarningMessage("", std::string(message)); }}),
      viewer_(MakeRef<TZolShowViewer>(*this, PlacementOptions(commandLine), EngineOptions(commandLine))),
      control_(*viewer_, *this, runner_),
      monitor_({.hideState = [this](bool hidden) { CursorHidden(hidden); },
                .insideChanged =
                    [this](bool inside) {
                      // Objects under the cursor learn that it left.
                      if (!inside && viewer_)
                        viewer_->Mouse({0, INT_MAX, INT_MAX, TMouseEventKind::Move, TMouseButton::None});
                    },
                .tick = [this] { TickCursor(); }}) {
  startupMode_ = commandLine.ExactToken("-startup");
  control_.SetStartupMode(startupMode_);
  std::string error;
  // A failed window is only logged here; OpenFirstShow reports it and refuses to open.
  window_ = platform::OutputWindow::Create("ZolViewer", {0, 0, 640, 480}, false, error);
  if (!window_) LogText("No window: " + error);
  // Started by another program, the show stays above it.
  if (window_ && startupMode_) window_->SetAlwaysOnTop(true);
  viewer_->EnableSlideEndActions(true);
  viewer_->SetActionRoutine([this](const TZolActionInfo& action) { control_.ActionFromEngine(action); });
  // Only the end of the show matters here; the position itself is ignored.
  viewer_->SetPositionRoutine([this](int32_t, bool ended) {
    if (ended) ShowEnded();
  });
  viewer_->SetFrameRoutine([this](TRef<TPixelImage> frame) { PrintRequested(std::move(frame)); });
  // Mouse events within kMouseQuietMs of this moment are dropped in MouseEvent.
  createdAt_ = MsClock();
}

TMainForm::~TMainForm() {
  viewer_ = nullptr;  // stops the engine before the window goes
  device_ = nullptr;
  window_.reset();
}

void TMainForm::ShowError(const std::string& text) const {
  LogText(std::string(kErrorCaption) + ": " + text);
  platform::ShowWarningMessage(kErrorCaption, text);
}

bool TMainForm::OpenFirstShow() {
  if (!window_) {
    ShowError("No window can be opened on this display");
    return false;
  }
  const TShowRequest request = ShowRequestFromCommandLine(commandLine_);
  // Only a project file's path is kept, so OpenPresentation can tell later reopenings of that
  // project from packages.
  if (!request.isExecutable) commandLineProject_ = request.path;
  if (!OpenShow(request.path, request.isExecutable, commandLine_.GetStartPosition())) return false;
  // Every show opened later by OpenPresentation must carry this same version.
  packageVersion_ = locator_->Version();
  viewer_->SetPaused(false);
  return true;
}

bool TMainForm::OpenShow(const std::string& path, bool isExecutable, StartPosition start) {
  const bool wasPlaying = !viewer_->Paused();
  // The current show is paused while the new one loads; failed() resumes it, so a failed open
  // leaves it playing as before.
  if (wasPlaying) viewer_->SetPaused(true);
  const auto failed = [&] {
    if (wasPlaying) viewer_->SetPaused(false);
    return false;
  };
  std::string message;
  TRef<TZolShowLocator> locator;
  try {
    locator = OpenRequestedShow({path, isExecutable}, message);
  } catch (const std::exception& e) {
    message = e.what();
  }
  if (!locator) {
    ShowError(message.empty() ? "Can`t Load Show" : message);
    return failed();
  }
  TRef<TZolSource> show;
  try {
    show = MakeRef<TZolSource>(locator->AccessorRef(), locator->ProjectRef());
  } catch (const std::exception& e) {
    ShowError(e.what());
    return failed();
  }
  // A screen saver runs only when the desktop asks it to (/s), and only once.
  // (Asked for a preview or its settings, or already running, it ends
  // without a word: that is no failure.)
  if (show->IsScreenSaver()) {
    // A screen saver needs the exact token /s or /S and no other running instance; otherwise the
    // open ends quietly and EndedQuietly reports it.
    if (AnotherInstanceRunning() || !(commandLine_.ExactToken("/s") || commandLine_.ExactToken("/S"))) {
      endedQuietly_ = true;
      return failed();
    }
  }
  // A show that asks for a password opens only with it; a refusal says
  // nothing (the caller closes the show).
  {
    TWindowDialogHost host;
    // The dialog host lives only in this block, so it is gone before the show is committed.
    const TPasswordOutcome outcome = CheckShowPassword(host, *locator->Project());
    if (!PasswordPassed(outcome)) {
      LogText(outcome == TPasswordOutcome::Failed ? "Password not asked: no dialog can be shown"
                                                  : "Password not given: the show stays closed");
      return failed();
    }
  }

  // Nothing before this point replaces the current show; from here on the new one is installed.
  locator_ = locator;
  control_.SetShow(show, ParentFolder(path));
  window_->SetTitle(show->Main().Caption());
  ApplyCursorHiding(*show);
  if (show->IsScreenSaver())
    TScreenSaverState::Process().EnterRunning();
  else
    TScreenSaverState::Process().SuspendSystemSaver();

  // With -slide 3, the start is SlideStartTime of slide 3. A time start is used as given, and
  // slide 0 or below starts at 0.
  double position = 0;
  if (start.isTime)
    position = start.index;
  else if (start.index > 0)
    position = SlideStartTime(*show, start.index);
  viewer_->Open(locator->AccessorRef(), locator->ProjectRef(), position);
  if (wasPlaying) viewer_->SetPaused(false);

  currentPath_ = path;
  // A project that declares an exe name counts as running from that name, and the alias links the
  // name to the real path. A return command then names the exe.
  if (const std::string exeName = show->Main().ExeFileName(); !exeName.empty() && !isExecutable) {
    currentPath_ = exeName;
    SetExeAlias({exeName, path});
  }
  // Names are looked for beside the file that was opened: a program name a
  // project declares for itself was usually given on another system.
  currentFolder_ = ParentFolder(path);
  LogText("Open show: " + path);
  return true;
}

void TMainForm::ApplyCursorHiding(const TZolSource& show) {
  const int32_t now = MsClock();
  int x = 0, y = 0;
  window_->CursorPosition(x, y);
  switch (show.Main().HideCursor()) {
    case 1:  // hidden for good
      monitor_.SetHideDelay(0, now);
      monitor_.Reset(true, x, y, now);
      break;
    case 2:  // hidden after a rest; a move shows it again
      // A setting of 5 seconds gives a 5000 ms delay before the cursor hides.
      monitor_.SetHideDelay(show.Main().HideCursorInterval() * 1000, now);
      monitor_.Reset(true, x, y, now);
      break;
    default:
      monitor_.SetHideDelay(0, now);
      monitor_.Reset(false, x, y, now);
      break;
  }
  // The window's cursor is set to the state the monitor was just reset to.
  window_->SetCursorShown(!monitor_.Hidden());
}

bool TMainForm::OpenPresentation(const std::string& command, bool andReturn) {
  TCommandLine target;
  // The command names no program of its own: ours stands first.
  std::vector<std::string> tokens = TokenizeCommandText(command);
  // Our module path stands first as the program, so the parser sees the same shape as a real
  // command line.
  tokens.insert(tokens.begin(), platform::ModulePath());
  target.Parse(tokens);
  std::string path = ToDiskPath(target.OptionValue("", 1).value_or(""));
  if (path.empty()) {
    ShowError("ZolShow File not Found:\r" + command);
    return false;
  }
  // A relative name means the file beside the show that names it.
  if (std::filesystem::path(path).is_relative() && !currentFolder_.empty())
    if (const std::string beside = (std::filesystem::path(currentFolder_) / path).string();
        DiskFileExists(ResolveShowPath(beside)))
      path = beside;
  // A project that stands for a program may name shows beside that
  // program: look for them beside the project instead.
  TZolSource* current = control_.Show();
  // For example, with the exe named as /show/run.exe, path /show/sub/b.exe and currentFolder_
  // /copy, the relative part sub/b.exe gives /copy/sub/b.exe. If that file does not exist,
  // /copy/b.exe is tried by file name.
  if (!DiskFileExists(ResolveShowPath(path)) && current && !current->Main().ExeFileName().empty()) {
    const std::filesystem::path exeFolder = ParentFolder(ToDiskPath(current->Main().ExeFileName()));
    std::error_code error;
    const std::filesystem::path relative = std::filesystem::relative(path, exeFolder, error);
    const std::string rebased =
        (std::filesystem::path(currentFolder_) / relative).lexically_normal().string();
    if (!error && !relative.empty() && DiskFileExists(rebased))
      path = rebased;
    else if (const std::string beside =
                 (std::filesystem::path(currentFolder_) / std::filesystem::path(path).filename()).string();
             DiskFileExists(beside))
      path = beside;
  }
  // The project named on the command line opens as a project without a version check; any other
  // file must be a package.
  const bool isProject = SameFile(path, commandLineProject_);
  if (!isProject) {
    std::string version;
    if (!ReadPackageVersion(ResolveShowPath(path), version)) {
      // The message tells a missing file from one that exists but has no readable version.
      ShowError((DiskFileExists(path) ? "Not ZolShow Executable File or File Corrupted:\r"
                                      : "ZolShow File not Found:\r") +
                path);
      return false;
    }
    if (version != packageVersion_) {
      ShowError("ZolShow ExeFile Version Mismatch:\r" + path);
      return false;
    }
  }
  LogText("Open show: " + path);
  std::optional<std::string> returnCommand;
  if (andReturn)
    returnCommand = "\"" + currentPath_ + "\" -slide " + std::to_string(control_.CurrentSlide() + 1);
  // The pause state is saved so that a failed switch with return can restore it.
  const bool paused = viewer_->Paused();
  if (OpenShow(path, !isProject, target.GetStartPosition())) {
    if (returnCommand) {
      LogText("Returns with: " + *returnCommand);
      // The return command is pushed only when the new show opened.
      runStack_.push_back(*returnCommand);
    }
    viewer_->SetPaused(false);
    return true;
  }
  // When asked to return, a failed switch keeps the current show. Otherwise the failure ends the
  // program through RequestExit.
  if (returnCommand) {
    viewer_->SetPaused(paused);
    return false;
  }
  RequestExit();
  return false;
}

void TMainForm::Print() {
  // The engine draws the frame on screen and hands it back (PrintRequested).
  if (!printing_) viewer_->CaptureFrame();
}

void TMainForm::PrintRequested(TRef<TPixelImage> frame) {
  TZolSource* show = control_.Show();
  // A second frame while the dialog is open, or a frame with no project loaded, is dropped.
  if (printing_ || !show || !locator_ || !locator_->Project()) return;
  printing_ = true;
  const bool wasPaused = viewer_->Paused();
  viewer_->SetPaused(true);
  // The slide within one pass of a repeating show; none without slides.
  const int32_t count = show->SlideCount();
  // In a repeating show the slide number can run past the count: with 10 slides, slide 23 becomes
  // 3.
  const int32_t slide = count > 0 ? show->SlideAtTime(viewer_->Position()) % count : -1;
  TCallBackClass pictures(locator_, std::move(frame), slide);
  std::error_code ignored;
  try {
    TWindowDialogHost host;
    // printer_ is passed by address, so a printer changed in the dialog is kept for later prints.
    // The current folder comes out empty when it cannot be read.
    RunPrintDialog(host, *locator_->Project(), pictures.Routine(),
                   {&printer_, std::filesystem::current_path(ignored).string()});
  } catch (const std::exception& e) {
    // A printer that fails is reported; the show goes on.
    ShowError(e.what());
  }
  viewer_->SetPaused(wasPaused);
  printing_ = false;
}

void TMainForm::RequestExit() {
  // The flag tells CanClose that the exit was asked for by the show or its controls, not by the
  // window's own close event.
  exitRequested_ = true;
  CloseWindow();
}

void TMainForm::CloseWindow() {
  // closed_ ends Run's loop only when the close decision agrees.
  if (CanClose()) closed_ = true;
}

void TMainForm::ShowEnded() {
  TZolSource* show = control_.Show();
  // Only a show whose end mode is Close leaves when it ends. reachedEnd_ lets CanClose honour the
  // "run on exit only after the last slide" setting.
  if (closing_ || !show || show->EndMode() != TEndMode::Close) return;
  reachedEnd_ = true;
  RequestExit();
}

bool TMainForm::CanClose() {
  // Running an exit action can open another show and lead back here, so a nested call refuses at
  // once.
  if (closing_) return false;
  closing_ = true;
  bool canClose = true;
  if (TZolSource* show = control_.Show()) {
    // Mode 1 runs a program and then closes. Mode 2 opens a presentation and keeps the window when
    // that succeeds. Both are dropped for a plain window close, or when the last slide was
    // required and not reached.
    int runMode = show->Main().RunAppOnExit();
    if (show->Main().RunAppOnExitIfLastSlide() && !reachedEnd_) runMode = 0;
    reachedEnd_ = false;
    const bool exitRequested = exitRequested_;
    if (!exitRequested) runMode = 0;
    // The flags are cleared on each decision, so they apply to one close request only.
    exitRequested_ = false;
    bool switched = false;
    const std::string onExit = show->Main().RunAppOnExitFileName();
    if ((runMode == 1 || runMode == 2) && !onExit.empty()) {
      const bool done = control_.ExecuteAction(
          {runMode == 1 ? TActionCode::RunApp : TActionCode::RunPresentation, 0, onExit});
      switched = done && runMode == 2;
    }
    // For example, show B opened from A with return: an exit in B pops A's command and reopens A
    // at its slide, and the window stays.
    if (!switched && exitRequested && !runStack_.empty()) {
      const std::string back = runStack_.back();
      runStack_.pop_back();
      switched = control_.ExecuteAction({TActionCode::RunPresentation, 0, back});
    }
    canClose = !switched;
    if (canClose) {
      // The viewer's callbacks are detached before the window closes, so engine reports cannot
      // reach the closing form.
      viewer_->SetActionRoutine({});
      viewer_->SetPositionRoutine({});
    }
  }
  closing_ = false;
  return canClose;
}

void TMainForm::Run() {
  while (!closed_) {
    // The wait ends after one monitor tick even without input, so engine events and cursor checks
    // keep running.
    if (std::optional<platform::TInputEvent> event = platform::WaitInputEvent(TMouseMonitor::kTickMs))
      HandleInput(*event);
    viewer_->DispatchEngineEvents();
    if (window_) {
      int x = 0, y = 0;
      const bool inside = window_->CursorPosition(x, y);
      monitor_.Recheck(inside, x, y, MsClock());
    }
  }
}

void TMainForm::HandleInput(const platform::TInputEvent& event) {
  using platform::TInputKind;
  const auto button = TMouseButton(event.button);
  switch (event.kind) {
    case TInputKind::Close:
      CloseWindow();
      break;
    case TInputKind::KeyDown:
      control_.KeyDown(event.modifiers, event.key);
      break;
    case TInputKind::Exposed:
      viewer_->Redraw();
      break;
    case TInputKind::KeyUp:
    // A wake-up carries nothing; it only ends the wait so engine events are dispatched.
    case TInputKind::WakeUp:
      break;
    case TInputKind::MouseMove:
      MouseEvent(event, TMouseEventKind::Move, TMouseButton::None);
      break;
    case TInputKind::MouseDown:
      MouseEvent(event, TMouseEventKind::ButtonDown, button);
      break;
    case TInputKind::MouseUp:
      MouseEvent(event, TMouseEventKind::ButtonUp, button);
      break;
    case TInputKind::DoubleClick:
      // A double click arrives as a press followed by the double click.
      MouseEvent(event, TMouseEventKind::ButtonDown, button);
      MouseEvent(event, TMouseEventKind::DoubleClick, button);
      break;
    case TInputKind::Wheel:
      control_.Wheel(event.modifiers, event.steps);
      break;
  }
}

void TMainForm::MouseEvent(const platform::TInputEvent& event, TMouseEventKind kind, TMouseButton button) {
  const int32_t now = MsClock();
  // Events in the first second are dropped for the monitor and the controls alike.
  if (now - createdAt_ < kMouseQuietMs) return;
  monitor_.MouseEvent(true, event.x, event.y, now);
  control_.Mouse(event.modifiers, event.x, event.y, kind, button);
}

void TMainForm::TickCursor() {
  if (monitor_.Hidden() || !window_) return;
  TZolEngine* engine = viewer_->Engine();
  const std::string hovered = engine ? engine->HoveredClass() : std::string();
  // The hand shows over any hovered object except TZolButton; with nothing hovered the pointer is
  // an arrow.
  window_->SetPointerShape(!hovered.empty() && hovered != "TZolButton"
                               ? platform::OutputWindow::PointerShape::Hand
                               : platform::OutputWindow::PointerShape::Arrow);
}

void TMainForm::CursorHidden(bool hidden) {
  if (!window_) return;
  if (!hidden) {
    window_->SetPointerShape(platform::OutputWindow::PointerShape::Arrow);
    window_->SetCursorShown(true);
    return;
  }
  // The navigation panel is used with the cursor: it never hides over it.
  TZolEngine* engine = viewer_->Engine();
  // Over the navigation panel a hide request is turned into a fresh "shown" reset of the monitor,
  // so the hide timer starts again.
  if (engine && engine->HoveredClass() == "NavPanel") {
    int x = 0, y = 0;
    window_->CursorPosition(x, y);
    monitor_.Reset(false, x, y, MsClock());
    return;
  }
  window_->SetCursorShown(false);
}

TRef<TDrawDevice> TMainForm::MakeOutputDevice() {
  // The device is kept so Place sizes the output through it once it exists.
  device_ = MakeRef<TWindowDrawDevice>(*window_);
  return device_;
}

TPlacementScreens TMainForm::Screens() {
  TPlacementScreens screens;
  for (const platform::MonitorInfo& monitor : platform::ListMonitors())
    screens.monitors.push_back(monitor.bounds);
  // With no monitors listed, a single 1920x1080 screen is assumed.
  if (screens.monitors.empty()) screens.monitors.push_back({0, 0, 1920, 1080});
  screens.desktop = screens.monitors.front();
  // The desktop is the union of all monitors: (0,0,1920,1080) and (1920,0,3840,1080) give
  // (0,0,3840,1080).
  for (const platform::ScreenRect& m : screens.monitors) {
    screens.desktop.left = std::min(screens.desktop.left, m.left);
    screens.desktop.top = std::min(screens.desktop.top, m.top);
    screens.desktop.right = std::max(screens.desktop.right, m.right);
    screens.desktop.bottom = std::max(screens.desktop.bottom, m.bottom);
  }
  const platform::ScreenRect frame = window_ ? window_->FrameSize() : platform::ScreenRect{};
  // Frame sizes hold the border thickness on each side, so left+right gives the total horizontal
  // border.
  screens.frameWidth = frame.left + frame.right;
  screens.frameHeight = frame.top + frame.bottom;
  return screens;
}

void TMainForm::Place(const TWindowPlacement& placement) {
  if (!window_) return;
  // No style means no frame; only Sizeable makes the frame resizable.
  window_->SetFrame(placement.style != TFrameStyle::None, placement.style == TFrameStyle::Sizeable);
  const platform::ScreenRect& c = placement.client;
  if (device_)
    device_->SetBounds({c.left, c.top, c.right, c.bottom}, {c.Width(), c.Height()}, placement.exclusive);
  else
    window_->SetBounds(c);
}

void TMainForm::ShowWindow() {
  if (window_) window_->Show();
}

void TMainForm::WakeUp() {
  // The posted event ends Run's wait early so engine events are dispatched without waiting for a
  // tick.
  platform::PostWakeUp();
}

}  // namespace zol

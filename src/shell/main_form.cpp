#include "shell/main_form.h"

#include <algorithm>
#include <filesystem>

#include "audio/silent_wave_out_device.h"
#include "foundation/log.h"
#include "foundation/ms_clock.h"
#include "model/show/zol_source.h"
#include "platform/display.h"
#include "platform/program_start.h"
#include "platform/special_folders.h"
#include "platform/virtual_key.h"
#include "platform/window_monitors.h"
#include "render/window_draw_device.h"
#include "shell/navigation_times.h"
#include "shell/viewer_process.h"

namespace zol {
namespace {

namespace vk = platform::vk;

constexpr const char* kErrorCaption = "Slideshow Error";
// Mouse events right after the window was made are left alone (the click
// that started the program may still be arriving).
constexpr int32_t kMouseQuietMs = 1000;
// Each wheel notch towards the user moves the show this far.
constexpr int32_t kWheelStepMs = 700;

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
  return options;
}

TProgramStarts ProgramStarts(TCommandLine& commandLine) {
  return commandLine.HasOption("allowrun") ? TProgramStarts::Allowed : TProgramStarts::Ask;
}

}  // namespace

TMainForm::TMainForm(TCommandLine& commandLine)
    : commandLine_(commandLine),
      runner_(ProgramStarts(commandLine),
              {[](std::string_view commands) {
                 return platform::AskYesNo("Slideshow",
                                           "This show wants to start other programs:\r\r" +
                                               std::string(commands) +
                                               "\r\rAllow this show to start programs?",
                                           "Allow", "Refuse");
               },
               [](std::string_view message) { platform::ShowWarningMessage("", std::string(message)); }}) {
  std::string error;
  window_ = platform::OutputWindow::Create("ZolViewer", {0, 0, 640, 480}, false, error);
  if (!window_) LogText("No window: " + error);
  viewer_ = MakeRef<TZolShowViewer>(*this, PlacementOptions(commandLine), EngineOptions(commandLine));
  viewer_->EnableSlideEndActions(true);
  viewer_->SetActionRoutine([this](const TZolActionInfo& action) { ExecuteAction(action); });
  viewer_->SetPositionRoutine([this](int32_t, bool ended) {
    if (ended && show_ && show_->EndMode() == TEndMode::Close) Close();
  });
  createdAt_ = MsClock();
}

TMainForm::~TMainForm() {
  viewer_ = nullptr;  // stops the engine before the window goes
  device_ = nullptr;
  window_.reset();
}

bool TMainForm::OpenFirstShow() {
  if (!window_) {
    platform::ShowWarningMessage(kErrorCaption, "No window can be opened on this display");
    return false;
  }
  return OpenShow(ShowRequestFromCommandLine(commandLine_), commandLine_.GetStartPosition());
}

bool TMainForm::OpenShow(const TShowRequest& request, StartPosition start) {
  std::string message;
  TRef<TZolShowLocator> locator;
  try {
    locator = OpenRequestedShow(request, message);
  } catch (const std::exception& e) {
    message = e.what();
  }
  if (!locator) {
    platform::ShowWarningMessage(kErrorCaption, message);
    return false;
  }
  TRef<TZolSource> show = MakeRef<TZolSource>(locator->AccessorRef(), locator->ProjectRef());
  locator_ = locator;
  show_ = show;
  mapping_ = MakeRef<TInputMappingClass>(*show);
  wheelEnabled_ = !show->Main().LockWheel();
  window_->SetTitle(show->Main().Caption());
  // Hidden at once (1), or after the interval (2, shown again by movement:
  // the main window's cursor monitor comes with the overlay).
  window_->SetCursorShown(show->Main().HideCursor() == 0);
  showFolder_ = std::filesystem::path(request.path).parent_path().string();
  double position = 0;
  if (start.isTime)
    position = start.index;
  else if (start.index > 0)
    position = SlideStartTime(*show, start.index - 1);
  viewer_->Open(locator->AccessorRef(), locator->ProjectRef(), position);
  viewer_->SetPaused(false);
  LogText("Open show: " + request.path);
  return true;
}

void TMainForm::Run() {
  while (!closing_) {
    if (std::optional<platform::TInputEvent> event = platform::WaitInputEvent(10)) HandleInput(*event);
    viewer_->DispatchEngineEvents();
  }
}

void TMainForm::HandleInput(const platform::TInputEvent& event) {
  using platform::TInputKind;
  const auto button = TMouseButton(event.button);
  switch (event.kind) {
    case TInputKind::Close:
      Close();
      break;
    case TInputKind::KeyDown:
      KeyDown(event.modifiers, event.key);
      break;
    case TInputKind::KeyUp:
    case TInputKind::WakeUp:
      break;
    case TInputKind::MouseMove:
      MouseEvent(event.modifiers, event.x, event.y, TMouseEventKind::Move, TMouseButton::None);
      break;
    case TInputKind::MouseDown:
      MouseEvent(event.modifiers, event.x, event.y, TMouseEventKind::ButtonDown, button);
      break;
    case TInputKind::MouseUp:
      MouseEvent(event.modifiers, event.x, event.y, TMouseEventKind::ButtonUp, button);
      break;
    case TInputKind::DoubleClick:
      // A double click arrives as a press followed by the double click.
      MouseEvent(event.modifiers, event.x, event.y, TMouseEventKind::ButtonDown, button);
      MouseEvent(event.modifiers, event.x, event.y, TMouseEventKind::DoubleClick, button);
      break;
    case TInputKind::Wheel:
      Wheel(event.modifiers, event.steps);
      break;
  }
}

void TMainForm::KeyDown(uint8_t modifiers, uint16_t key) {
  if (!mapping_) return;
  if (const TKeyMap* binding = mapping_->LookupKey(modifiers, key, TKeyEventKind::Down);
      binding && binding->Action()) {
    if (binding->Action().code == TActionCode::Help)
      viewer_->ShowHelp();
    else
      ExecuteAction(binding->Action());
    return;
  }
  // Without navigation keys, the keys that go on still release a show that
  // stands at a slide's end.
  TZolEngine* engine = viewer_->Engine();
  if (!mapping_->NavigationKeys() && engine && engine->AtBarrier())
    for (uint16_t go : {vk::kPause, vk::kSpace, vk::kNext, vk::kRight, vk::kBrowserForward, vk::kMediaNext,
                        vk::kMediaPlayPause})
      if (key == go) engine->ClearAtBarrier();
}

void TMainForm::MouseEvent(uint8_t modifiers, int x, int y, TMouseEventKind kind, TMouseButton button) {
  if (MsClock() - createdAt_ < kMouseQuietMs || !mapping_) return;
  const TZolActionInfo action = mapping_->LookupMouse(modifiers, x, y, kind, button);
  viewer_->Mouse({modifiers, x, y, kind, button}, action);
}

void TMainForm::Wheel(uint8_t modifiers, int steps) {
  if (!wheelEnabled_ || !show_ || steps == 0) return;
  const bool paused = viewer_->Paused();
  if ((modifiers & (platform::modifier::kShift | platform::modifier::kAlt | platform::modifier::kCtrl)) ==
      platform::modifier::kCtrl) {
    viewer_->SeekAndSetPaused(
        steps < 0 ? NextSlideTarget(*show_, Now(), paused) : PreviousSlideTarget(*show_, Now()), paused);
    return;
  }
  viewer_->SeekAndSetPaused(std::max(0.0, Now() - double(steps) * kWheelStepMs), paused);
}

double TMainForm::Now() const {
  return viewer_->Position();
}

bool TMainForm::ExecuteAction(const TZolActionInfo& action) {
  TZolEngine* engine = viewer_->Engine();
  const bool paused = viewer_->Paused();
  switch (action.code) {
    case TActionCode::Exit:
      Close();
      return true;
    case TActionCode::PrevSlide:
      if (show_) viewer_->SeekAndSetPaused(PreviousSlideTarget(*show_, Now()), paused);
      return true;
    case TActionCode::NextSlide:
      if (engine && engine->AtBarrier())
        engine->ClearAtBarrier();
      else if (show_)
        viewer_->SeekAndSetPaused(NextSlideTarget(*show_, Now(), paused), paused);
      return true;
    case TActionCode::Pause:
      if (engine && engine->AtBarrier())
        engine->ClearAtBarrier();
      else
        viewer_->SetPaused(!paused);
      return true;
    case TActionCode::GotoSlide: {
      if (!show_) return true;
      const int slide = action.number == -1 ? SlideById(*show_, action.text) : action.number - 1;
      viewer_->SeekAndSetPaused(SlideStartTime(*show_, slide), paused);
      return true;
    }
    case TActionCode::OpenWebsite: {
      std::string address = action.text;
      const std::string lower = [&] {
        std::string l = address;
        for (char& c : l) c = char(std::tolower(static_cast<unsigned char>(c)));
        return l;
      }();
      if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) address = "http://" + address;
      platform::OpenWithDesktop(address);
      return true;
    }
    case TActionCode::WriteEmail: {
      std::string address = action.text;
      if (address.rfind("mailto:", 0) != 0) address = "mailto:" + address;
      platform::OpenWithDesktop(address);
      return true;
    }
    case TActionCode::RunApp:
      runner_.Run(action.text, showFolder_);
      return true;
    case TActionCode::RunAppAndExit:
      Close();
      runner_.Run(action.text, showFolder_);
      return true;
    case TActionCode::Stop:
      viewer_->SeekAndSetPaused(0, true);
      return true;
    case TActionCode::CloseDialog:
      SetProcessExitCode(1);
      Close();
      return true;
    case TActionCode::GotoTime:
      viewer_->SeekAndSetPaused(action.number, paused);
      return true;
    default:
      LogText("Action " + std::to_string(int(action.code)) + " not handled by the window");
      return false;
  }
}

TRef<TDrawDevice> TMainForm::MakeOutputDevice() {
  device_ = MakeRef<TWindowDrawDevice>(*window_);
  return device_;
}

TPlacementScreens TMainForm::Screens() {
  TPlacementScreens screens;
  for (const platform::MonitorInfo& monitor : platform::ListMonitors())
    screens.monitors.push_back(monitor.bounds);
  if (screens.monitors.empty()) screens.monitors.push_back({0, 0, 1920, 1080});
  screens.desktop = screens.monitors.front();
  for (const platform::ScreenRect& m : screens.monitors) {
    screens.desktop.left = std::min(screens.desktop.left, m.left);
    screens.desktop.top = std::min(screens.desktop.top, m.top);
    screens.desktop.right = std::max(screens.desktop.right, m.right);
    screens.desktop.bottom = std::max(screens.desktop.bottom, m.bottom);
  }
  const platform::ScreenRect frame = window_ ? window_->FrameSize() : platform::ScreenRect{};
  screens.frameWidth = frame.left + frame.right;
  screens.frameHeight = frame.top + frame.bottom;
  return screens;
}

void TMainForm::Place(const TWindowPlacement& placement) {
  if (!window_) return;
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
  platform::PostWakeUp();
}

}  // namespace zol

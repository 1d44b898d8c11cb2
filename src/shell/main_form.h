// TMainForm: the program's one window. It opens the show the command line
// names, hands it to the viewer, and runs the message loop: keys, mouse and
// wheel go through the show's controls, the engine's reports come back
// through the viewer, the cursor hides as the show asks, and every request
// to close runs the close decision: leave, return to the presentation that
// opened this one, or run the program the show names for its exit.
// Programs a show starts need the user's consent (or -allowrun). Main
// thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/zol_show_viewer.h"
#include "foundation/command_line.h"
#include "model/objects/zol_action_info.h"
#include "package/show_locator.h"
#include "dialogs/picture_printer.h"
#include "platform/window_events.h"
#include "platform/window_output.h"
#include "shell/command_runner.h"
#include "shell/mouse_monitor.h"
#include "shell/show_control.h"

namespace zol {

class TMainForm : public TViewerWindow, public TShowControlHost {
 public:
  explicit TMainForm(TCommandLine& commandLine);
  ~TMainForm();

  // Opens the show the command line names and starts it; false (after the
  // message, or silently for a screen saver that is not to run) when it
  // cannot be opened or no window can be made.
  bool OpenFirstShow();
  // Runs the message loop until the window closes.
  void Run();
  // The first show was not opened, and rightly so: a screen saver that is
  // not to run now.
  bool EndedQuietly() const { return endedQuietly_; }

  bool ExecuteAction(const TZolActionInfo& action) { return control_.ExecuteAction(action); }

  // TViewerWindow
  TRef<TDrawDevice> MakeOutputDevice() override;
  TPlacementScreens Screens() override;
  void Place(const TWindowPlacement& placement) override;
  void ShowWindow() override;
  void WakeUp() override;

  // TShowControlHost
  void RequestExit() override;
  bool OpenPresentation(const std::string& command, bool andReturn) override;
  void Print() override;
  bool CursorShown() const override { return !monitor_.Hidden(); }

 private:
  bool OpenShow(const std::string& path, bool isExecutable, StartPosition start);
  void ApplyCursorHiding(const TZolSource& show);
  // The close decision: true when the window may close (the program ends).
  bool CanClose();
  void CloseWindow();
  void ShowEnded();
  void HandleInput(const platform::TInputEvent& event);
  void MouseEvent(const platform::TInputEvent& event, TMouseEventKind kind, TMouseButton button);
  void TickCursor();
  void CursorHidden(bool hidden);
  void ShowError(const std::string& text) const;
  // The frame captured for a print request: the print dialog runs.
  void PrintRequested(TRef<TPixelImage> frame);

  TCommandLine& commandLine_;
  std::unique_ptr<platform::OutputWindow> window_;
  TRef<TDrawDevice> device_;
  TCommandRunner runner_;
  TRef<TZolShowViewer> viewer_;
  TShowControl control_;
  TMouseMonitor monitor_;
  TRef<TZolShowLocator> locator_;
  // The project file -filename named (shows reopened by that name are
  // project files, every other name a package).
  std::string commandLineProject_;
  // The path the current show counts as running from (what a return to it
  // names), and the folder of the file opened, where names are looked for.
  std::string currentPath_;
  std::string currentFolder_;
  // "ZolVersion" of the first show: shows opened from it must match.
  std::string packageVersion_;
  // Commands that return to the presentations that opened the current one.
  std::vector<std::string> runStack_;
  bool reachedEnd_ = false;
  bool exitRequested_ = false;
  bool startupMode_ = false;
  bool closing_ = false;
  bool closed_ = false;
  bool endedQuietly_ = false;
  bool printing_ = false;
  // The printer Change Printer chose stays for the rest of the run.
  TPicturePrinter printer_;
  int32_t createdAt_ = 0;
};

}  // namespace zol

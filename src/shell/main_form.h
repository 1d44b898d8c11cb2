// TMainForm: the program's one window. It opens the show the command line
// names, hands it to the viewer, and runs the message loop: keys, mouse and
// wheel go through the show's bindings to the actions, the engine's reports
// come back through the viewer, and a show that ends on its own with end
// mode "close" closes the window. Programs a show starts need the user's
// consent (or -allowrun). Main thread.
#pragma once

#include <memory>
#include <string>

#include "engine/zol_show_viewer.h"
#include "foundation/command_line.h"
#include "model/objects/zol_action_info.h"
#include "package/show_locator.h"
#include "platform/window_events.h"
#include "platform/window_output.h"
#include "shell/command_runner.h"
#include "shell/input_mapping.h"
#include "shell/show_opener.h"

namespace zol {

class TMainForm : public TViewerWindow {
 public:
  explicit TMainForm(TCommandLine& commandLine);
  ~TMainForm();

  // Opens the show the command line names and starts it; false (after the
  // message) when it cannot be opened or no window can be made.
  bool OpenFirstShow();
  // Runs the message loop until the window closes.
  void Run();

  bool ExecuteAction(const TZolActionInfo& action);

  // TViewerWindow
  TRef<TDrawDevice> MakeOutputDevice() override;
  TPlacementScreens Screens() override;
  void Place(const TWindowPlacement& placement) override;
  void ShowWindow() override;
  void WakeUp() override;

 private:
  bool OpenShow(const TShowRequest& request, StartPosition start);
  void HandleInput(const platform::TInputEvent& event);
  void KeyDown(uint8_t modifiers, uint16_t key);
  void MouseEvent(uint8_t modifiers, int x, int y, TMouseEventKind kind, TMouseButton button);
  void Wheel(uint8_t modifiers, int steps);
  void Close() { closing_ = true; }
  double Now() const;

  TCommandLine& commandLine_;
  std::unique_ptr<platform::OutputWindow> window_;
  TRef<TDrawDevice> device_;
  TRef<TZolShowViewer> viewer_;
  TRef<TZolShowLocator> locator_;
  TRef<TZolSource> show_;
  TRef<TInputMappingClass> mapping_;
  TCommandRunner runner_;
  std::string showFolder_;
  bool wheelEnabled_ = true;
  bool closing_ = false;
  int32_t createdAt_ = 0;
};

}  // namespace zol

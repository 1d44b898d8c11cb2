// TShowControl: what the user's keys, clicks and wheel, and the actions of
// the show itself, do to playback. It holds the current show's bindings and
// runs every action: pause, next and previous slide, jumps, addresses,
// programs (through the consent-keeping runner), and hands what needs the
// window around it (leaving, opening another presentation, printing) to its
// host. The main window and the headless -events player share it, so a
// scripted key does exactly what a pressed one does. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/zol_show_viewer.h"
#include "foundation/ref.h"
#include "model/objects/zol_action_info.h"
#include "model/show/zol_source.h"
#include "shell/command_runner.h"
#include "shell/input_mapping.h"

namespace zol {

// What the controls need of the program around them.
class TShowControlHost {
 public:
  // The show or the user asks to leave: the window's close decision runs.
  virtual void RequestExit() = 0;
  // Opens the presentation COMMAND names (a command line of its own);
  // AND RETURN: its exit comes back here. Whether it was opened.
  virtual bool OpenPresentation(const std::string& command, bool andReturn) = 0;
  // Prints the slide on screen.
  virtual void Print() = 0;
  // Whether the cursor is shown: a hidden cursor's clicks run their
  // actions directly, without asking the objects under it.
  virtual bool CursorShown() const = 0;

 protected:
  ~TShowControlHost() = default;
};

class TShowControl {
 public:
  // Both VIEWER and HOST outlive the control.
  TShowControl(TZolShowViewer& viewer, TShowControlHost& host, TCommandRunner& runner)
      : viewer_(viewer), host_(host), runner_(runner) {}

  // The show now playing and the folder its relative program names are
  // found in; the bindings are made for it.
  void SetShow(TRef<TZolSource> show, std::string folder);
  TZolSource* Show() const { return show_.get(); }
  const TInputMappingClass* Mapping() const { return mapping_.get(); }
  // Started by another program: Enter leaves with exit code 1.
  void SetStartupMode(bool on) { startupMode_ = on; }

  void KeyDown(uint8_t modifiers, uint16_t key);
  void Mouse(uint8_t modifiers, int x, int y, TMouseEventKind kind, TMouseButton button);
  void Wheel(uint8_t modifiers, int steps);

  // Runs ACTION; false for codes that do nothing here and for a
  // presentation that could not be opened.
  bool ExecuteAction(const TZolActionInfo& action);
  // An action the engine asks for: ignored while another one from the
  // engine is still running (opening a show can report actions).
  void ActionFromEngine(const TZolActionInfo& action);

  // The 0-based slide on screen.
  int CurrentSlide() const;

  // Each wheel notch towards the user moves the show this far.
  static constexpr int32_t kWheelStepMs = 700;

 private:
  double Now() const { return viewer_.Position(); }

  TZolShowViewer& viewer_;
  TShowControlHost& host_;
  TCommandRunner& runner_;
  TRef<TZolSource> show_;
  TRef<TInputMappingClass> mapping_;
  std::string folder_;
  bool wheelEnabled_ = true;
  bool startupMode_ = false;
  bool actionBusy_ = false;
};

}  // namespace zol

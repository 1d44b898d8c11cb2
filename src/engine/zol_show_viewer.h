// TZolShowViewer: the main window's handle on playback. It makes the engine
// for the window's output, turns the window's requests (open, seek, pause,
// mouse, dialogs, capture) into engine requests, and turns the engine's
// reports back into window work: placing and showing the window, running
// actions, positions, captured frames. It never touches slides. Main
// thread; owned by the main window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/engine_options.h"
#include "engine/window_placement.h"
#include "engine/zol_engine.h"
#include "foundation/ini_file.h"
#include "package/file_accessor.h"
#include "render/draw_device.h"

namespace zol {

// What the viewer needs of the window it plays in.
class TViewerWindow {
 public:
  // The output device of the window's client area, for the engine to own.
  virtual TRef<TDrawDevice> MakeOutputDevice() = 0;
  // The monitors, the desktop and the frame's size, for placing the window.
  virtual TPlacementScreens Screens() = 0;
  // Gives the window its frame style, place and size (full screen or not).
  virtual void Place(const TWindowPlacement& placement) = 0;
  // Shows the window (called when the first frame is drawn).
  virtual void ShowWindow() = 0;
  // Called on the engine thread when the engine has events for the main
  // thread: wakes the message loop, which then calls DispatchEngineEvents.
  virtual void WakeUp() = 0;

 protected:
  ~TViewerWindow() = default;
};

class TZolShowViewer : public TRefObject {
 public:
  using TPositionRoutine = std::function<void(int32_t position, bool ended)>;
  using TActionRoutine = std::function<void(const TZolActionInfo& action)>;
  using TFrameRoutine = std::function<void(TRef<TPixelImage> frame)>;

  TZolShowViewer(TViewerWindow& window, TPlacementOptions placement, TEngineOptions engineOptions);
  // A viewer of ENGINE, already open and asked to be PAUSED or not, that
  // its owner steps on a virtual clock (a headless run): requests are
  // handled at the owner's next step, and the owner calls
  // DispatchEngineEvents after each.
  TZolShowViewer(TViewerWindow& window, TRef<TZolEngine> engine, bool paused);

  void EnableSlideEndActions(bool enabled);
  // The letterbox and empty-frame colour (0xRRGGBB); none: the show's.
  void SetBackgroundColor(std::optional<uint32_t> rgb);

  // Plays PROJECT (its files through ACCESSOR) from POSITION ms: the first
  // show makes the engine, places the window and starts the engine thread;
  // later ones go to the running engine as a request.
  void Open(TRef<TFileAccessor> accessor, TRef<TIniFile> project, double position);
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }
  // Moves to POSITION ms; ignored when negative.
  void Seek(double position);
  void SeekAndSetPaused(double position, bool paused);
  // A mouse event of the window; ACTION runs when no object takes it.
  void Mouse(const TMouseEvent& event, TZolActionInfo action = {});
  void ShowHelp();
  void CloseDialog();
  void CaptureFrame();
  // The window's contents were lost: the engine draws them again.
  void Redraw();

  // The last reported (or sought) position and the show's length, in ms.
  int32_t Position() const { return position_; }
  int32_t ShowLength() const { return showLength_; }
  TZolEngine* Engine() const { return engine_.get(); }

  void SetPositionRoutine(TPositionRoutine routine) { onPosition_ = std::move(routine); }
  void SetActionRoutine(TActionRoutine routine) { onAction_ = std::move(routine); }
  void SetFrameRoutine(TFrameRoutine routine) { onFrame_ = std::move(routine); }

  // Main thread: handles what the engine reported since the last call.
  void DispatchEngineEvents();

 protected:
  void Dispose() override;

 private:
  void MakeEngine(const TIniFile* project);
  void WireEngine(TRef<TZolEngine> engine);
  void HandleEvent(const TZolEventData& event);
  void PlaceWindow(const TWindowGeometry& geometry);
  bool EngineRuns() const;

  TViewerWindow& window_;
  TPlacementOptions placement_;
  TEngineOptions engineOptions_;
  TRef<TZolEngine> engine_;
  bool paused_ = true;
  int32_t position_ = 0;
  int32_t showLength_ = 0;
  std::optional<uint32_t> background_;
  bool endActions_ = false;
  bool shown_ = false;
  TPositionRoutine onPosition_;
  TActionRoutine onAction_;
  TFrameRoutine onFrame_;
};

}  // namespace zol

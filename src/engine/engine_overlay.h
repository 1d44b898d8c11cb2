// TEngineOverlay: what the engine needs of the overlay above the slides (the
// logo, the dialog stack and the navigation panel): it is told the show
// time, offered mouse events first, opens and closes dialogs, says whether
// a dialog that pauses the show is open, hides its panel, and is drawn as
// the frame's last item (drawing the letterbox bars through the frame root
// itself). The engine makes one per opened show through the factory it was
// given; without one it draws the bars in its place. Engine thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/ini_file.h"
#include "foundation/ref.h"
#include "model/objects/slide_mouse_event.h"
#include "model/objects/zol_dialog.h"
#include "package/file_accessor.h"
#include "render/draw_item.h"
#include "render/geometry.h"

namespace zol {

class TRootItem;
class TZolObject;

// What the navigation panel is doing, for the window's cursor.
enum class TPanelState : int32_t {
  Hidden = 0,  // no panel, or the mouse rested longer than the hide interval
  Shown = 1,
  PointerOver = 2,  // the pointer is over the panel
};

struct TOverlayMouseResult {
  bool taken = false;         // the overlay handled the event
  TZolObject* hit = nullptr;  // the object under the pointer (a dialog's), if any
  TZolActionInfo action;      // what the engine runs for it
};

class TEngineOverlay : public TDrawItem {
 public:
  // The show time, ms, every step.
  virtual void Tick(double time) = 0;
  virtual TOverlayMouseResult MouseEvent(TMouseEventKind kind, int32_t x, int32_t y, TMouseButton button,
                                         uint8_t modifiers) = 0;
  // Shows DIALOG above the others.
  virtual void OpenDialog(TRef<TZolDialog> dialog) = 0;
  // Closes dialog INDEX (bottom first); -1 the top one.
  virtual void CloseDialog(int index) = 0;
  // Closes the dialogs that pause the show (before actions that move on).
  virtual void DropPausingDialogs() = 0;
  // The top dialog; none when no dialog is open.
  virtual TZolDialog* TopDialog() = 0;
  virtual bool PausingDialogOpen() = 0;
  virtual TPanelState PanelState() = 0;
  virtual void HidePanel() = 0;
  // Leaves the panel out of the frames drawn meanwhile (captures for printing).
  virtual void SetSkipPanelImages(bool skip) = 0;
};

// What an overlay is made from. The routines call back into the engine on
// its own thread.
struct TOverlaySetup {
  TRef<TFileAccessor> accessor;
  TRef<TIniFile> project;
  TRect slideRect;  // output pixels
  TSize outputSize;
  // The frame root, whose letterbox bars the overlay draws below its panel.
  TRootItem* root = nullptr;
  std::function<bool()> running;                 // the show runs
  std::function<void(double time)> seek;         // to a show time, ms
  std::function<void(double volume)> setVolume;  // 0 ... 1
  double volume = 1;
  double showLength = 0;  // ms
  // The engine's ms clock (virtual in headless runs): fades and the panel's
  // rest run on it.
  std::function<double()> clock;
};

using TOverlayFactory = std::function<TRef<TEngineOverlay>(const TOverlaySetup& setup)>;

}  // namespace zol

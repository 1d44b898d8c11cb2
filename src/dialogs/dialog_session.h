// TDialogSession: one modal run of a dialog of the kit on a host: attaches
// the items, moves the keyboard focus (Tab, Shift+Tab, clicks), types into
// edits, presses buttons and check boxes (Space, Enter, Esc, the mouse),
// draws after every input and ends when a command ends the dialog or the
// window is closed (Cancel). Lives for one ShowModal; main thread.
#pragma once

#include "dialogs/dialog_dpi.h"
#include "dialogs/dialog_host.h"
#include "dialogs/dialog_painter.h"

namespace zol {

class TDialog;
class TDialogItem;

class TDialogSession {
 public:
  TDialogSession(TDialog& dialog, TDialogHost& host, const TDialogDpi& dpi);
  ~TDialogSession();
  void Run();

  // The id Enter stands for: the focused push button's, else the default
  // button's, else OK (1).
  int32_t EnterId() const;

 private:
  void Handle(const TDialogEvent& event);
  void Key(uint16_t key, uint8_t modifiers);
  void Mouse(const TDialogEvent& event);
  void MoveFocus(int direction);
  TDialogItem* ItemAt(int32_t x, int32_t y) const;
  void Present();

  TDialog& dialog_;
  TDialogHost& host_;
  TDialogDpi dpi_;
  TDialogPainter painter_;
  TDialogItem* focus_ = nullptr;
  TDialogItem* capture_ = nullptr;
};

}  // namespace zol

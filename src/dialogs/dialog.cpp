/*
 * Writes the dialog's template from its own fields, followed by each item's entry in list order.
 * It passes attach, state and detach calls on to the items. ShowModal opens a host window, lets a
 * TDialogSession drive it and returns what EndDialog stored, or 0 when nothing did.
 */
#include "dialogs/dialog.h"

#include <algorithm>

#include "dialogs/dialog_error.h"
#include "dialogs/dialog_session.h"

namespace zol {

TDialog::~TDialog() {
  items_.clear();
}

void TDialog::Remove(TDialogItem& item) {
  // Matches by identity; an item that is not in the list leaves it unchanged.
  std::erase_if(items_, [&](const TRef<TDialogItem>& i) { return i.get() == &item; });
}

void TDialog::WriteTemplateEntry(TDialogStream& stream, const TDialogDpi& dpi) const {
  stream.WriteDword(dialog_style::kDialog);
  stream.WriteDword(0);
  stream.WriteWord(uint16_t(items_.size()));
  stream.WriteWord(0);
  stream.WriteWord(0);
  stream.WriteWord(uint16_t(dpi.Scale(width_)));
  stream.WriteWord(uint16_t(dpi.Scale(height_)));
  stream.WriteWord(0);  // no menu
  stream.WriteWord(0);  // the standard dialog class
  stream.WriteText(text_);
  stream.WriteWord(0);
  stream.WriteWord(uint16_t(dpi.FontSize()));
  stream.WriteText("MS Shell Dlg 2");
  stream.WriteWord(0);
  for (const TRef<TDialogItem>& item : items_) item->WriteTemplateEntry(stream, dpi);
}

std::string TDialog::TemplateBytes(const TDialogDpi& dpi) const {
  TDialogStream stream;
  WriteTemplateEntry(stream, dpi);
  return std::string(stream.View());
}

void TDialog::Attach() {
  TCustomDialogItem::Attach();
  // The dialog attaches before its items; Detach reverses that order.
  for (const TRef<TDialogItem>& item : items_) item->Attach();
}

void TDialog::InitState() {
  for (const TRef<TDialogItem>& item : items_) item->InitState();
}

void TDialog::Detach() {
  for (const TRef<TDialogItem>& item : items_) item->Detach();
  TCustomDialogItem::Detach();
}

void TDialog::Command(int32_t id) {
  EndDialog(id);
}

// Ending() reports the flag; ShowModal clears both before each run.
void TDialog::EndDialog(int32_t result) {
  result_ = result;
  ending_ = true;
}

int32_t TDialog::ShowModal(TDialogHost& host) {
  // The template is what a desktop dialog manager would be given; writing
  // it checks that every item fits the format before anything is shown.
  const TDialogDpi dpi = host.Dpi();
  (void)TemplateBytes(dpi);
  TDialogWindowSetup setup;
  setup.caption = text_;
  setup.width = dpi.Scale(width_);
  setup.height = dpi.Scale(height_);
  setup.placement = placement_;
  setup.owner = owner_;
  std::string error;
  // Throws before any state changes, so a failed open leaves the result and host_ as they were.
  if (!host.Open(setup, error)) throw EDialogError("The dialog cannot be shown: " + error);
  result_ = 0;
  ending_ = false;
  // host_ is restored on both exits. When the session throws, items still attached are detached
  // and the window is closed before the exception goes on.
  TDialogHost* previousHost = host_;
  host_ = &host;
  try {
    TDialogSession session(*this, host, dpi);
    session.Run();
  } catch (...) {
    host_ = previousHost;
    if (Attached()) Detach();
    host.Close();
    throw;
  }
  host_ = previousHost;
  host.Close();
  return result_;
}

}  // namespace zol

// TDialog: a dialog of the kit: its caption (the item text), client size
// (design pixels), placement mode and items in creation order. It writes
// itself as an in-memory dialog template, and runs modally on a host: the
// controls are drawn by the kit, keys and the mouse move the focus and
// press buttons, and the id of the command that ended it is the result.
// After the run the edits hold the typed text and the check boxes their
// mark. Created for one showing; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_host.h"
#include "dialogs/dialog_item.h"
#include "foundation/ref.h"

namespace zol {

class TDialog : public TCustomDialogItem {
 public:
  TDialog() = default;
  ~TDialog() override;

  // A new item of kind T, appended to the list with its kind's default size.
  template <class T>
  T& Create() {
    TRef<T> item = MakeRef<T>(*this);
    int32_t w = 0, h = 0;
    item->DefaultSize(w, h);
    item->SetBounds(0, 0, w, h);
    items_.push_back(item);
    return *item;
  }
  // Takes ITEM out of the list (and frees it unless held elsewhere).
  void Remove(TDialogItem& item);
  const std::vector<TRef<TDialogItem>>& Items() const { return items_; }

  int32_t Placement() const { return placement_; }
  void SetPlacement(int32_t mode) { placement_ = mode; }
  int32_t Result() const { return result_; }
  // The owner's client area on the desktop (placement 1).
  void SetOwner(std::optional<TDialogScreenRect> owner) { owner_ = owner; }
  // The host the dialog runs on (set while it runs), for dialogs it opens.
  TDialogHost* Host() const { return host_; }

  // The in-memory template at DPI.
  void WriteTemplateEntry(TDialogStream& stream, const TDialogDpi& dpi) const override;
  std::string TemplateBytes(const TDialogDpi& dpi) const;

  void Attach() override;
  void InitState() override;
  void Detach() override;

  // A command with a non-zero id: the dialog ends with it as its result.
  virtual void Command(int32_t id);
  // Ends the run with RESULT.
  void EndDialog(int32_t result);
  bool Ending() const { return ending_; }

  // Runs the dialog on HOST until a command ends it; its result. Closing the
  // window is Cancel (2). Fails (EDialogError) when no window can be made.
  int32_t ShowModal(TDialogHost& host);

 private:
  std::vector<TRef<TDialogItem>> items_;
  int32_t placement_ = 0;
  int32_t result_ = 0;
  bool ending_ = false;
  std::optional<TDialogScreenRect> owner_;
  TDialogHost* host_ = nullptr;
};

}  // namespace zol

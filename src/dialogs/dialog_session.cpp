/*
 * Drives one modal run. The constructor attaches the dialog and gives the focus to the first tab
 * stop; Run repaints after each host event until the dialog is ending, then detaches. Keys act on
 * the dialog first (Tab, Enter, Esc) and then on the focused edit or button. Mouse events go to
 * the item under the pointer, or to the item captured by a left press, in that item's own pixels.
 * focus_ and capture_ are raw pointers into the dialog's item list.
 */
#include "dialogs/dialog_session.h"

#include "dialogs/dialog.h"

namespace zol {
namespace {

bool IsPushButton(const TDialogItem& item) {
  // A low style nibble of 0 or 1 counts as a push button; a check box (3) does not.
  return item.WindowClass() == TDialogClass::Button && (item.Style() & 0xF) <= 1;
}

}  // namespace

TDialogSession::TDialogSession(TDialog& dialog, TDialogHost& host, const TDialogDpi& dpi)
    : dialog_(dialog), host_(host), dpi_(dpi), painter_(dpi) {
  dialog_.Attach();
  dialog_.InitState();
  // The keyboard starts on the first control that takes it.
  for (const TRef<TDialogItem>& item : dialog_.Items())
    if (item->TabStop()) {
      focus_ = item.get();
      break;
    }
}

TDialogSession::~TDialogSession() {
  // Detaches only when Run did not, e.g. when Run was left by an exception.
  if (dialog_.Attached()) dialog_.Detach();
}

void TDialogSession::Run() {
  Present();
  while (!dialog_.Ending()) {
    Handle(host_.NextEvent());
    Present();
  }
  dialog_.Detach();
}

void TDialogSession::Present() {
  host_.Present(*painter_.Paint(dialog_, focus_));
}

void TDialogSession::Handle(const TDialogEvent& event) {
  switch (event.kind) {
    case TDialogEventKind::Close:
      // Closing the window is Cancel: nothing a dialog asks for is given by it.
      dialog_.Command(2);
      break;
    case TDialogEventKind::KeyDown:
      Key(event.key, event.modifiers);
      break;
    case TDialogEventKind::Text:
      if (focus_ && focus_->WindowClass() == TDialogClass::Edit)
        static_cast<TCustomDialogEdit*>(focus_)->Insert(event.text);
      break;
    case TDialogEventKind::MouseMove:
    case TDialogEventKind::MouseDown:
    case TDialogEventKind::MouseUp:
      Mouse(event);
      break;
  }
}

int32_t TDialogSession::EnterId() const {
  if (focus_ && IsPushButton(*focus_)) return focus_->Id();
  for (const TRef<TDialogItem>& item : dialog_.Items())
    if (IsPushButton(*item) && static_cast<const TDialogButton&>(*item).IsDefault()) return item->Id();
  return 1;
}

void TDialogSession::Key(uint16_t key, uint8_t modifiers) {
  using namespace dialog_key;
  if (modifiers & kAlt) {
    // An Alt combination goes to the dialog itself as the plain key.
    focus_ = nullptr;
    // The focus stays cleared, so later keys reach no item until Tab or a click sets it again.
    modifiers &= uint8_t(~kAlt);
  }
  switch (key) {
    case kTab:
      MoveFocus(modifiers & kShift ? -1 : 1);
      return;
    case kReturn:
      // A focused push button whose id is 0 makes Enter do nothing.
      if (const int32_t id = EnterId(); id != 0) dialog_.Command(id);
      return;
    case kEscape:
      dialog_.Command(2);
      return;
    default:
      break;
  }
  if (!focus_) return;
  if (focus_->WindowClass() == TDialogClass::Edit) {
    auto* edit = static_cast<TCustomDialogEdit*>(focus_);
    switch (key) {
      case kBack:
        edit->Erase(false);
        break;
      case kDelete:
        edit->Erase(true);
        break;
      case kLeft:
        edit->MoveCaret(-1);
        break;
      case kRight:
        edit->MoveCaret(1);
        break;
      case kHome:
        edit->CaretHome();
        break;
      case kEnd:
        edit->CaretEnd();
        break;
      default:
        break;
    }
  } else if (focus_->WindowClass() == TDialogClass::Button && key == kSpace) {
    focus_->Click();
  }
}

void TDialogSession::MoveFocus(int direction) {
  const auto& items = dialog_.Items();
  const int n = int(items.size());
  if (n == 0) return;
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (items[size_t(i)].get() == focus_) start = i;
  // With no focus, Tab starts at the first item and Shift+Tab at the last.
  if (start < 0) start = direction > 0 ? n - 1 : 0;
  for (int step = 1; step <= n; ++step) {
    // E.g. with n = 4, start 0 and direction -1: ((0 - 1) % 4 + 4) % 4 = 3. The last step comes
    // back to the start itself, and if there is no tab stop the focus stays unchanged.
    const int i = ((start + direction * step) % n + n) % n;
    if (items[size_t(i)]->TabStop()) {
      focus_ = items[size_t(i)].get();
      return;
    }
  }
}

TDialogItem* TDialogSession::ItemAt(int32_t x, int32_t y) const {
  // The last created control lies on top.
  const auto& items = dialog_.Items();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const int32_t l = dpi_.Scale((*it)->Left()), t = dpi_.Scale((*it)->Top());
    if (x >= l && y >= t && x < l + dpi_.Scale((*it)->Width()) && y < t + dpi_.Scale((*it)->Height()))
      return it->get();
  }
  return nullptr;
}

void TDialogSession::Mouse(const TDialogEvent& event) {
  // A left press captures its item, so the moves and the release that follow reach that item even
  // outside it; a release outside its area is then no click.
  TDialogItem* target = capture_ ? capture_ : ItemAt(event.x, event.y);
  if (event.kind == TDialogEventKind::MouseDown && event.button == 1) {
    if (target && target->TabStop()) focus_ = target;
    capture_ = target;
  }
  // The capture is released before dispatch, because the target was already chosen above.
  if (event.kind == TDialogEventKind::MouseUp) capture_ = nullptr;
  if (!target) return;
  TDialogEvent local = event;
  local.x -= dpi_.Scale(target->Left());
  local.y -= dpi_.Scale(target->Top());
  // The item may end the dialog; it stays alive until the run is over.
  TRef<TDialogItem> hold(target);
  target->FilterMessage(local, dpi_.Scale(target->Width()), dpi_.Scale(target->Height()));
}

}  // namespace zol

/*
 * Feeds queued events to dialogs and records each opened window in shown_, while open_ is a stack
 * of indices of windows still open, so Present and Close act on the newest one.
 */
#include "dialogs/scripted_dialog_host.h"

#include "foundation/utf8.h"

namespace zol {

void TScriptedDialogHost::Type(const std::string& text, bool enter) {
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    // Steps one UTF-8 character at a time, so a multibyte character arrives as a single Type
    // event.
    utf8::Next(text, pos);
    Push(TDialogEvent::Type(text.substr(start, pos - start)));
  }
  if (enter) Push(TDialogEvent::Key(dialog_key::kReturn));
}

void TScriptedDialogHost::Click(int32_t x, int32_t y) {
  Push(TDialogEvent::Mouse(TDialogEventKind::MouseDown, x, y));
  Push(TDialogEvent::Mouse(TDialogEventKind::MouseUp, x, y));
}

bool TScriptedDialogHost::Open(const TDialogWindowSetup& setup, std::string&) {
  // Open never fails; the record starts without a picture.
  shown_.push_back({setup, nullptr});
  open_.push_back(shown_.size() - 1);
  return true;
}

TDialogEvent TScriptedDialogHost::NextEvent() {
  // An empty queue answers with a close, so a modal loop ends instead of waiting.
  if (queue_.empty()) return TDialogEvent::CloseWindow();
  TDialogEvent event = std::move(queue_.front());
  queue_.pop_front();
  return event;
}

void TScriptedDialogHost::Present(const TPixelImage& picture) {
  if (open_.empty()) return;
  // The record keeps its own copy of the pixels as they were when presented.
  auto copy = MakeRef<TPixelImage>(picture.Width(), picture.Height(), picture.Format());
  copy->CopyFrom(picture);
  shown_[open_.back()].lastPicture = copy;
}

void TScriptedDialogHost::Close() {
  // shown_ is left intact, so records outlive their windows.
  if (!open_.empty()) open_.pop_back();
}

}  // namespace zol

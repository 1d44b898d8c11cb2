/*
 * Gives the controls their run-time behaviour. Buttons and check boxes pass a non-zero id to the
 * owning dialog's Command once attached. Check boxes and edits work on a live copy that Detach
 * commits back. Edit text is UTF-8 bytes, and caret moves and erasures step over whole characters.
 */
#include "dialogs/dialog_controls.h"

#include "dialogs/dialog.h"

namespace zol {
namespace {

// A UTF-8 continuation byte, 10xxxxxx.
bool Continuation(char c) {
  return (uint8_t(c) & 0xC0) == 0x80;
}

}  // namespace

void TDialogButton::Click() {
  TDialogItem::Click();
  if (id_ != 0 && attached_) owner_->Command(id_);
}

void TDialogCheckBox::Detach() {
  checked_ = live_;
  TDialogItem::Detach();
}

void TDialogCheckBox::Click() {
  // An automatic check box flips its own mark.
  Toggle();
  // The mark is already flipped here, so Command's handler sees the new state.
  TDialogItem::Click();
  if (id_ != 0 && attached_) owner_->Command(id_);
}

uint32_t TCustomDialogEdit::Style() const {
  uint32_t style = dialog_style::kChildVisible | dialog_style::kTabStop | dialog_style::kClipSiblings |
                   dialog_style::kBorder | 0x40;
  if (password_) style |= 0x20;
  if (multiLine_) style |= 0x4;
  if (readOnly_) style |= 0x800;
  if (scrollBars_ == TScrollBars::Vertical || scrollBars_ == TScrollBars::Both) style |= dialog_style::kVScroll;
  if (scrollBars_ == TScrollBars::Horizontal || scrollBars_ == TScrollBars::Both) style |= dialog_style::kHScroll;
  if (!noAutoHScroll_) style |= 0x80;
  return style;
}

void TCustomDialogEdit::Attach() {
  TDialogItem::Attach();
  // Clipped to kMaxLength bytes, with the caret at the end.
  live_ = text_.substr(0, kMaxLength);
  caret_ = live_.size();
}

void TCustomDialogEdit::Detach() {
  text_ = live_;
  TDialogItem::Detach();
}

void TCustomDialogEdit::Insert(std::string_view text) {
  if (readOnly_) return;
  std::string clean;
  for (char c : text)
    // One line: control characters never enter the text.
    if (uint8_t(c) >= 0x20 && c != 0x7F) clean += c;
  // An insert that would pass kMaxLength is dropped whole, not cut: 32760 bytes plus 10 stays at
  // 32760.
  if (live_.size() + clean.size() > kMaxLength) return;
  live_.insert(caret_, clean);
  caret_ += clean.size();
}

void TCustomDialogEdit::Erase(bool forward) {
  if (readOnly_) return;
  if (forward) {
    if (caret_ >= live_.size()) return;
    size_t end = caret_ + 1;
    while (end < live_.size() && Continuation(live_[end])) ++end;
    live_.erase(caret_, end - caret_);
  } else {
    if (caret_ == 0) return;
    // Walks back to the lead byte: with "aé" (61 C3 A9) and the caret at 3, start moves from 2 to
    // 1 and both bytes of é go, leaving the caret at 1.
    size_t start = caret_ - 1;
    while (start > 0 && Continuation(live_[start])) --start;
    live_.erase(start, caret_ - start);
    caret_ = start;
  }
}

void TCustomDialogEdit::MoveCaret(int direction) {
  if (direction < 0 && caret_ > 0) {
    --caret_;
    while (caret_ > 0 && Continuation(live_[caret_])) --caret_;
  } else if (direction > 0 && caret_ < live_.size()) {
    ++caret_;
    while (caret_ < live_.size() && Continuation(live_[caret_])) ++caret_;
  }
}

}  // namespace zol

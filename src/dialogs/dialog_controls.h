// The control kinds of the kit: push buttons (one may be the default
// button), check boxes, edits (with the password mask) and static texts,
// with the default sizes and window styles their template entries carry.
// Owned by their dialog; main thread.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/dialog_item.h"

namespace zol {

class TDialogCustomButton : public TDialogItem {
 public:
  explicit TDialogCustomButton(TDialog& owner) : TDialogItem(owner) { tabStop_ = true; }
  uint32_t Style() const override { return dialog_style::kChildVisible | dialog_style::kTabStop | ButtonStyle(); }
  TDialogClass WindowClass() const override { return TDialogClass::Button; }
  virtual uint32_t ButtonStyle() const = 0;
};

class TDialogButton : public TDialogCustomButton {
 public:
  using TDialogCustomButton::TDialogCustomButton;
  bool IsDefault() const { return default_; }
  void SetDefault(bool on) { default_ = on; }
  void DefaultSize(int32_t& width, int32_t& height) const override { width = 50, height = 14; }
  uint32_t ButtonStyle() const override { return default_ ? 1 : 0; }
  void Click() override;

 private:
  bool default_ = false;
};

class TDialogCheckBox : public TDialogCustomButton {
 public:
  using TDialogCustomButton::TDialogCustomButton;
  bool Checked() const { return checked_; }
  void SetChecked(bool on) { checked_ = on; }
  // The mark shown while the dialog runs.
  bool LiveChecked() const { return live_; }
  void Toggle() { live_ = !live_; }
  void DefaultSize(int32_t& width, int32_t& height) const override { width = 50, height = 8; }
  uint32_t ButtonStyle() const override { return 3; }
  void InitState() override { live_ = checked_; }
  void Detach() override;
  void Click() override;

 private:
  bool checked_ = false;
  bool live_ = false;
};

enum class TScrollBars : uint8_t { None, Vertical, Horizontal, Both };

class TCustomDialogEdit : public TDialogItem {
 public:
  explicit TCustomDialogEdit(TDialog& owner) : TDialogItem(owner) { tabStop_ = true; }

  bool Password() const { return password_; }
  void SetPassword(bool on) { password_ = on; }
  void SetMultiLine(bool on) { multiLine_ = on; }
  void SetReadOnly(bool on) { readOnly_ = on; }
  bool ReadOnly() const { return readOnly_; }
  void SetClientEdge(bool on) { clientEdge_ = on; }
  void SetNoAutoHScroll(bool on) { noAutoHScroll_ = on; }
  void SetScrollBars(TScrollBars bars) { scrollBars_ = bars; }

  void DefaultSize(int32_t& width, int32_t& height) const override { width = 50, height = 12; }
  uint32_t Style() const override;
  uint32_t ExStyle() const override { return clientEdge_ ? dialog_style::kClientEdge : 0; }
  TDialogClass WindowClass() const override { return TDialogClass::Edit; }
  void Attach() override;
  void Detach() override;

  // The text being edited and the caret (a byte offset at a character start).
  const std::string& LiveText() const { return live_; }
  size_t Caret() const { return caret_; }
  void Insert(std::string_view text);
  void Erase(bool forward);
  void MoveCaret(int direction);  // -1 left, +1 right
  void CaretHome() { caret_ = 0; }
  void CaretEnd() { caret_ = live_.size(); }

  // Longest text an edit holds, bytes (the window's usual limit).
  static constexpr size_t kMaxLength = 32767;

 private:
  bool password_ = false;
  bool multiLine_ = false;
  bool readOnly_ = false;
  bool clientEdge_ = true;
  bool noAutoHScroll_ = false;
  TScrollBars scrollBars_ = TScrollBars::None;
  std::string live_;
  size_t caret_ = 0;
};

class TDialogEdit : public TCustomDialogEdit {
 public:
  using TCustomDialogEdit::TCustomDialogEdit;
};

class TDialogStatic : public TDialogItem {
 public:
  using TDialogItem::TDialogItem;
  void DefaultSize(int32_t& width, int32_t& height) const override { width = 50, height = 8; }
  uint32_t Style() const override { return dialog_style::kChildVisible; }
  TDialogClass WindowClass() const override { return TDialogClass::Static; }
};

}  // namespace zol

// TCustomDialogItem and TDialogItem: the parts of a dialog of the kit. An
// item has its text and its bounds (design pixels at 96 dpi), writes its
// entry of the in-memory template, and while its dialog runs is "attached":
// it holds the live state of its control (an edit's text, a check box's
// mark), filters the mouse events that reach it (pressed, click
// notification) and copies that state back when the dialog ends. Items are
// owned by their dialog (TDialog::Create) in creation order. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dialogs/dialog_dpi.h"
#include "dialogs/dialog_input.h"
#include "dialogs/dialog_stream.h"
#include "foundation/ref_object.h"

namespace zol {

class TDialog;

// Window styles of the template (the values the template format defines).
namespace dialog_style {
constexpr uint32_t kChildVisible = 0x50000000, kTabStop = 0x00010000, kClipSiblings = 0x04000000,
                   kBorder = 0x00800000, kVScroll = 0x00200000, kHScroll = 0x00100000, kClientEdge = 0x200;
constexpr uint32_t kDialog = 0x94C809C5;
}  // namespace dialog_style

// The classes of the controls, by their standard atoms.
enum class TDialogClass : uint16_t { Button = 0x0080, Edit = 0x0081, Static = 0x0082 };

class TCustomDialogItem : public TRefObject {
 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  int32_t Left() const { return left_; }
  int32_t Top() const { return top_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    left_ = left, top_ = top, width_ = width, height_ = height;
  }
  bool Attached() const { return attached_; }
  bool Pressed() const { return pressed_; }
  // Called when the left button is pressed and released inside the item.
  void SetOnClick(std::function<void(TCustomDialogItem&)> onClick) { onClick_ = std::move(onClick); }

  virtual void WriteTemplateEntry(TDialogStream& stream, const TDialogDpi& dpi) const = 0;
  // The dialog's run starts: the control exists from now on.
  virtual void Attach() { attached_ = true; }
  // The control takes its state from the item's fields.
  virtual void InitState() {}
  // The run ends: the control's state goes back into the item's fields.
  virtual void Detach() { attached_ = false, pressed_ = false; }
  virtual void Click() {
    if (onClick_) onClick_(*this);
  }
  // Every mouse event that reaches the item, in its own client pixels
  // (scaled), passes here first.
  virtual void FilterMessage(const TDialogEvent& event, int32_t clientWidth, int32_t clientHeight);

 protected:
  std::string text_;
  int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool attached_ = false;
  bool pressed_ = false;
  std::function<void(TCustomDialogItem&)> onClick_;
};

class TDialogItem : public TCustomDialogItem {
 public:
  explicit TDialogItem(TDialog& owner) : owner_(&owner) {}

  TDialog& Owner() const { return *owner_; }
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool on) { tabStop_ = on; }
  int32_t Id() const { return id_; }
  void SetId(int32_t id) { id_ = id; }

  void WriteTemplateEntry(TDialogStream& stream, const TDialogDpi& dpi) const override;

  virtual void DefaultSize(int32_t& width, int32_t& height) const = 0;
  virtual uint32_t Style() const = 0;
  virtual uint32_t ExStyle() const { return 0; }
  virtual TDialogClass WindowClass() const = 0;

 protected:
  TDialog* owner_;
  bool tabStop_ = false;
  int32_t id_ = 0;
};

}  // namespace zol

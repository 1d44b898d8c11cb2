/*
 * Detects clicks from the mouse events that reach an item, and writes the item's entry into the
 * dialog's in-memory template.
 */
#include "dialogs/dialog_item.h"

namespace zol {

// A click needs a left press inside, then a release inside while still pressed; a release of any
// button clears the pressed state, and a move never changes it.
void TCustomDialogItem::FilterMessage(const TDialogEvent& event, int32_t clientWidth, int32_t clientHeight) {
  const bool inside = event.x >= 0 && event.y >= 0 && event.x < clientWidth && event.y < clientHeight;
  if (event.kind == TDialogEventKind::MouseDown && event.button == 1 && inside) pressed_ = true;
  if (event.kind == TDialogEventKind::MouseUp) {
    const bool click = event.button == 1 && inside && pressed_;
    pressed_ = false;
    if (click) Click();
  }
}

void TDialogItem::WriteTemplateEntry(TDialogStream& stream, const TDialogDpi& dpi) const {
  stream.AlignDword();
  stream.WriteDword(Style());
  stream.WriteDword(ExStyle());
  stream.WriteWord(uint16_t(dpi.Scale(left_)));
  stream.WriteWord(uint16_t(dpi.Scale(top_)));
  stream.WriteWord(uint16_t(dpi.Scale(width_)));
  stream.WriteWord(uint16_t(dpi.Scale(height_)));
  stream.WriteWord(uint16_t(id_));
  // The template's marker that the class is given as the standard atom that follows.
  stream.WriteWord(0xFFFF);
  stream.WriteWord(uint16_t(WindowClass()));
  if (!text_.empty()) stream.WriteText(text_);
  stream.WriteWord(0);
  stream.WriteWord(0);  // no creation data
}

}  // namespace zol

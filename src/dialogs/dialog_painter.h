// TDialogPainter: draws a running dialog of the kit into a picture of its
// client size: the face, static texts, push buttons (the default one with a
// heavier frame, a pressed one sunken), check boxes with their mark, edits
// with their text (bullets in place of a password) and caret, and the focus
// frame. Texts come from the program's own text renderer in the default
// font, sized for the screen's dots per inch. One per run; main thread.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "dialogs/dialog_dpi.h"
#include "foundation/ref.h"
#include "render/pixel_image.h"

namespace zol {

class TDialog;
class TDialogItem;

// The colours of the kit's controls.
namespace dialog_color {
constexpr uint32_t kFace = 0xFFF0F0F0, kText = 0xFF000000, kFrame = 0xFF7A7A7A, kEditBack = 0xFFFFFFFF,
                   kButton = 0xFFE1E1E1, kPressed = 0xFFCCE4F7, kFocus = 0xFF0078D7;
}

class TDialogPainter {
 public:
  explicit TDialogPainter(const TDialogDpi& dpi) : dpi_(dpi) {}

  // The whole dialog, FOCUS the item with the keyboard focus (none: null).
  TRef<TPixelImage> Paint(const TDialog& dialog, const TDialogItem* focus);

 private:
  void DrawItem(TPixelImage& target, const TDialogItem& item, bool focused);
  // TEXT at (X, Y) (its top-left), clipped to CLIP; its width.
  int DrawText(TPixelImage& target, const std::string& text, int x, int y, const TRect& clip, bool centred);
  const TPixelImage* TextPicture(const std::string& text);
  void Frame(TPixelImage& target, const TRect& r, uint32_t color, int thickness);

  TDialogDpi dpi_;
  double textScale_ = 0;
  std::map<std::string, TRef<TPixelImage>> texts_;
};

}  // namespace zol

/*
 * Turns a dialog's items into one ARGB picture: each item's design rectangle is scaled to screen
 * pixels and drawn according to its window class. Its texts are rendered once by the text
 * renderer, cached by string and blended onto the picture. Paint fills the face and then draws the
 * items in creation order, so later ones cover earlier ones. DrawItem picks each control's look,
 * DrawText and TextPicture place the cached text pictures, and Frame draws the outlines. The text
 * scale is fixed when the first text is rendered and reused for the painter's life.
 */
#include "dialogs/dialog_painter.h"

#include <algorithm>
#include <exception>

#include "dialogs/dialog.h"
#include "foundation/log.h"
#include "text/text_renderer.h"

namespace zol {
namespace {

// Source-over of a non-premultiplied ARGB pixel.
uint32_t Over(uint32_t dst, uint32_t src) {
  // Each colour channel becomes (s*a + d*(255-a) + 127) / 255, rounded; e.g. a = 128, s = 255, d =
  // 0 gives 128. The result is always fully opaque.
  const uint32_t a = src >> 24;
  if (a == 255) return src;
  if (a == 0) return dst;
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

TRect ItemRect(const TDialogItem& item, const TDialogDpi& dpi) {
  const int32_t l = dpi.Scale(item.Left()), t = dpi.Scale(item.Top());
  return {l, t, l + dpi.Scale(item.Width()), t + dpi.Scale(item.Height())};
}

// A password shows one bullet per character.
std::string Masked(const std::string& text) {
  std::string out;
  // Only bytes that are not UTF-8 continuation bytes (10xxxxxx) are counted, so there is one
  // bullet per code point: a two-byte é gives one bullet.
  for (char c : text)
    if ((uint8_t(c) & 0xC0) != 0x80) out += "\xE2\x97\x8F";
  return out;
}

}  // namespace

TRef<TPixelImage> TDialogPainter::Paint(const TDialog& dialog, const TDialogItem* focus) {
  // At least 1 x 1 pixel, even when the dialog's size scales to zero.
  auto picture = MakeRef<TPixelImage>(std::max(dpi_.Scale(dialog.Width()), 1),
                                      std::max(dpi_.Scale(dialog.Height()), 1), TPixelFormat::kARGB32);
  picture->Fill(dialog_color::kFace);
  for (const TRef<TDialogItem>& item : dialog.Items()) DrawItem(*picture, *item, item.get() == focus);
  return picture;
}

void TDialogPainter::Frame(TPixelImage& target, const TRect& r, uint32_t color, int thickness) {
  // THICKNESS nested one-pixel rings, each one pixel further in; it stops as soon as a ring would
  // be empty. E.g. thickness 2 on a rectangle 3 pixels wide draws the outer ring and then an inner
  // ring 1 pixel wide.
  for (int i = 0; i < thickness; ++i) {
    const TRect f{r.left + i, r.top + i, r.right - i, r.bottom - i};
    if (f.IsEmpty()) return;
    target.FillRect({f.left, f.top, f.right, f.top + 1}, color);
    target.FillRect({f.left, f.bottom - 1, f.right, f.bottom}, color);
    target.FillRect({f.left, f.top, f.left + 1, f.bottom}, color);
    target.FillRect({f.right - 1, f.top, f.right, f.bottom}, color);
  }
}

void TDialogPainter::DrawItem(TPixelImage& target, const TDialogItem& item, bool focused) {
  const TRect r = ItemRect(item, dpi_);
  if (r.IsEmpty()) return;
  const int pad = dpi_.Scale(4);
  switch (item.WindowClass()) {
    case TDialogClass::Static:
      DrawText(target, item.Text(), r.left, r.top, r, false);
      break;
    case TDialogClass::Edit: {
      const auto& edit = static_cast<const TCustomDialogEdit&>(item);
      target.FillRect(r, edit.ReadOnly() ? dialog_color::kFace : dialog_color::kEditBack);
      Frame(target, r, focused ? dialog_color::kFocus : dialog_color::kFrame, 1);
      const std::string& text = edit.Attached() ? edit.LiveText() : edit.Text();
      const std::string shown = edit.Password() ? Masked(text) : text;
      // The prefix is masked on its own, so the caret offset is measured in bullets, just like the
      // drawn text.
      const std::string beforeCaret =
          edit.Password() ? Masked(text.substr(0, edit.Caret())) : text.substr(0, edit.Caret());
      const TRect inner{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
      const TPixelImage* line = TextPicture("Ag");
      const int lineHeight = line ? line->Height() : 0;
      const int y = r.top + (r.Height() - lineHeight) / 2;
      // The text scrolls left when the caret would leave the box.
      const TPixelImage* head = beforeCaret.empty() ? nullptr : TextPicture(beforeCaret);
      const int caretOffset = head ? head->Width() : 0;
      const int room = inner.Width() - pad;
      // E.g. an inner width of 100 and pad 4 leave room 96; a caret offset of 120 then shifts the
      // text 24 pixels left and puts the caret at r.left + 100.
      const int shift = std::max(0, caretOffset - room);
      DrawText(target, shown, r.left + pad - shift, y, inner, false);
      if (focused) {
        const int x = r.left + pad - shift + caretOffset;
        target.FillRect(TRect{x, y + 1, x + 1, y + std::max(lineHeight - 1, 2)}.Intersect(inner),
                        dialog_color::kText);
      }
      break;
    }
    case TDialogClass::Button: {
      // The low style nibble tells the button kinds apart: 3 is drawn as a check box, and every
      // other value as a push button.
      if ((item.Style() & 0xF) == 3) {  // a check box
        const auto& box = static_cast<const TDialogCheckBox&>(item);
        const int side = std::min(dpi_.Scale(13), r.Height());
        const TRect square{r.left, r.top + (r.Height() - side) / 2, r.left + side,
                           r.top + (r.Height() - side) / 2 + side};
        target.FillRect(square, item.Pressed() ? dialog_color::kPressed : dialog_color::kEditBack);
        Frame(target, square, dialog_color::kText, 1);
        if (box.Attached() ? box.LiveChecked() : box.Checked()) {
          const TRect mark{square.left + 3, square.top + 3, square.right - 3, square.bottom - 3};
          target.FillRect(mark, dialog_color::kText);
        }
        const TRect label{square.right + pad, r.top, r.right, r.bottom};
        const TPixelImage* text = TextPicture(item.Text());
        const int y = r.top + (r.Height() - (text ? text->Height() : 0)) / 2;
        DrawText(target, item.Text(), label.left, y, label, false);
        if (focused) Frame(target, TRect{label.left - 1, r.top, r.right, r.bottom}, dialog_color::kFocus, 1);
      } else {
        const auto& button = static_cast<const TDialogButton&>(item);
        target.FillRect(r, item.Pressed() ? dialog_color::kPressed : dialog_color::kButton);
        // A default button gets a two-pixel frame in the focus colour; a focused button that is
        // not the default gets a one-pixel frame in that colour.
        Frame(target, r, button.IsDefault() || focused ? dialog_color::kFocus : dialog_color::kFrame,
              button.IsDefault() ? 2 : 1);
        const TPixelImage* text = TextPicture(item.Text());
        // A pressed button's text moves one pixel right and one pixel down.
        const int shift = item.Pressed() ? 1 : 0;
        const int x = r.left + (r.Width() - (text ? text->Width() : 0)) / 2 + shift;
        const int y = r.top + (r.Height() - (text ? text->Height() : 0)) / 2 + shift;
        DrawText(target, item.Text(), x, y, r, false);
        if (focused)
          Frame(target, TRect{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3}, dialog_color::kFrame, 1);
      }
      break;
    }
  }
}

const TPixelImage* TDialogPainter::TextPicture(const std::string& text) {
  // Empty text has no picture, and callers treat null as zero size.
  if (text.empty()) return nullptr;
  if (auto it = texts_.find(text); it != texts_.end()) return it->second.get();
  TTextParams params;
  params.lines = {text};
  params.align = TTextAlign::Left;
  params.textColor = dialog_color::kText;
  TRef<TPixelImage> picture;
  try {
    if (textScale_ <= 0) {
      // The dialog font: a line of 8 points at the screen's resolution.
      TTextParams probe = params;
      probe.lines = {"Ag"};
      const TRenderedText sample = RenderText(probe, 1, nullptr);
      const double target = 8.0 * dpi_.vertical / 72.0 * 1.2;
      textScale_ = sample.lineHeight > 0 ? target / sample.lineHeight : 1;
    }
    picture = RenderText(params, textScale_, nullptr).picture;
  } catch (const std::exception& e) {
    LogText(std::string("Dialog text not drawn: ") + e.what());
  }
  // A failed render is cached as null as well, so the same text is not tried again.
  texts_[text] = picture;
  return picture.get();
}

int TDialogPainter::DrawText(TPixelImage& target, const std::string& text, int x, int y, const TRect& clip,
                             bool) {
  const TPixelImage* picture = TextPicture(text);
  if (!picture) return 0;
  // Clipped to CLIP and to the target; each pixel is blended with Over from the matching text
  // pixel.
  const TRect area =
      TRect{x, y, x + picture->Width(), y + picture->Height()}.Intersect(clip).Intersect(
          {0, 0, target.Width(), target.Height()});
  for (int py = area.top; py < area.bottom; ++py)
    for (int px = area.left; px < area.right; ++px)
      target.SetPixel(px, py, Over(target.GetPixel(px, py), picture->GetPixel(px - x, py - y)));
  // The full width of the text picture, even when part of it was clipped.
  return picture->Width();
}

}  // namespace zol

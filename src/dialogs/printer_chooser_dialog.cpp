/*
 * Builds the chooser from a capped printer list, one button per printer with ids counting up from
 * kFirstPrinterId, and records the name of the printer whose button ends the dialog.
 */
#include "dialogs/printer_chooser_dialog.h"

namespace zol {

TPrinterChooserDialog::TPrinterChooserDialog(std::vector<platform::PrinterInfo> printers,
                                             const std::string& current)
    : printers_(std::move(printers)) {
  // Printers beyond kMaxPrinters are dropped, so button ids stay within 100 to 115.
  if (printers_.size() > kMaxPrinters) printers_.resize(kMaxPrinters);
  SetText("Change Printer");
  auto& label = Create<TDialogStatic>();
  label.SetText(printers_.empty() ? "No printer is available." : "Choose the printer:");
  label.SetBounds(12, 12, 276, 16);
  int32_t top = 34;
  for (size_t i = 0; i < printers_.size(); ++i) {
    auto& button = Create<TDialogButton>();
    std::string text = printers_[i].name;
    if (printers_[i].isDefault) text += " (default)";
    // The current printer's label gets a marker prefix, added after any default suffix.
    if (printers_[i].name == current) text = "\xE2\x9C\x93 " + text;
    button.SetText(text);
    button.SetBounds(12, top, 276, 25);
    button.SetId(kFirstPrinterId + int32_t(i));
    top += 31;
  }
  auto& cancel = Create<TDialogButton>();
  cancel.SetText("Cancel");
  cancel.SetBounds(213, top + 6, 75, 25);
  cancel.SetId(2);
  // The height follows the button column: three printers leave top at 127, so the dialog is 170
  // high.
  SetBounds(0, 0, 300, top + 43);
}

void TPrinterChooserDialog::Command(int32_t id) {
  // Ids outside the printer range, such as Cancel's 2, leave chosen_ empty, which Chosen reports
  // as a cancel.
  const int32_t index = id - kFirstPrinterId;
  if (index >= 0 && size_t(index) < printers_.size()) chosen_ = printers_[size_t(index)].name;
  TDialog::Command(id);
}

}  // namespace zol

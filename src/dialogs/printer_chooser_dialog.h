// TPrinterChooserDialog: the printer chooser of the print dialog's Change
// Printer: one button per printer the system offers (the default one
// marked), and Cancel. Choosing one makes it the current printer. Main
// thread.
#pragma once

#include <string>
#include <vector>

#include "dialogs/dialog.h"
#include "platform/cups_printer.h"

namespace zol {

class TPrinterChooserDialog : public TDialog {
 public:
  explicit TPrinterChooserDialog(std::vector<platform::PrinterInfo> printers, const std::string& current);

  // The printer chosen; empty after Cancel.
  const std::string& Chosen() const { return chosen_; }
  void Command(int32_t id) override;

  // Printers listed at most (a desktop with more is unusual).
  static constexpr size_t kMaxPrinters = 16;
  static constexpr int32_t kFirstPrinterId = 100;

 private:
  std::vector<platform::PrinterInfo> printers_;
  std::string chosen_;
};

}  // namespace zol

// TZolPrintDialog: the print dialog of a show: Print, Save (when the show
// allows it), Change Printer and the "Only Main Image" box, every text from
// the show's "Main" section. Its commands get the picture from the picture
// supplier and print it on the current printer, save it through the
// save-file dialog, or open the printer chooser. Created for one showing;
// main thread.
#pragma once

#include <string>

#include "dialogs/dialog.h"
#include "dialogs/picture_printer.h"
#include "dialogs/picture_supplier.h"
#include "foundation/ini_file.h"

namespace zol {

// What the print dialog's commands work with; the dialog does not own them.
struct TPrintServices {
  TPicturePrinter* printer = nullptr;  // none: printing fails with the printer's error
  std::string saveFolder;              // where saved files go unless a path is typed
};

class TZolPrintDialog : public TDialog {
 public:
  TZolPrintDialog(const TIniFile& project, TPictureSupplier supplier, TPrintServices services = {});

  TDialogButton& PrintButton() const { return *print_; }
  TDialogButton* SaveButton() const { return save_; }
  TDialogButton& ChangePrinterButton() const { return *change_; }
  TDialogCheckBox& OnlyMainImage() const { return *onlyMain_; }

  void Command(int32_t id) override;

  static constexpr int32_t kChangePrinter = 1000, kPrint = 1001, kSave = 1002;

 private:
  void ChangePrinter();
  void Print();
  void Save();

  TDialogButton* print_;
  TDialogButton* save_ = nullptr;
  TDialogButton* change_;
  TDialogCheckBox* onlyMain_;
  TPictureSupplier supplier_;
  TPrintServices services_;
};

// Runs the print dialog on HOST; errors of the printer pass on to the caller.
void RunPrintDialog(TDialogHost& host, const TIniFile& project, TPictureSupplier supplier, TPrintServices services);

}  // namespace zol

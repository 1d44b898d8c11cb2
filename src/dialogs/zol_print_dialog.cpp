/*
 * Builds the print dialog from the project's texts and routes its three commands. Print tries the
 * main picture when the box is ticked, falls back to the on-screen frame, and hands the result to
 * the printer. Save writes either the main picture's file bytes or the frame as a bitmap after
 * asking for a path. Change Printer lists printers and switches the current one. Print always ends
 * the dialog, Save ends it unless the name prompt for the main file is cancelled, and Change
 * Printer leaves it open.
 */
#include "dialogs/zol_print_dialog.h"

#include <filesystem>
#include <fstream>

#include "dialogs/bitmap_file_writer.h"
#include "dialogs/printer_chooser_dialog.h"
#include "dialogs/save_file_dialog.h"
#include "foundation/file_stream.h"
#include "foundation/log.h"
#include "foundation/memory_stream.h"

namespace zol {
namespace {

// The whole of STREAM written to a new file PATH; false (logged) when it cannot be.
bool WriteWholeFile(const std::string& path, TMemoryStream& stream) {
  // trunc replaces an existing file; the save dialog has already asked before it is replaced.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(stream.Data(), std::streamsize(stream.GetSize()));
  file.close();
  // The stream state checked after close covers a failed open, write or close alike.
  if (!file) LogText("Cannot write " + path);
  return bool(file);
}

}  // namespace

TZolPrintDialog::TZolPrintDialog(const TIniFile& project, TPictureSupplier supplier, TPrintServices services)
    : supplier_(std::move(supplier)), services_(std::move(services)) {
  SetText(project.ReadString("Main", "opt_lng_print_caption", "Print"));
  SetBounds(0, 0, 282, 86);
  print_ = &Create<TDialogButton>();
  print_->SetBounds(12, 12, 125, 25);
  print_->SetId(kPrint);
  print_->SetText(project.ReadString("Main", "opt_lng_print_button5", "Print"));
  // Save exists only when CanRestore is set; otherwise save_ stays null.
  if (project.ReadBool("Main", "CanRestore", false)) {
    save_ = &Create<TDialogButton>();
    save_->SetBounds(145, 12, 125, 25);
    save_->SetId(kSave);
    save_->SetText(project.ReadString("Main", "opt_lng_print_button6", "Save"));
  }
  onlyMain_ = &Create<TDialogCheckBox>();
  onlyMain_->SetBounds(145, 49, 125, 25);
  onlyMain_->SetText(project.ReadString("Main", "opt_lng_print_button7", "Only Main Image"));
  change_ = &Create<TDialogButton>();
  change_->SetBounds(12, 49, 125, 25);
  change_->SetId(kChangePrinter);
  change_->SetText(project.ReadString("Main", "opt_lng_print_label", "Change Printer"));
}

void TZolPrintDialog::Command(int32_t id) {
  switch (id) {
    case kChangePrinter:
      ChangePrinter();
      break;
    case kPrint:
      Print();
      break;
    case kSave:
      // A kSave command without the button does nothing.
      if (save_) Save();
      break;
    default:
      TDialog::Command(id);
      break;
  }
}

void TZolPrintDialog::ChangePrinter() {
  // Nothing happens without a host to show the chooser on or a printer to change.
  if (!Host() || !services_.printer) return;
  std::string error;
  std::vector<platform::PrinterInfo> printers = platform::ListPrinters(error);
  // A listing error is only logged; the chooser still opens, possibly with no printers.
  if (!error.empty()) LogText("Printers not listed: " + error);
  TRef<TPrinterChooserDialog> chooser = MakeRef<TPrinterChooserDialog>(std::move(printers), services_.printer->Printer());
  chooser->ShowModal(*Host());
  // After Cancel, Chosen is empty and the current printer stays.
  if (!chooser->Chosen().empty()) services_.printer->SetPrinter(chooser->Chosen());
}

void TZolPrintDialog::Print() {
  // The dialog ends whatever happens; a printer's error still reaches the caller.
  struct EndWith {
    TZolPrintDialog& dialog;
    // Runs on every return and during a throw, so the dialog is ended before a printer error
    // leaves Print.
    ~EndWith() { dialog.EndDialog(1); }
  } end{*this};
  TRef<TPixelImage> bitmap;
  int32_t index = -1;
  std::string name;
  bool supplied = false;
  if (onlyMain_->LiveChecked()) supplied = supplier_ && supplier_(TSupplyMode::MainPicture, index, name, nullptr, &bitmap);
  if (!supplied) {
    // Cleared so nothing from a failed main-picture attempt reaches the frame request.
    bitmap = nullptr;
    supplied = supplier_ && supplier_(TSupplyMode::Frame, index, name, nullptr, &bitmap);
  }
  // With no usable picture, the dialog ends without printing and without an error.
  if (!supplied || !bitmap || bitmap->Width() <= 0 || bitmap->Height() <= 0) return;
  // A missing printer is reported only after a picture was found.
  if (!services_.printer) throw EPrinterError("There is no default printer currently selected");
  // Orientation follows the picture: 800x600 prints landscape, while a square or taller picture
  // prints portrait.
  services_.printer->SetLandscape(bitmap->Width() > bitmap->Height());
  if (!services_.printer->PrintPicture(*bitmap, "Slideshow")) throw EPrinterError("The page could not be printed");
}

void TZolPrintDialog::Save() {
  if (!Host() || !supplier_) return;
  int32_t index = -1;
  std::string name;
  if (onlyMain_->LiveChecked()) {
    auto stream = MakeRef<TMemoryStream>();
    // If the supplier fails or gives no name, Save falls through to saving the frame.
    if (supplier_(TSupplyMode::MainFile, index, name, stream.get(), nullptr) && !name.empty()) {
      // The offered name is the stored one without its package folders.
      std::string fileName = name.substr(name.find_last_of("\\/") + 1);
      const size_t dot = fileName.find_last_of('.');
      // The extension serves as both default and filter: "beach.jpg" gives "jpg" and "*.jpg", and
      // a name without a dot gives no default and "*.*".
      const std::string extension = dot == std::string::npos ? "" : fileName.substr(dot + 1);
      const std::string path = AskSaveFileName(
          *Host(), {services_.saveFolder, fileName, extension, "*." + (extension.empty() ? "*" : extension)});
      if (path.empty()) return;  // the print dialog stays open
      // A write failure is only logged; the dialog still ends.
      WriteWholeFile(path, *stream);
      EndDialog(1);
      return;
    }
  }
  TRef<TPixelImage> bitmap;
  // Cleared so the frame request does not see the main file's name.
  name.clear();
  if (supplier_(TSupplyMode::Frame, index, name, nullptr, &bitmap) && bitmap && bitmap->Width() > 0 &&
      bitmap->Height() > 0) {
    const std::string path =
        AskSaveFileName(*Host(), {services_.saveFolder, "Slide" + std::to_string(index + 1) + ".bmp", "bmp", "*.bmp"});
    if (!path.empty()) {
      auto stream = MakeRef<TMemoryStream>();
      WriteBitmapFile(*bitmap, *stream);
      WriteWholeFile(path, *stream);
    }
  }
  // Reached also after a cancelled prompt or when no frame was supplied.
  EndDialog(1);
}

void RunPrintDialog(TDialogHost& host, const TIniFile& project, TPictureSupplier supplier, TPrintServices services) {
  TRef<TZolPrintDialog> dialog = MakeRef<TZolPrintDialog>(project, std::move(supplier), std::move(services));
  dialog->ShowModal(host);
}

}  // namespace zol

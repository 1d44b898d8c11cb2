/*
 * Builds the Save As and Yes/No confirm dialogs, and loops AskSaveFileName until the user cancels
 * or settles on a path. Each pass shows a fresh dialog seeded with the last typed name. The name
 * gets the default extension and the request's folder, is sent back if it names a directory, and
 * needs a Yes when the file already exists.
 */
#include "dialogs/save_file_dialog.h"

#include <filesystem>

namespace zol {

TSaveFileDialog::TSaveFileDialog(const TSaveFileRequest& request) {
  SetText("Save As");
  SetBounds(0, 0, 360, 124);
  auto& label = Create<TDialogStatic>();
  label.SetText("File name:");
  label.SetBounds(12, 12, 336, 16);
  // Kept so NameEdit can read the typed text after ShowModal has returned.
  edit_ = &Create<TDialogEdit>();
  edit_->SetText(request.fileName);
  edit_->SetBounds(12, 32, 336, 21);
  auto& type = Create<TDialogStatic>();
  type.SetText("Save as type: " + request.filter);
  type.SetBounds(12, 60, 336, 16);
  auto& save = Create<TDialogButton>();
  save.SetText("Save");
  save.SetDefault(true);
  save.SetId(1);
  save.SetBounds(192, 88, 75, 25);
  auto& cancel = Create<TDialogButton>();
  cancel.SetText("Cancel");
  cancel.SetId(2);
  cancel.SetBounds(273, 88, 75, 25);
}

TConfirmDialog::TConfirmDialog(const std::string& caption, const std::string& line1, const std::string& line2) {
  SetText(caption);
  SetBounds(0, 0, 360, 98);
  auto& first = Create<TDialogStatic>();
  first.SetText(line1);
  first.SetBounds(12, 12, 336, 16);
  auto& second = Create<TDialogStatic>();
  second.SetText(line2);
  second.SetBounds(12, 32, 336, 16);
  // No comes first: the keyboard starts on it.
  auto& no = Create<TDialogButton>();
  no.SetText("No");
  no.SetDefault(true);
  // AskSaveFileName replaces an existing file only on Yes's id 6; No's 7 and a closed window both
  // send the user back.
  no.SetId(7);
  no.SetBounds(273, 62, 75, 25);
  auto& yes = Create<TDialogButton>();
  yes.SetText("Yes");
  yes.SetId(6);
  yes.SetBounds(192, 62, 75, 25);
}

std::string AskSaveFileName(TDialogHost& host, const TSaveFileRequest& request) {
  TSaveFileRequest offer = request;
  for (;;) {
    TRef<TSaveFileDialog> dialog = MakeRef<TSaveFileDialog>(offer);
    // Any result but Save's id 1 returns an empty path.
    if (dialog->ShowModal(host) != 1) return {};
    std::string name = dialog->NameEdit().Text();
    // An empty name shows the dialog again with the previous offer.
    if (name.empty()) continue;
    std::filesystem::path path(name);
    // Example: "photo" with extension "jpg" becomes "photo.jpg"; "photo.png" keeps its own
    // extension.
    if (!path.has_extension() && !request.defaultExtension.empty()) path += "." + request.defaultExtension;
    if (path.is_relative() && !request.folder.empty()) path = std::filesystem::path(request.folder) / path;
    // The error_code overloads do not throw; a failing check reads as false.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
      // The typed name, not the joined path, is offered again.
      offer.fileName = name;
      continue;
    }
    if (std::filesystem::exists(path, error)) {
      TRef<TConfirmDialog> confirm =
          MakeRef<TConfirmDialog>("Confirm Save As", path.filename().string() + " already exists.",
                                  "Do you want to replace it?");
      if (confirm->ShowModal(host) != 6) {
        offer.fileName = name;
        continue;
      }
    }
    return path.string();
  }
}

}  // namespace zol

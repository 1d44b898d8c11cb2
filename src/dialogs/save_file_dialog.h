// TSaveFileDialog: asks for the name of a file to save: an edit with the
// offered name, the filter, Save and Cancel. A name without an extension
// gets the default one; an existing file is replaced only after the user
// agrees (TConfirmDialog). Relative names are taken in the dialog's folder.
// Main thread.
#pragma once

#include <string>

#include "dialogs/dialog.h"

namespace zol {

struct TSaveFileRequest {
  std::string folder;            // where relative names go
  std::string fileName;          // offered name
  std::string defaultExtension;  // without the dot; may be empty
  std::string filter;            // "*.jpg", "*.*"
};

// Runs the dialog on HOST; the full path chosen, or empty after Cancel.
std::string AskSaveFileName(TDialogHost& host, const TSaveFileRequest& request);

class TSaveFileDialog : public TDialog {
 public:
  explicit TSaveFileDialog(const TSaveFileRequest& request);
  TDialogEdit& NameEdit() const { return *edit_; }

 private:
  TDialogEdit* edit_;
};

// A question with Yes (6) and No (7).
class TConfirmDialog : public TDialog {
 public:
  TConfirmDialog(const std::string& caption, const std::string& line1, const std::string& line2);
};

}  // namespace zol

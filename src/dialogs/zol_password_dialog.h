// TZolPasswordDialog: the prompt for a show's password, with every text
// from the show's "Main" section; and the password check a show must pass
// before it opens. Main thread.
#pragma once

#include "dialogs/dialog.h"
#include "foundation/ini_file.h"

namespace zol {

class TZolPasswordDialog : public TDialog {
 public:
  explicit TZolPasswordDialog(const TIniFile& project);

  TDialogStatic& Label() const { return *label_; }
  TDialogEdit& PasswordEdit() const { return *edit_; }
  TDialogButton& OkButton() const { return *ok_; }
  TDialogButton& CancelButton() const { return *cancel_; }

 private:
  TDialogStatic* label_;
  TDialogEdit* edit_;
  TDialogButton* ok_;
  TDialogButton* cancel_;
};

// The password a show asks for when its project names none.
inline constexpr const char* kDefaultShowPassword = "pzrm17kqwbsnvcyeu90Rtoo";

enum class TPasswordOutcome : uint8_t {
  NotAsked,   // the show asks for no password
  Passed,     // the right password and OK
  Refused,    // a wrong password
  Cancelled,  // Cancel, Escape or the window closed
  Failed,     // the dialog could not be shown (the show stays closed)
};

// Asks for the show's password on HOST when PROJECT's Main/"opt_usepass"
// is set. Only NotAsked and Passed let the show open; a dialog that cannot
// be shown keeps a protected show closed.
TPasswordOutcome CheckShowPassword(TDialogHost& host, const TIniFile& project);
inline bool PasswordPassed(TPasswordOutcome outcome) {
  return outcome == TPasswordOutcome::NotAsked || outcome == TPasswordOutcome::Passed;
}

}  // namespace zol

/*
 * Builds the password prompt with every caption read from the project's Main section, each with a
 * fallback text, and checks the typed password against opt_pass. CheckShowPassword maps each way
 * the prompt can end, including an exception while showing it, to a TPasswordOutcome.
 */
#include "dialogs/zol_password_dialog.h"

#include <exception>

#include "foundation/log.h"

namespace zol {

TZolPasswordDialog::TZolPasswordDialog(const TIniFile& project) {
  SetText(project.ReadString("Main", "opt_lng_password_caption", "Password required"));
  SetBounds(0, 0, 260, 98);
  label_ = &Create<TDialogStatic>();
  label_->SetBounds(12, 12, 244, 16);
  label_->SetText(project.ReadString("Main", "opt_lng_password_label", "Enter password:"));
  edit_ = &Create<TDialogEdit>();
  edit_->SetBounds(12, 32, 236, 21);
  edit_->SetPassword(true);
  ok_ = &Create<TDialogButton>();
  ok_->SetBounds(52, 62, 75, 25);
  ok_->SetId(1);
  ok_->SetDefault(true);
  ok_->SetText(project.ReadString("Main", "opt_lng_button_ok", "OK"));
  cancel_ = &Create<TDialogButton>();
  cancel_->SetBounds(133, 62, 75, 25);
  cancel_->SetId(2);
  cancel_->SetText(project.ReadString("Main", "opt_lng_button_cancel", "Cancel"));
}

TPasswordOutcome CheckShowPassword(TDialogHost& host, const TIniFile& project) {
  // Without opt_usepass no dialog is built at all.
  if (!project.ReadBool("Main", "opt_usepass", false)) return TPasswordOutcome::NotAsked;
  try {
    TRef<TZolPasswordDialog> dialog = MakeRef<TZolPasswordDialog>(project);
    const int32_t result = dialog->ShowModal(host);
    // Any result but OK's id 1 counts as a cancel, whatever the typed text.
    if (result != 1) return TPasswordOutcome::Cancelled;
    // Code unit for code unit: no case folding, no trimming.
    return dialog->PasswordEdit().Text() == project.ReadString("Main", "opt_pass", kDefaultShowPassword)
               ? TPasswordOutcome::Passed
               : TPasswordOutcome::Refused;
  } catch (const std::exception& e) {
    // A show that asks for a password never opens without one.
    LogText(std::string("Password dialog failed: ") + e.what());
    // Failed stays distinct from Refused for the caller, yet PasswordPassed treats both alike and
    // keeps the show closed.
    return TPasswordOutcome::Failed;
  }
}

}  // namespace zol

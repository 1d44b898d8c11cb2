// TZolDialog: a slide shown above the show as an on-screen dialog (help and
// custom dialogs): no background, its own opacity (the overlay fades it in
// and out), its name, and whether the show pauses while it is up. Made by the
// slide producer on request; drawn by the overlay on the engine thread.
#pragma once

#include <string>

#include "model/objects/zol_slide.h"

namespace zol {

class TZolDialog : public TZolSlide {
 public:
  static TRef<TZolDialog> Create(TRef<TZolSlideHost> host, TRef<TRefObject> producer = nullptr);

  using TZolSlide::TZolSlide;

  // The dialog's own opacity, percent; every object fades with it.
  float SlideOpacity() override { return opacity_; }
  void SetOpacity(float opacity);
  const std::string& DialogName() const { return dialogName_; }
  void SetDialogName(std::string name) { dialogName_ = std::move(name); }
  // "DialogPause": the show pauses while the dialog is shown.
  bool PausesShow() const { return pausesShow_; }
  void SetPausesShow(bool pauses) { pausesShow_ = pauses; }

  // Only the objects: a dialog lies over the slide and has no background.
  void Draw(TDeviceDrawer& drawer) override;

 private:
  float opacity_ = 0;
  std::string dialogName_;
  bool pausesShow_ = true;
};

}  // namespace zol

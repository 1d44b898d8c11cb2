// TThirdSlide: the overlay above the slides of one show: the logo picture,
// the stack of open dialogs (help and the show's custom dialogs, faded in
// and out), and the navigation panel, which hides while the mouse rests and
// fades back in when it moves. The engine tells it the time, offers it
// mouse events first, opens and closes dialogs through it and draws it as
// the frame's last item; it hands back action records and never runs them.
// Created, used and freed on the engine thread, except AnyDialogOpen (any
// thread).
#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "engine/engine_overlay.h"
#include "overlay/nav_panel.h"
#include "overlay/panel_rest_timer.h"
#include "render/image_draw_params.h"
#include "render/memory_picture.h"

namespace zol {

class TThirdSlide : public TEngineOverlay {
 public:
  // The overlay for the show SETUP describes (fades and the panel's rest on
  // SETUP's clock; none: the ms clock). VERTICALDPI: the screen's, which
  // sizes a video-style bar.
  explicit TThirdSlide(const TOverlaySetup& setup, int verticalDpi = 96);

  void Tick(double time) override;
  TOverlayMouseResult MouseEvent(TMouseEventKind kind, int32_t x, int32_t y, TMouseButton button,
                                 uint8_t modifiers) override;
  void OpenDialog(TRef<TZolDialog> dialog) override;
  void CloseDialog(int index) override;
  void DropPausingDialogs() override;
  TZolDialog* TopDialog() override { return dialogs_.empty() ? nullptr : dialogs_.back().dialog.get(); }
  bool PausingDialogOpen() override;
  TPanelState PanelState() override;
  void HidePanel() override;
  void SetSkipPanelImages(bool skip) override { skipPanel_ = skip; }

  bool IsChanged() override;
  void Draw(TDeviceDrawer& drawer) override;

  // Whether a dialog is open; safe from the main thread (the window's Esc).
  bool AnyDialogOpen() const { return dialogCount_.load() > 0; }
  TNavPanel* Panel() const { return panel_.get(); }
  double PanelOpacity() const { return panelOpacity_; }
  bool HasLogo() const { return logoEntry_ >= 0; }
  int DialogCount() const { return int(dialogs_.size()); }
  float DialogOpacity(int index) const;

  struct TImageEntry {
    TRef<TMemoryPicture> picture;
    TImageDrawParams params;
    double left = 0, top = 0, scaleX = 1, scaleY = 1;
  };
  const std::vector<TImageEntry>& Images() const { return images_; }
  int BarEntry() const { return barEntry_; }

 private:
  struct TDialogEntry {
    TRef<TZolDialog> dialog;
    bool drawn = false;
  };
  double Now() const;
  void MakeLogo(const TIniFile& project);
  void MakePanel(const TIniFile& project);
  void SetPanelPicture(int& entry, TRef<TPixelImage> picture, const TRect& place);
  void RunDialogFade();
  void StartDialogFade(int index, bool closing);

  TOverlaySetup setup_;
  std::function<double()> clock_;
  int verticalDpi_ = 96;
  bool changed_ = true;
  bool dialogChanged_ = false;
  TRef<TNavPanel> panel_;
  TPanelRestTimer rest_;
  std::vector<TImageEntry> images_;
  bool hidePanel_ = false;
  double fadeOut_ = 1000, fadeIn_ = 500;
  double panelOpacity_ = 100;
  int logoEntry_ = -1;
  std::vector<TDialogEntry> dialogs_;
  std::atomic<int> dialogCount_{0};
  // The running dialog fade.
  double dialogFadeStart_ = 0;
  bool dialogFadeRestart_ = false;
  int fadingDialog_ = -1;
  bool dialogClosing_ = false;
  bool panelHidden_ = false;
  double panelFadeStart_ = 0, panelFadeEnd_ = 0;
  bool skipPanel_ = false;
  int barEntry_ = -1, exitEntry_ = -1;
};

// The factory the engine is given: a TThirdSlide for every opened show, on
// a screen of VERTICALDPI (read by the caller on the main thread).
TOverlayFactory MakeOverlayFactory(int verticalDpi = 96);

}  // namespace zol

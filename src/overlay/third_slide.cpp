/*
 * Builds and runs the overlay drawn above a show's slides. The constructor reads the project
 * settings once to make the logo entry and, when enabled, the navigation panel, whose bar and exit
 * pictures arrive through callbacks into the same image list. Each tick advances one dialog fade
 * and the panel's hide-and-show fade on the overlay clock. Mouse events go to dialogs from the top
 * down, then to the rest timer and the panel. Draw paints the dialogs, then the image list with
 * the root's bars before the first panel picture, and clears the change flags.
 */
#include "overlay/third_slide.h"

#include <algorithm>
#include <cmath>

#include "engine/root_item.h"
#include "foundation/log.h"
#include "foundation/ms_clock.h"
#include "image/bitmap_scaling.h"
#include "image/picture.h"
#include "overlay/overlay_placement.h"
#include "package/packed_image.h"
#include "render/device_drawer.h"

namespace zol {
namespace {

// Length of a dialog fade in either direction, in the overlay clock's milliseconds.
constexpr double kDialogFadeMs = 200;

}  // namespace

TThirdSlide::TThirdSlide(const TOverlaySetup& setup, int verticalDpi)
    : setup_(setup), clock_(setup.clock), verticalDpi_(verticalDpi) {
  // Without a project there is neither logo nor panel.
  if (!setup_.project) return;
  const TIniFile& project = *setup_.project;
  // The logo and the panel are guarded separately, so a failing logo still lets the panel be
  // built.
  try {
    MakeLogo(project);
  } catch (const std::exception& e) {
    LogText(std::string("Logo not shown: ") + e.what());
  }
  if (project.ReadBool("Main", "opt_fcp", false)) {
    try {
      MakePanel(project);
    } catch (const std::exception& e) {
      // A skin with faults: the show plays without a panel.
      LogText(std::string("Navigation panel not made: ") + e.what());
      panel_ = nullptr;
      // Build may already have placed pictures through the callbacks. Their entries stay in the
      // list but lose their pictures, so Draw skips them.
      if (barEntry_ >= 0) images_[size_t(barEntry_)].picture = nullptr;
      if (exitEntry_ >= 0) images_[size_t(exitEntry_)].picture = nullptr;
    }
  }
}

double TThirdSlide::Now() const {
  return clock_ ? clock_() : double(MsClock());
}

void TThirdSlide::MakeLogo(const TIniFile& project) {
  const std::string name = project.ReadString("Main", "opt_logo_fn", "");
  // The logo needs a file name, the enable flag and an accessor; if any one is missing, no logo is
  // made.
  if (name.empty() || !project.ReadBool("Main", "opt_logo", false) || !setup_.accessor) return;
  TRef<TPackedImage> image = setup_.accessor->LoadImage(name);
  TBitmapStore* store = image ? PictureStore(*image) : nullptr;
  TRef<TPixelImage> pixels = store ? store->GetBitmap(0) : nullptr;
  if (!pixels || pixels->Width() <= 0 || pixels->Height() <= 0) return;
  const TRect& slide = setup_.slideRect;
  // opt_logo_size is a percent of the slide height: 10 on a 600-pixel slide gives 60. The width
  // then follows the picture's aspect ratio.
  const double targetH = project.ReadReal("Main", "opt_logo_size", 10) * slide.Height() / 100.0;
  const double targetW = targetH * pixels->Width() / pixels->Height();
  if (targetW < 1 || targetH < 1) return;
  int level = 0, w = pixels->Width(), h = pixels->Height();
  // Halves the source while it stays at least twice the target, at most 16 times. Example:
  // 1000x500 towards 120x60 halves three times to 125x63, leaving a final scale near 0.96.
  while (2 * targetW <= w && 2 * targetH <= h && level < 16) {
    w = (w + 1) / 2, h = (h + 1) / 2;
    ++level;
  }
  TRef<TPixelImage> shrunk = level > 0 ? ShrinkBitmap(*pixels, level) : pixels;
  auto argb = MakeRef<TPixelImage>(shrunk->Width(), shrunk->Height(), TPixelFormat::kARGB32);
  argb->CopyFrom(*shrunk);
  auto picture = MakeRef<TMemoryPicture>(argb);
  picture->SetColorLookup(ColorLookupBitmap(*store, &setup_.accessor->Source()));
  // The logo uses numeric position codes where the panel uses names; both end in the same
  // placement math, here on the slide rectangle.
  const TRect place =
      PlaceInArea(PlacementPoints(PlacementByCode(project.ReadInt("Main", "opt_logo_pos", 0)),
                                  project.ReadReal("Main", "opt_logo_offset", 0)),
                  slide, RoundEven(targetW), RoundEven(targetH));
  TImageEntry entry;
  entry.picture = picture;
  entry.params.opacity = float(std::clamp(project.ReadReal("Main", "opt_logo_opacity", 100), 0.0, 100.0));
  entry.left = place.left;
  entry.top = place.top;
  // The scales come from the rounded placed size, so drawing lands on whole pixels.
  entry.scaleX = double(place.Width()) / argb->Width();
  entry.scaleY = double(place.Height()) / argb->Height();
  logoEntry_ = int(images_.size());
  images_.push_back(entry);
}

void TThirdSlide::MakePanel(const TIniFile& project) {
  TNavPanelOptions options;
  options.skin = project.ReadString("Main", "opt_nav_inifile", "");
  options.showBackground = project.ReadBool("Main", "opt_nav_showbg", false);
  options.hue = project.ReadInt("Main", "opt_nav_hue", 0);
  const double viewScale = project.ReadReal("Main", "opt_nav_viewscale", 10);
  options.useVideoScale = project.ReadBool("Main", "opt_nav_usevideoscale", false);
  const double offset = project.ReadReal("Main", "opt_nav_offset", 0);
  // An unknown or missing name places the panel at the centre.
  const TOverlayPlacement placement = PlacementByName(project.ReadString("Main", "opt_cp", "Center"));
  // Clamped to 0..1000 before reading opt_newnavbutton1, opt_newnavbutton2 and so on.
  const int count = std::clamp(project.ReadInt("Main", "opt_newnavbuttons_count", 0), 0, 1000);
  for (int n = 1; n <= count; ++n)
    options.buttons.push_back(project.ReadString("Main", "opt_newnavbutton" + std::to_string(n), ""));
  hidePanel_ = project.ReadBool("Main", "opt_hidenavbar", false);
  // The hide interval is read in seconds and stored in ms; negative values become 0.
  rest_.SetInterval(std::max(project.ReadInt("Main", "opt_nav_hideinterval", 0), 0) * 1000.0);
  // Expiring at once makes a hiding panel start hidden, rather than showing for one interval
  // first.
  rest_.ExpireNow();
  panelHidden_ = hidePanel_;
  fadeOut_ = std::max(project.ReadInt("Main", "opt_nav_hidefadeout", 1000), 0);
  fadeIn_ = std::max(project.ReadInt("Main", "opt_nav_fadein", 500), 0);
  panelOpacity_ = hidePanel_ ? 0 : 100;
  options.videoExit = project.ReadBool("Main", "opt_nav_videoexit", true);
  options.volume = setup_.volume;
  options.showLength = setup_.showLength;
  options.verticalDpi = verticalDpi_;
  // opt_nav_wndbottom, on by default, places the panel within the whole output instead of the
  // slide rectangle.
  const TRect area = project.ReadBool("Main", "opt_nav_wndbottom", true)
                         ? TRect{0, 0, setup_.outputSize.width, setup_.outputSize.height}
                         : setup_.slideRect;
  TNavPanelSetup panelSetup;
  panelSetup.accessor = setup_.accessor;
  panelSetup.running = setup_.running;
  panelSetup.seek = setup_.seek;
  panelSetup.setVolume = setup_.setVolume;
  // These callbacks capture this. The panel calls them whenever it redraws the bar or the exit
  // picture, and each callback writes to its own image entry.
  panelSetup.barPlaced = [this](TRef<TPixelImage> picture, const TRect& place) {
    SetPanelPicture(barEntry_, std::move(picture), place);
  };
  panelSetup.exitPlaced = [this](TRef<TPixelImage> picture, const TRect& place) {
    SetPanelPicture(exitEntry_, std::move(picture), place);
  };
  panel_ = MakeRef<TNavPanel>(panelSetup);
  panel_->SetPlacement(PlacementPoints(placement, offset), area, viewScale);
  if (!panel_->Build(options)) panel_ = nullptr;
}

// ENTRY is the member index, passed by reference. The first picture appends an entry and stores
// its index, and later pictures overwrite that entry. The current panel opacity is applied, so a
// redraw made while the panel is hidden stays hidden.
void TThirdSlide::SetPanelPicture(int& entry, TRef<TPixelImage> picture, const TRect& place) {
  if (!picture || picture->Width() <= 0 || picture->Height() <= 0) return;
  if (entry < 0) {
    entry = int(images_.size());
    images_.emplace_back();
  }
  TImageEntry& e = images_[size_t(entry)];
  e.picture = MakeRef<TMemoryPicture>(picture);
  e.params.opacity = float(panelOpacity_);
  e.left = place.left;
  e.top = place.top;
  e.scaleX = double(place.Width()) / picture->Width();
  e.scaleY = double(place.Height()) / picture->Height();
  changed_ = true;
}

float TThirdSlide::DialogOpacity(int index) const {
  // An out-of-range index reports 0.
  return index >= 0 && index < int(dialogs_.size()) ? dialogs_[size_t(index)].dialog->SlideOpacity() : 0;
}

// No start time is taken here. RunDialogFade takes it on its first run after the dialog was drawn,
// so the whole fade is visible.
void TThirdSlide::StartDialogFade(int index, bool closing) {
  fadingDialog_ = index;
  dialogClosing_ = closing;
  dialogFadeRestart_ = true;
}

void TThirdSlide::OpenDialog(TRef<TZolDialog> dialog) {
  if (!dialog) return;
  // While a close fade is pending, further opens are ignored, including a toggle of the same
  // dialog.
  if (dialogClosing_ && fadingDialog_ >= 0) return;  // one fade at a time
  // Opening a dialog whose name is already open closes that one instead, so the same request
  // toggles it.
  for (size_t i = 0; i < dialogs_.size(); ++i)
    if (dialogs_[i].dialog->DialogName() == dialog->DialogName()) {
      CloseDialog(int(i));
      return;
    }
  // A new dialog starts invisible on top of the stack. dialogCount_ mirrors the stack size for
  // AnyDialogOpen on other threads.
  dialog->SetOpacity(0);
  dialogs_.push_back({dialog, false});
  dialogCount_ = int(dialogs_.size());
  StartDialogFade(int(dialogs_.size()) - 1, false);
  dialogChanged_ = changed_ = true;
}

void TThirdSlide::CloseDialog(int index) {
  if (dialogs_.empty()) return;
  // An out-of-range index closes the top dialog.
  if (index < 0 || index >= int(dialogs_.size())) index = int(dialogs_.size()) - 1;
  StartDialogFade(index, true);
}

// Keeps the topmost dialog that pauses the show and removes every other pausing dialog at once
// without a fade. It then fades the kept dialog out. Dialogs that do not pause the show stay.
void TThirdSlide::DropPausingDialogs() {
  int keep = -1;
  for (int i = int(dialogs_.size()) - 1; i >= 0 && keep < 0; --i)
    if (dialogs_[size_t(i)].dialog->PausesShow()) keep = i;
  if (keep < 0) return;
  TRef<TZolDialog> kept = dialogs_[size_t(keep)].dialog;
  std::erase_if(dialogs_, [&](const TDialogEntry& d) { return d.dialog->PausesShow() && d.dialog != kept; });
  dialogCount_ = int(dialogs_.size());
  for (size_t i = 0; i < dialogs_.size(); ++i)
    if (dialogs_[i].dialog == kept) StartDialogFade(int(i), true);
  dialogChanged_ = changed_ = true;
}

bool TThirdSlide::PausingDialogOpen() {
  return std::any_of(dialogs_.begin(), dialogs_.end(), [](const TDialogEntry& d) { return d.dialog->PausesShow(); });
}

void TThirdSlide::RunDialogFade() {
  if (fadingDialog_ < 0 || fadingDialog_ >= int(dialogs_.size())) {
    fadingDialog_ = -1;
    return;
  }
  TDialogEntry& entry = dialogs_[size_t(fadingDialog_)];
  // A dialog fades only after it was drawn once.
  if (!entry.drawn) return;
  if (dialogFadeRestart_) {
    dialogFadeRestart_ = false;
    dialogFadeStart_ = Now();
  }
  // Progress in percent: 100 ms into the 200 ms fade gives 50. That is the opacity when opening,
  // and 100 minus it when closing.
  const double done = std::clamp((Now() - dialogFadeStart_) / kDialogFadeMs * 100, 0.0, 100.0);
  const float opacity = float(dialogClosing_ ? 100 - done : done);
  entry.dialog->SetOpacity(opacity);
  dialogChanged_ = changed_ = true;
  // A closing dialog is removed once it falls under 1% opacity, about 198 ms in.
  if (dialogClosing_ && opacity < 1) {
    dialogs_.erase(dialogs_.begin() + fadingDialog_);
    dialogCount_ = int(dialogs_.size());
    fadingDialog_ = -1;
    dialogClosing_ = false;
  } else if (done >= 100) {
    fadingDialog_ = -1;
    dialogClosing_ = false;
  }
}

void TThirdSlide::Tick(double time) {
  // The dialog fade runs first so that its change counts on this tick. A dialog that reports its
  // own change also marks the overlay.
  RunDialogFade();
  for (const TDialogEntry& d : dialogs_)
    if (d.dialog->IsChanged()) changed_ = true;
  if (panel_) panel_->Tick(time);
  if (!hidePanel_ || !panel_) return;
  const double now = Now();
  double d = 100;
  // d is the progress of the current panel fade in percent; with no fade running it stays 100.
  if (panelFadeEnd_ > panelFadeStart_)
    d = std::clamp((now - panelFadeStart_) / (panelFadeEnd_ - panelFadeStart_) * 100, 0.0, 100.0);
  // The pointer over the panel keeps restarting the rest, so the panel never hides under the
  // pointer.
  if (panel_->PointerInside()) rest_.RequestRestart();
  const bool shouldHide = rest_.Expired(now);
  if (shouldHide != panelHidden_) {
    // Reversal example: halfway through a 1000 ms fade-out, d is 50. The 500 ms fade-in then gets
    // its end at now+250 and its start at now-250, so it begins at 50% opacity. From rest, d is
    // 100 and the new fade starts at now.
    const double g = panelHidden_ ? fadeIn_ : fadeOut_;
    panelHidden_ = shouldHide;
    // A fade reversed midway starts from where the other one stood.
    panelFadeEnd_ = now + std::nearbyint(d * g / 100);
    panelFadeStart_ = panelFadeEnd_ - g;
    // The next tick applies the opacity of the new fade.
    return;
  }
  const double opacity = panelHidden_ ? 100 - d : d;
  // Entries and the change flag are touched only when the opacity really moved.
  if (std::abs(opacity - panelOpacity_) > 0.001) {
    panelOpacity_ = opacity;
    for (int e : {barEntry_, exitEntry_})
      if (e >= 0) images_[size_t(e)].params.opacity = float(opacity);
    changed_ = true;
  }
}

TOverlayMouseResult TThirdSlide::MouseEvent(TMouseEventKind kind, int32_t x, int32_t y, TMouseButton button,
                                            uint8_t modifiers) {
  TOverlayMouseResult result;
  // Dialogs are asked from the top of the stack down, and the first hit ends the search.
  for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it) {
    TRef<TZolDialog> dialog = it->dialog;
    const TSlideMouseResult hit = dialog->MouseEvent(modifiers, {float(x), float(y)}, kind, button);
    if (hit.hit) {
      result.hit = hit.hit;
      result.action = hit.action;
      break;
    }
  }
  // Every event, even one a dialog took, counts as pointer movement for the rest timer.
  if (rest_.Moved(x, y, Now())) changed_ = true;
  TZolActionInfo panelAction;
  if (panel_) {
    switch (kind) {
      case TMouseEventKind::Move:
        panelAction = panel_->MouseMove(modifiers, x, y);
        break;
      case TMouseEventKind::ButtonDown:
        panelAction = panel_->MouseDown(modifiers, x, y, button);
        break;
      case TMouseEventKind::ButtonUp:
        panelAction = panel_->MouseUp(modifiers, x, y, button);
        break;
      // Double clicks never reach the panel.
      case TMouseEventKind::DoubleClick:
        break;
    }
  }
  // A panel action overrides a dialog hit. The hit is cleared, so the caller sees only the action.
  if (panelAction) {
    result.action = panelAction;
    result.hit = nullptr;
  }
  result.taken = result.hit || (panel_ && panel_->Inside(x, y)) || bool(panelAction);
  return result;
}

TPanelState TThirdSlide::PanelState() {
  // Reports Hidden as soon as the rest expires, even while the fade-out still runs. Expired also
  // consumes a restart requested in Tick.
  if (!panel_ || (hidePanel_ && rest_.Expired(Now()))) return TPanelState::Hidden;
  return panel_->PointerInside() ? TPanelState::PointerOver : TPanelState::Shown;
}

void TThirdSlide::HidePanel() {
  // The panel then stays hidden until the pointer moves more than 5 pixels.
  rest_.ExpireNow();
}

bool TThirdSlide::IsChanged() {
  if (changed_ || dialogChanged_ || TDrawItem::IsChanged()) return true;
  for (const TDialogEntry& d : dialogs_)
    if (d.dialog->IsChanged()) return true;
  return false;
}

void TThirdSlide::Draw(TDeviceDrawer& drawer) {
  // Dialogs are painted first and marked drawn, which lets their fades begin.
  for (TDialogEntry& d : dialogs_) {
    drawer.DrawItem(*d.dialog);
    d.drawn = true;
  }
  // The lower of the two panel entry indices, or INT32_MAX when neither exists. The root's bars go
  // in just before the panel pictures; otherwise they are drawn after all images. Either way they
  // are drawn once when a root exists.
  const int firstPanel = std::min(barEntry_ < 0 ? INT32_MAX : barEntry_, exitEntry_ < 0 ? INT32_MAX : exitEntry_);
  bool barsDrawn = false;
  for (int i = 0; i < int(images_.size()); ++i) {
    const TImageEntry& e = images_[size_t(i)];
    const bool panelEntry = i == barEntry_ || i == exitEntry_;
    if (i == firstPanel && !skipPanel_ && setup_.root) {
      setup_.root->DrawBars(drawer);
      barsDrawn = true;
    }
    if (!e.picture || (panelEntry && skipPanel_)) continue;
    // A fully faded panel picture costs no draw call.
    if (panelEntry && e.params.opacity <= 0) continue;
    drawer.DrawImage(*e.picture, {float(e.left), float(e.top), 0}, e.params, {float(e.scaleX), 0, 0},
                     {0, float(e.scaleY), 0}, {0, 0});
  }
  if (!barsDrawn && setup_.root) setup_.root->DrawBars(drawer);
  changed_ = dialogChanged_ = false;
  SetChanged(0, 0);
  SetChanged(1, 0);
}

TOverlayFactory MakeOverlayFactory(int verticalDpi) {
  // The DPI is captured by value, so every overlay the factory makes gets the same one.
  return [verticalDpi](const TOverlaySetup& setup) -> TRef<TEngineOverlay> {
    return MakeRef<TThirdSlide>(setup, verticalDpi);
  };
}

}  // namespace zol

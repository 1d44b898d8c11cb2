/*
 * Runs each dialog in its own desktop window, and windows_ is a stack whose newest entry receives
 * input, pictures and Close. Open creates and places the window; NextEvent waits on it in short
 * slices, calling the idle callback after each slice that ends without input, and turns each
 * platform input into a dialog event.
 */
#include "dialogs/window_dialog_host.h"

#include "dialogs/dialog_placement.h"
#include "platform/dialog_window.h"

namespace zol {
namespace {

// Length of one wait slice in milliseconds, and so the gap between idle calls while no input
// arrives.
constexpr int kIdleMs = 15;

TDialogScreenRect ToDialog(const platform::ScreenRect& r) {
  return {r.left, r.top, r.right, r.bottom};
}

}  // namespace

TWindowDialogHost::TWindowDialogHost(std::function<void()> idle) : idle_(std::move(idle)) {}

TWindowDialogHost::~TWindowDialogHost() = default;

TDialogDpi TWindowDialogHost::Dpi() {
  // The screen's DPI is read on first request and cached for the host's lifetime.
  if (!dpi_) dpi_ = TDialogDpi::Screen();
  return *dpi_;
}

bool TWindowDialogHost::Open(const TDialogWindowSetup& setup, std::string& error) {
  std::unique_ptr<platform::DialogWindow> window =
      platform::DialogWindow::Create(setup.caption, setup.width, setup.height, error);
  // A window that fails to open is never pushed, so the stack only holds open windows.
  if (!window) return false;
  // Placement is best effort: without a work area, or when PlaceDialog gives no position, the
  // window stays where it was created.
  if (const std::optional<platform::ScreenRect> work = platform::DesktopWorkArea())
    if (const std::optional<TDialogScreenRect> place =
            PlaceDialog(setup.placement, ToDialog(window->OuterBounds()), ToDialog(*work), setup.owner))
      window->MoveOuter(place->left, place->top);
  windows_.push_back(std::move(window));
  return true;
}

TDialogEvent TWindowDialogHost::NextEvent() {
  // With no window open, a close event ends the caller's loop instead of waiting forever.
  if (windows_.empty()) return TDialogEvent::CloseWindow();
  for (;;) {
    // Wait gives nothing when the slice passes without input; the loop then idles and waits again.
    if (std::optional<platform::DialogInput> input = windows_.back()->Wait(kIdleMs)) {
      TDialogEvent event;
      switch (input->kind) {
        case platform::DialogInputKind::Close:
          return TDialogEvent::CloseWindow();
        case platform::DialogInputKind::Exposed:
          // Drawn again after every event anyway: an empty move redraws.
          return TDialogEvent::Mouse(TDialogEventKind::MouseMove, -1, -1, 0);
        case platform::DialogInputKind::KeyDown:
          return TDialogEvent::Key(input->key, input->modifiers);
        case platform::DialogInputKind::Text:
          return TDialogEvent::Type(input->text);
        case platform::DialogInputKind::MouseMove:
          return TDialogEvent::Mouse(TDialogEventKind::MouseMove, input->x, input->y, 0);
        case platform::DialogInputKind::MouseDown:
          return TDialogEvent::Mouse(TDialogEventKind::MouseDown, input->x, input->y, input->button);
        case platform::DialogInputKind::MouseUp:
          return TDialogEvent::Mouse(TDialogEventKind::MouseUp, input->x, input->y, input->button);
      }
    }
    if (idle_) idle_();
  }
}

void TWindowDialogHost::Present(const TPixelImage& picture) {
  // Only 32-bit ARGB pictures are shown, since the window takes rows of uint32 pixels; other
  // formats are skipped, and Pitch is passed as the row stride.
  if (windows_.empty() || picture.Format() != TPixelFormat::kARGB32) return;
  windows_.back()->Present(reinterpret_cast<const uint32_t*>(picture.ScanLine(0)), picture.Width(),
                           picture.Height(), int(picture.Pitch()));
}

void TWindowDialogHost::Close() {
  // Popping destroys the newest window, returning input to the one below it.
  if (!windows_.empty()) windows_.pop_back();
}

}  // namespace zol

/*
 * Holds the engine's drawer on the output device and gathers, as flags read and cleared by State,
 * what happened to the device: renderer lost (from the drawer's screen), renderer made again (from
 * the device), size change and activity. The device and the drawer's screen carry this controller
 * as their callbacks' context; Dispose unhooks them before letting go of drawer and device.
 */
#include "engine/zol_draw_controller.h"

#include <mutex>

#include "foundation/log.h"
#include "foundation/ms_clock.h"
#include "render/screen_3d.h"

namespace zol {

TZolDrawController::TZolDrawController(TDrawDevice* device, bool owns) : device_(device) {
  // Only an owning controller holds a reference; otherwise device_ is a bare pointer cleared by
  // DeviceGone.
  if (owns) owned_ = TRef<TDrawDevice>(device);
  if (device) {
    messenger_ = MakeRef<TDeviceKilledMessenger2>(this);
    device->AddListener(messenger_);
    device->SetRendererCreated(TDrawDevice::TRendererCreated(
        [](void* context, T3DRenderer*) { static_cast<TZolDrawController*>(context)->RendererCreated(); },
        this));
  }
}

T3DDrawer& TZolDrawController::Drawer() {
  if (!drawer_) {
    drawer_ = MakeRef<T3DDrawer>();
    drawer_->Screen().SetRendererLost(T3DScreen::TRendererLost(
        [](void* context, T3DScreen*) { static_cast<TZolDrawController*>(context)->RendererLost(); }, this));
  }
  return *drawer_;
}

void TZolDrawController::OpenDrawer() {
  TDrawDevice* device = device_.load();
  // Without a device the drawer stays closed, so State reports None.
  if (!device) return;
  Drawer().Open(device);
  opened_ = true;
}

void TZolDrawController::CloseDrawer() {
  if (drawer_) drawer_->Close();
  opened_ = false;
}

void TZolDrawController::RendererLost() {
  LogText("TZolDrawController.RndLost");
  rendererLost_ = true;
}

void TZolDrawController::RendererCreated() {
  // The first renderer is the output's own start, not a refresh.
  if (renderersMade_++ == 0) return;
  LogText("TZolDrawController.DeviceRefresh: DrawDevice Refresh!");
  refreshed_ = true;
}

TDeviceStatus TZolDrawController::State() {
  TDeviceStatus state = TDeviceStatus::None;
  TDrawDevice* device = device_.load();
  if (!device || !opened_) return state;
  T3DDrawer& drawer = Drawer();
  if (!drawer.IsReady()) {
    // The renderer went with its device (a loss, a reset); a new one is made
    // as soon as the device allows, not more often than every few ms.
    const int32_t now = MsClock();
    // The first missing renderer is asked for at once; after that at most every kReopenIntervalMs,
    // e.g. tries at 0, 50 and 100 ms.
    if (!reopenTried_ || now - lastReopen_ >= kReopenIntervalMs) {
      reopenTried_ = true;
      lastReopen_ = now;
      std::lock_guard lock(T3DDrawer::DrawerLock());
      drawer.Screen().OpenRenderer();
    }
  }
  if (drawer.IsReady()) state |= TDeviceStatus::Ready;
  // exchange reports each loss and refresh once, then clears it.
  if (rendererLost_.exchange(false)) state |= TDeviceStatus::RendererLost;
  const TRect rect = device->Rect();
  const TRect drawn = drawer.DeviceRect();
  if (refreshed_.exchange(false) || rect.Width() != drawn.Width() || rect.Height() != drawn.Height())
    state |= TDeviceStatus::Refreshed;
  if (device->IsActive()) state |= TDeviceStatus::Active;
  return state;
}

TSize TZolDrawController::ClientSize() const {
  TDrawDevice* device = device_.load();
  if (!device) return {};
  return {device->Rect().Width(), device->Rect().Height()};
}

void TZolDrawController::DeviceGone(TDrawDevice& device) {
  // A notice for another device is ignored.
  if (&device != device_.load()) return;
  device_ = nullptr;
}

void TZolDrawController::Dispose() {
  if (drawer_) {
    // Callbacks are removed first, since they hold this controller as a raw context.
    drawer_->Screen().SetRendererLost({});
    drawer_->Close();
  }
  if (TDrawDevice* device = device_.exchange(nullptr)) {
    device->SetRendererCreated({});
    if (messenger_) {
      messenger_->ForgetController();
      device->RemoveListener(messenger_.get());
    }
  }
  messenger_ = nullptr;
  drawer_ = nullptr;
  owned_ = nullptr;
  TRefObject::Dispose();
}

}  // namespace zol

// TZolDrawController: the engine's hold on the output: the scene drawer
// (made on first use and opened on the output device) and what has happened
// to the device since the engine last looked: renderer lost, renderer made
// anew, size changed, output in the background. It notices a lost renderer
// through the drawer's screen and makes a new one when the device allows.
// Owned by the engine; engine (drawing) thread, except DeviceGone, which the
// device's messenger calls when the device is freed.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/device_killed_messenger2.h"
#include "engine/device_status.h"
#include "foundation/ref.h"
#include "render/draw_device.h"
#include "render/drawer/t3d_drawer.h"
#include "render/geometry.h"

namespace zol {

class TZolDrawController : public TRefObject {
 public:
  // A renderer is asked for again at most this often while none can be made.
  static constexpr int32_t kReopenIntervalMs = 50;

  // Draws on DEVICE; OWNS keeps the device alive as long as the controller.
  TZolDrawController(TDrawDevice* device, bool owns);

  // The scene drawer, made on first use (not yet open).
  T3DDrawer& Drawer();
  // Opens the drawer on the device (a new renderer when the device changed).
  void OpenDrawer();
  bool DrawerOpen() const { return opened_; }
  // Reads the device's state and clears the lost and refreshed flags. A
  // drawer without a usable renderer gets a new one when the device is there.
  TDeviceStatus State();
  // The output; none after it was freed.
  TDrawDevice* Device() const { return device_.load(); }
  // The output's client size (empty without a device).
  TSize ClientSize() const;
  // Closes the drawer (its renderer goes; the drawer stays for a later open).
  void CloseDrawer();

  // The device is being freed (from the messenger).
  void DeviceGone(TDrawDevice& device);

 protected:
  void Dispose() override;

 private:
  void RendererLost();
  void RendererCreated();

  TRef<T3DDrawer> drawer_;
  std::atomic<TDrawDevice*> device_;
  TRef<TDrawDevice> owned_;
  TRef<TDeviceKilledMessenger2> messenger_;
  std::atomic<bool> rendererLost_{false};
  std::atomic<bool> refreshed_{false};
  int renderersMade_ = 0;
  bool opened_ = false;
  int32_t lastReopen_ = 0;
  bool reopenTried_ = false;
};

}  // namespace zol

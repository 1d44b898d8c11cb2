// TDeviceKilledMessenger2: sits in the output device's listener list for the
// engine's draw controller; when the device is freed (the window went) it
// tells the controller, which then stops using it. Owned by the device's
// list; called under the device lock on the thread that frees the device.
#pragma once

#include <atomic>

#include "render/draw_device_listener.h"

namespace zol {

class TZolDrawController;

class TDeviceKilledMessenger2 : public TDrawDeviceListener {
 public:
  explicit TDeviceKilledMessenger2(TZolDrawController* controller) : controller_(controller) {}

  void DeviceGone(TDrawDevice& device) override;
  // The controller is going away first.
  void ForgetController() { controller_ = nullptr; }

 private:
  std::atomic<TZolDrawController*> controller_;
};

}  // namespace zol

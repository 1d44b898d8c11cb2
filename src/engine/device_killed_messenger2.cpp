/*
 * Passes the device-gone notice to the controller at most once, because the exchange clears the
 * controller atomically.
 */
#include "engine/device_killed_messenger2.h"

#include "engine/zol_draw_controller.h"

namespace zol {

void TDeviceKilledMessenger2::DeviceGone(TDrawDevice& device) {
  if (TZolDrawController* controller = controller_.exchange(nullptr)) controller->DeviceGone(device);
}

}  // namespace zol

// T3DDeviceObject: what every object living on a render device shares: the
// one-byte last error of its latest call and the owner notice its creator may
// set. When the device goes (loss, output change, shutdown) the device first
// detaches the object and then calls the owner notice, so owners drop and
// later recreate their objects instead of keeping dead ones.
// Calls run under the device lock (render/device_lock.h).
#pragma once

#include <cstdint>

#include "foundation/ref.h"
#include "render/notice.h"

namespace zol {

// The last error of a device object's latest call (one byte).
enum class TDeviceError : uint8_t {
  Ok = 0,
  InvalidCall = 1,
  OutOfVideoMemory = 2,
  Other = 3,  // includes the device being lost
};

class T3DDeviceObject;

// Called with the object whose device went away.
using TOwnerNotice = TNotice<T3DDeviceObject>;

class T3DDeviceObject : public TRefObject {
 public:
  TDeviceError LastError() const { return lastError_; }
  void SetOwnerNotice(TOwnerNotice notice) { ownerNotice_ = notice; }
  const TOwnerNotice& OwnerNotice() const { return ownerNotice_; }

  // The device has detached this object: tells its owner once. The owner may
  // free the object from inside the notice.
  void NotifyOwner();

 protected:
  T3DDeviceObject() = default;
  void SetLastError(TDeviceError code) { lastError_ = code; }
  bool Succeed() {
    lastError_ = TDeviceError::Ok;
    return true;
  }
  bool Fail(TDeviceError code) {
    lastError_ = code;
    return false;
  }

 private:
  TOwnerNotice ownerNotice_;
  TDeviceError lastError_ = TDeviceError::Ok;
};

}  // namespace zol

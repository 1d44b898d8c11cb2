/*
 * Tells an object's owner, once, that its device detached it.
 */
#include "render/device_object.h"

#include <utility>

namespace zol {

void T3DDeviceObject::NotifyOwner() {
  TOwnerNotice notice = std::exchange(ownerNotice_, {});
  notice.Raise(this);
}

}  // namespace zol

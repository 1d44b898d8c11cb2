/*
 * Keeps the one process-wide transition driver in a function-local static slot, with a mutex of
 * its own so that installing and reading it may happen on different threads.
 */
#include "render/drawer/transition_driver.h"

#include <mutex>

namespace zol {
namespace {

std::mutex& DriverLock() {
  static std::mutex lock;
  return lock;
}
TRef<TTransitionDriver>& DriverSlot() {
  static TRef<TTransitionDriver> slot;
  return slot;
}

}  // namespace

TRef<TTransitionDriver> SetTransitionDriver(TRef<TTransitionDriver> driver) {
  std::lock_guard guard(DriverLock());
  // The swap moves the old driver into the parameter under the lock, so the caller gets back the
  // one it replaced.
  std::swap(DriverSlot(), driver);
  return driver;
}

TRef<TTransitionDriver> GetTransitionDriver() {
  std::lock_guard guard(DriverLock());
  return DriverSlot();
}

}  // namespace zol

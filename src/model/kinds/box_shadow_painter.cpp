/*
 * Keeps the one installed box shadow painter in a function-local static slot whose mutex guards
 * each swap and read; readers get their own shared_ptr, so a painter replaced during a draw stays
 * alive until that pointer goes.
 */
#include "model/kinds/box_shadow_painter.h"

#include <mutex>
#include <utility>

namespace zol {
namespace {

struct TPainterSlot {
  std::mutex lock;
  std::shared_ptr<TBoxShadowPainter> painter;
};

TPainterSlot& Slot() {
  static TPainterSlot slot;
  return slot;
}

}  // namespace

std::shared_ptr<TBoxShadowPainter> SetBoxShadowPainter(std::shared_ptr<TBoxShadowPainter> painter) {
  TPainterSlot& slot = Slot();
  std::lock_guard guard(slot.lock);
  return std::exchange(slot.painter, std::move(painter));
}

std::shared_ptr<TBoxShadowPainter> BoxShadowPainter() {
  TPainterSlot& slot = Slot();
  std::lock_guard guard(slot.lock);
  return slot.painter;
}

}  // namespace zol

/*
 * Holds the process-wide object creator in a mutex-guarded slot that starts as
 * CreateBuiltInObject. SetObjectCreator swaps in a new creator and returns the old one, so a
 * wrapper can forward the kinds it does not handle. CreateObject copies the current creator under
 * the lock and calls it outside the lock, so a creator can itself create objects.
 * CreateBuiltInObject maps each kind it knows to its class.
 */
#include "model/objects/object_creator.h"

#include <mutex>

#include "model/kinds/zol_box.h"
#include "model/kinds/zol_mask_content.h"
#include "model/kinds/zol_mask_stencil.h"
#include "model/kinds/zol_video.h"
#include "model/kinds/zol_view_port.h"

namespace zol {
namespace {

struct TCreatorSlot {
  std::mutex lock;
  TObjectCreator creator = CreateBuiltInObject;
};

TCreatorSlot& Slot() {
  static TCreatorSlot slot;
  return slot;
}

}  // namespace

TObjectCreator SetObjectCreator(TObjectCreator creator) {
  TCreatorSlot& slot = Slot();
  std::lock_guard guard(slot.lock);
  return std::exchange(slot.creator, std::move(creator));
}

TRef<TZolObject> CreateObject(TZolObjectKind kind, TZolObject& parent, TZolObjectProps& node) {
  TObjectCreator creator;
  {
    TCreatorSlot& slot = Slot();
    std::lock_guard guard(slot.lock);
    creator = slot.creator;
  }
  // An empty creator, such as an empty function installed through SetObjectCreator, makes no
  // object.
  return creator ? creator(kind, parent, node) : nullptr;
}

TRef<TZolObject> CreateBuiltInObject(TZolObjectKind kind, TZolObject& parent, TZolObjectProps& node) {
  // The node is wrapped in a TRef to be handed to Make, which binds it to the new object.
  TRef<TZolObjectProps> bound(&node);
  switch (kind) {
    case TZolObjectKind::Frame:
    case TZolObjectKind::Box:
    // Frames, boxes and splitters all get the same class.
    case TZolObjectKind::Splitter:
      return TZolObject::Make<TZolBox>(&parent, std::move(bound));
    case TZolObjectKind::Viewport:
      return TZolObject::Make<TZolViewPort>(&parent, std::move(bound));
    case TZolObjectKind::MaskStencil:
      return TZolObject::Make<TZolMaskStencil>(&parent, std::move(bound));
    case TZolObjectKind::MaskContent:
      return TZolObject::Make<TZolMaskContent>(&parent, std::move(bound));
    case TZolObjectKind::Video:
      return TZolObject::Make<TZolVideo>(&parent, std::move(bound));
    default:
      // Kinds without a class here give none, which a wrapping creator can supply instead.
      return nullptr;
  }
}

}  // namespace zol

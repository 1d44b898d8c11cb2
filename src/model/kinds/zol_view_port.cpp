/*
 * Draws a viewport as one masked draw of its last MaskStencil and MaskContent children, then draws
 * its other children one by one. ReadParams sets the content size from "Size" before reading the
 * common parameters.
 */
#include "model/kinds/zol_view_port.h"

#include <exception>
#include <string>

#include "foundation/ini_object.h"
#include "foundation/log.h"
#include "model/kinds/zol_image.h"
#include "model/kinds/zol_mask_content.h"
#include "model/kinds/zol_mask_stencil.h"
#include "model/objects/size_item.h"
#include "render/device_drawer.h"

namespace zol {

TZolViewPort::TZolViewPort(TZolObject* parent, TRef<TZolObjectProps> node)
    : TZolObject(parent, std::move(node)) {
  // Until the project text says otherwise the masks have a size to take.
  SetContentSize({1, 1});
}

void TZolViewPort::ReadParams(TZolObjectProps& node) {
  SetContentSize(ReadSizeItem(node.Source() ? node.Source()->Find("Size") : nullptr));
  TZolObject::ReadParams(node);
}

TZolMaskStencil* TZolViewPort::Stencil() const {
  TZolMaskStencil* found = nullptr;
  for (const TRef<TZolObject>& child : Children())
    if (auto* stencil = dynamic_cast<TZolMaskStencil*>(child.get())) found = stencil;
  return found;
}

TZolMaskContent* TZolViewPort::Content() const {
  TZolMaskContent* found = nullptr;
  for (const TRef<TZolObject>& child : Children())
    if (auto* content = dynamic_cast<TZolMaskContent*>(child.get())) found = content;
  return found;
}

void TZolViewPort::Draw(TDeviceDrawer& drawer) {
  try {
    TZolMaskStencil* stencil = Stencil();
    TZolMaskContent* content = Content();
    // When hidden, or without both parts, nothing masked is drawn, but Commit and the other
    // children below still run.
    if (stencil && content && IsShown())
      drawer.DrawMasked(stencil, content, GetOpacity(),
                        content->ChildCount() > 0 ? nullptr : ContentSource());
  } catch (const std::exception& e) {
    // A failed masked draw is logged and skipped, so Commit and the remaining children still
    // happen this frame.
    LogText("ZolViewPort \"" + Name() + "\" not drawn: " + e.what());
  }
  Commit(false);
  // Stencil and content children are skipped here because the masked draw already showed them.
  for (const TRef<TZolObject>& child : Children())
    if (!dynamic_cast<TZolMaskStencil*>(child.get()) && !dynamic_cast<TZolMaskContent*>(child.get()))
      drawer.DrawItem(*child);
}

}  // namespace zol

// TZolViewPort: a window onto other objects ("Viewport"): its MaskContent
// child shown through its MaskStencil child, both as large as the viewport,
// drawn together by the drawer's masked drawing rather than as ordinary
// children. Its other children are drawn as usual. Owned and threaded like
// any TZolObject.
#pragma once

#include "model/objects/zol_object.h"

namespace zol {

class TZolImage;
class TZolMaskContent;
class TZolMaskStencil;

class TZolViewPort : public TZolObject {
 public:
  explicit TZolViewPort(TZolObject* parent, TRef<TZolObjectProps> node);

  // "Size", then the common parameters.
  void ReadParams(TZolObjectProps& node) override;
  // The masked content (when shown and both parts are there), then the
  // children that are neither stencil nor content.
  void Draw(TDeviceDrawer& drawer) override;

  // The last stencil and the last content among the children; none when missing.
  TZolMaskStencil* Stencil() const;
  TZolMaskContent* Content() const;
  // What the content shows when it has no children of its own: the host's
  // shared content picture. None: the drawer shows the content as drawn.
  TZolImage* ContentSource() const { return nullptr; }
};

}  // namespace zol

// T3DEffectRenderer: what the scene drawer knows of the renderer the
// three-dimensional transition effects draw with (the transitions module
// implements it): it follows the drawer's draw rectangle. The drawer makes
// it through the installed transition driver on its first frame and owns
// it. Drawing thread.
#pragma once

#include "foundation/ref.h"
#include "render/geometry.h"

namespace zol {

class T3DEffectRenderer : public TRefObject {
 public:
  // The rectangle the captured slides cover changed.
  virtual void SetDrawRect(const TRect& rect) = 0;
};

}  // namespace zol

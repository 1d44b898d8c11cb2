/*
 * Builds a parentless dialog slide with fresh props, tracks its fade opacity, and draws only its
 * child objects.
 */
#include "model/objects/zol_dialog.h"

#include "render/device_drawer.h"

namespace zol {

TRef<TZolDialog> TZolDialog::Create(TRef<TZolSlideHost> host, TRef<TRefObject> producer) {
  return Make<TZolDialog>(nullptr, MakeRef<TZolObjectProps>(), std::move(host), std::move(producer));
}

void TZolDialog::SetOpacity(float opacity) {
  // An unchanged opacity leaves the changed flag clear.
  if (opacity == opacity_) return;
  opacity_ = opacity;
  MarkChanged();
}

void TZolDialog::Draw(TDeviceDrawer& drawer) {
  Commit(false);
  for (const TRef<TZolObject>& child : Children()) drawer.DrawItem(*child);
}

}  // namespace zol

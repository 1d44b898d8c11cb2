#include "overlay/custom_nav_bar.h"

namespace zol {

TRef<TPixelImage> TCustomNavBar::LoadPicture(const std::string& name) const {
  TRef<TPixelImage> picture = routines.loadPicture ? routines.loadPicture(name) : nullptr;
  // A bar always has something to draw: a missing picture is a small
  // transparent one when the loader gave nothing at all.
  return picture ? picture : MakeRef<TPixelImage>(1, 1, TPixelFormat::kARGB32);
}

}  // namespace zol

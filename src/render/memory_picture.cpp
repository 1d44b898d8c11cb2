#include "render/memory_picture.h"

namespace zol {

TMemoryPicture::TMemoryPicture(TRef<TPixelImage> bitmap, TRef<TImageStore> store)
    : bitmap_(std::move(bitmap)), store_(store ? std::move(store) : MakeRef<TImageStore>()) {}

TRef<TPixelImage> TMemoryPicture::PictureBitmap(int level) {
  TRef<TPixelImage> image = bitmap_;
  for (int i = 0; i < level; ++i) {
    auto half =
        MakeRef<TPixelImage>((image->Width() + 1) / 2, (image->Height() + 1) / 2, TPixelFormat::kARGB32);
    MakeNextMipLevel(*image, *half);
    image = half;
  }
  if (image != bitmap_) return image;
  // A copy of the full-size pixels: the drawer keeps what it is given and
  // the caller may go on changing its own.
  auto copy = MakeRef<TPixelImage>(image->Width(), image->Height(), TPixelFormat::kARGB32);
  copy->CopyFrom(*image);
  return copy;
}

void TMemoryPicture::Dispose() {
  own_ = nullptr;
  store_ = nullptr;
  bitmap_ = nullptr;
  lookup_ = nullptr;
  TRefObject::Dispose();
}

}  // namespace zol

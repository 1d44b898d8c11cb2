// TMemoryPicture: a picture whose pixels are already in memory at full size,
// for pictures the program makes itself and for drawing prepared pixels
// without a show object behind them. Reduced levels are made on request by
// halving (rounding up), like a decoder's pyramid.
#pragma once

#include "render/custom_texture.h"
#include "render/drawer_picture.h"

namespace zol {

class TMemoryPicture : public TRefObject, public TDrawerPicture {
 public:
  // STORE is shared with other pictures showing the same pixels; a store of
  // its own when none is given.
  explicit TMemoryPicture(TRef<TPixelImage> bitmap, TRef<TImageStore> store = nullptr);

  TSize PictureSize() override { return {bitmap_->Width(), bitmap_->Height()}; }
  TRef<TPixelImage> PictureBitmap(int level) override;
  TImageStore* SharedStore() override { return store_.get(); }
  TPixelImage* ColorLookup() override { return lookup_.get(); }
  TCustomTexture* OwnTexture() override { return own_.get(); }

  void SetColorLookup(TRef<TPixelImage> cube) { lookup_ = std::move(cube); }
  void SetOwnTexture(TRef<TCustomTexture> texture) { own_ = std::move(texture); }
  const TRef<TImageStore>& Store() const { return store_; }

 protected:
  void Dispose() override;

 private:
  TRef<TPixelImage> bitmap_;
  TRef<TImageStore> store_;
  TRef<TPixelImage> lookup_;
  TRef<TCustomTexture> own_;
};

}  // namespace zol

// TGifAtlasStore: every frame of an animated GIF ("name.gif|framesatlas"),
// composed as it is shown, packed into one sheet for an image object that
// steps through it as a sprite sheet: frames run left to right, then top to
// bottom, in ceil(sqrt(frames)) columns. A sheet larger than one decode may
// make is refused. Shared by reference; any thread (the bytes never change).
#pragma once

#include <string_view>

#include "foundation/stream.h"
#include "image/bitmap_store.h"
#include "image/gif_decoder.h"
#include "image/picture_bytes.h"

namespace zol {

class TGifAtlasStore : public TBitmapStore {
 public:
  // The columns and rows of the sheet of FRAMES frames.
  static int Columns(int frames);
  static int Rows(int frames);

  TGifAtlasStore(std::string name, TPictureBytes bytes, TGifAnimation animation);

  // The loader: a store when STREAM holds a GIF whose sheet is allowed.
  static TRef<TBitmapStore> Open(TStream& stream, std::string_view name);

  const TGifAnimation& Animation() const { return animation_; }

 protected:
  TRef<TPixelImage> Decode(int level) override;

 private:
  const TPictureBytes bytes_;
  const TGifAnimation animation_;
};

}  // namespace zol

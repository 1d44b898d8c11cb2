// TDrawerPicture: what the scene drawer needs of a picture a show object
// hands it (DrawImage, PrepareImage, ReleaseImage, a mask's pattern): its
// size, its pixels at a pyramid level, the shared store the drawer hangs its
// textures on, the cube that brings its colours to the display, or a texture
// of its own for pictures that are made rather than loaded. Implemented by
// the picture objects of the show model; called on the drawing thread.
#pragma once

#include "foundation/ref.h"
#include "package/image_store.h"
#include "render/geometry.h"
#include "render/pixel_image.h"

namespace zol {

class TCustomTexture;

class TDrawerPicture {
 public:
  // The picture's full size in pixels; 0 x 0 without a picture.
  virtual TSize PictureSize() = 0;
  // The pixels halved LEVEL times, as stored: colours are never brought to
  // the display here, the drawer does that once through ColorLookup or the
  // colour grade. The result may be larger than asked (a decoder limit);
  // the drawer scales by its real size. None when the pixels cannot be had.
  virtual TRef<TPixelImage> PictureBitmap(int level) = 0;
  // The store shared by every object showing the same picture; the drawer
  // attaches its textures there so that they are made once and die with the
  // picture. None without a picture.
  virtual TImageStore* SharedStore() = 0;
  // The 32 x 1024 cube (render/lookup_cube.h) that takes the picture's
  // colours to the display profile; none when they need no change.
  virtual TPixelImage* ColorLookup() { return nullptr; }
  // A texture the picture brings itself (a picture drawn by the program);
  // when present the drawer draws it as it is.
  virtual TCustomTexture* OwnTexture() { return nullptr; }

 protected:
  ~TDrawerPicture() = default;
};

}  // namespace zol

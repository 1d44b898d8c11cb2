// TShadowPainter: the drop shadows of images, texts and buttons. At every
// geometry update it describes the object's silhouette (TShadowParams),
// keeps the object's TShadow while the description stays the same, and
// otherwise fetches a new "Shadow: " picture through the slide host; it
// uploads and releases the picture with the object's textures and draws it
// before the object, offset by the shadow's angle and distance and tinted
// with its colour. Installed through SetImageShadowPainter; called on the
// threads that update, prepare and draw an object, one at a time per object.
#pragma once

#include "effects/shadow_params.h"
#include "model/kinds/image_shadow_painter.h"
#include "package/packed_image.h"
#include "render/drawer_picture.h"

namespace zol {

// One object's shadow: what it was made from and its picture.
class TShadow : public TRefObject, public TDrawerPicture {
 public:
  TShadow(TShadowParams params, TRef<TPackedImage> picture, const void* sourcePicture)
      : params_(std::move(params)), picture_(std::move(picture)), sourcePicture_(sourcePicture) {}

  const TShadowParams& Params() const { return params_; }
  void SetFollows3D(bool follows) { params_.follows3D = follows; }
  const void* SourcePicture() const { return sourcePicture_; }
  TPackedImage* Picture() const { return picture_.get(); }

  TSize PictureSize() override;
  TRef<TPixelImage> PictureBitmap(int level) override;
  TImageStore* SharedStore() override { return picture_ ? picture_->Store().get() : nullptr; }

 private:
  TShadowParams params_;
  TRef<TPackedImage> picture_;
  const void* sourcePicture_;  // the object's picture it was made for; compared, never used
};

// The shadow description of OBJECT as it stands now (its picture, frame,
// texture level and shadow settings).
TShadowParams DescribeShadow(TZolImage& object);

class TShadowPainter : public TImageShadowPainter {
 public:
  void Update(TZolImage& object) override;
  void Prepare(TZolImage& object, TDeviceDrawer& drawer) override;
  void Release(TZolImage& object, TDeviceDrawer& drawer) override;
  void Forget(TZolImage& object) override;
  void Draw(TZolImage& object, TDeviceDrawer& drawer, const TShadowDraw& draw) override;
};

}  // namespace zol

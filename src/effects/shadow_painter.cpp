/*
 * Keeps each image's, text's or button's drop shadow as a TShadow in the object's shadow state and
 * draws it. Update describes the silhouette, keeps the existing TShadow when it was made for the
 * same picture and description, and otherwise asks the slide host for a generated "Shadow: "
 * picture named by the encoded description. Prepare and Release hand that picture to the drawer.
 * Draw places it with offset, scale and tint, and Forget drops the state.
 */
#include "effects/shadow_painter.h"

#include <cmath>

#include "image/picture.h"
#include "model/kinds/zol_button.h"
#include "model/kinds/zol_image.h"
#include "model/kinds/zol_text.h"
#include "model/objects/slide_host.h"

namespace zol {
namespace {

TShadow* ShadowOf(TZolImage& object) {
  return dynamic_cast<TShadow*>(object.ShadowState().get());
}

float Length2D(const TPoint3F& v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

// The silhouette's source: the picture itself when it has an alpha channel
// and a name to fetch it by.
std::string SourceName(TZolImage& object) {
  TBitmapStore* store = object.Bitmap();
  // Only a named 32-bit ARGB bitmap can be fetched again for its alpha; anything else gets the
  // rectangle source name, so its silhouette is a plain rectangle.
  if (!store || store->Format() != TPixelFormat::kARGB32 || store->Name().empty()) return std::string(kNoShadowSource);
  return store->Name();
}

}  // namespace

TSize TShadow::PictureSize() {
  TBitmapStore* store = picture_ ? PictureStore(*picture_) : nullptr;
  return store ? TSize{store->Width(), store->Height()} : TSize{};
}

TRef<TPixelImage> TShadow::PictureBitmap(int level) {
  TBitmapStore* store = picture_ ? PictureStore(*picture_) : nullptr;
  return store ? store->GetBitmap(level) : nullptr;
}

TShadowParams DescribeShadow(TZolImage& object) {
  TShadowParams p;
  // Clamped to 0..30 so the shifts and half = 2^-level stay defined; for example, level 2 gives
  // half 0.25.
  const int level = std::clamp(object.TextureLevel(), 0, 30);
  const double half = std::ldexp(1.0, -level);
  const TSizeF content = object.ContentSize();
  const double blur = object.Shadow().size;
  p.level = level;
  p.contour = object.Shadow().spreadIndex;
  p.follows3D = object.Shadow().follows3D;
  p.animated = object.Animated();

  auto* text = dynamic_cast<TZolText*>(&object);
  auto* button = dynamic_cast<TZolButton*>(&object);
  // Texts, buttons and animated pictures use the whole picture, or one animation cell, at the
  // texture level; plain images use their draw frame and border.
  if (text || button || object.Animated()) {
    const int columns = object.Animated() ? std::max(object.Animation().columns, 1) : 1;
    const int rows = object.Animated() ? std::max(object.Animation().rows, 1) : 1;
    // The shift comes before the division: a 1000-pixel-wide picture at level 1 with 3 columns
    // gives 500 / 3 = 166.
    p.right = float((object.PictureWidth() >> level) / columns);
    p.bottom = float((object.PictureHeight() >> level) / rows);
    p.source = object.Animated() ? std::string(kNoShadowSource) : SourceName(object);
    if (text) {
      // The blur scales with the line height for texts, reduced by the level; with the content
      // height for buttons; and with the square root of the content area otherwise. Texts and
      // buttons are also multiplied by 1.1.
      const double h = level == 0 ? text->LineHeight() : double(int64_t(std::nearbyint(text->LineHeight())) >> level);
      p.blur = float(blur * h / 400 * 1.1);
    } else if (button) {
      p.blur = float(blur * half * content.height / 400 * 1.1);
    } else {
      p.blur = float(blur * half * std::sqrt(double(content.width) * content.height) / 400);
    }
  } else {
    const TImageFrame& frame = object.DrawFrame();
    p.left = float(frame.rect.left * half);
    p.top = float(frame.rect.top * half);
    p.right = float(frame.rect.right * half);
    p.bottom = float(frame.rect.bottom * half);
    p.marginX = p.marginY = float(frame.border * half);
    // The ring takes the top byte of the border colour as its alpha.
    p.marginAlpha = uint8_t(object.Border().borderColor >> 24);
    p.source = SourceName(object);
    p.blur = float(blur * half * std::sqrt(double(content.width) * content.height) / 400);
  }
  return p;
}

void TShadowPainter::Update(TZolImage& object) {
  TShadowParams params = DescribeShadow(object);
  // The negated tests also reject NaN sizes; an empty silhouette leaves any earlier shadow in
  // place.
  if (!(params.Width() > 0) || !(params.Height() > 0)) return;
  const void* source = object.Picture();
  if (TShadow* shadow = ShadowOf(object))
    if (shadow->SourcePicture() == source && shadow->Params().SameShadow(params)) {
      shadow->SetFollows3D(params.follows3D);
      return;
    }
  TZolSlideHost* host = object.GetHost();
  TRef<TPackedImage> picture;
  if (host && host->HasPictureGenerator(TGeneratedPicture::Shadow))
    picture = host->LoadPicture(std::string(GeneratedPicturePrefix(TGeneratedPicture::Shadow)) +
                                EncodeShadowName(params));
  if (picture && !PictureStore(*picture)) picture = nullptr;
  // The TShadow is replaced even when no picture came back, so a later Update with the same
  // description does not ask the host again.
  object.ShadowState() = MakeRef<TShadow>(std::move(params), std::move(picture), source);
}

void TShadowPainter::Prepare(TZolImage& object, TDeviceDrawer& drawer) {
  if (TShadow* shadow = ShadowOf(object); shadow && shadow->Picture()) drawer.PrepareImage(*shadow, TImageDrawParams());
}

void TShadowPainter::Release(TZolImage& object, TDeviceDrawer& drawer) {
  if (TShadow* shadow = ShadowOf(object); shadow && shadow->Picture()) drawer.ReleaseImage(*shadow);
}

void TShadowPainter::Forget(TZolImage& object) {
  object.ShadowState() = nullptr;
}

void TShadowPainter::Draw(TZolImage& object, TDeviceDrawer& drawer, const TShadowDraw& draw) {
  TShadow* shadow = ShadowOf(object);
  if (!shadow || !shadow->Picture() || !(draw.opacity > 0)) return;
  const TShadowParams& p = shadow->Params();
  const TSize size = shadow->PictureSize();
  double w = p.Width(), h = p.Height();
  if (!(w > 0) || !(h > 0) || size.width <= 0 || size.height <= 0) return;

  const TPoint3F& x = draw.placement.xAxis;
  const TPoint3F& y = draw.placement.yAxis;
  // Where the silhouette's top-left corner lies and how far one of its
  // pixels reaches along each axis. Images and buttons stretch the
  // silhouette over their content; a text's silhouette is its whole picture,
  // drawn at one picture pixel per unit where the text itself is drawn.
  TPoint3F topLeft = draw.placement.position - x * draw.viewOffset.x - y * draw.viewOffset.y;
  double unitX, unitY;
  if (auto* text = dynamic_cast<TZolText*>(&object)) {
    if (const TRenderedText* rendered = text->Rendered())
      topLeft = draw.placement.position - x * (rendered->textRect.left + draw.viewOffset.x) -
                y * (rendered->textRect.top + draw.viewOffset.y);
    // A text's silhouette is measured in level-reduced pixels, so each one spans 2^level units.
    unitX = unitY = std::ldexp(1.0, p.level);
  } else {
    const TSizeF content = object.ContentSize();
    unitX = content.width / w;
    unitY = content.height / h;
  }

  // The offset: the blur base times the distance, along the angle (down
  // the screen for positive angles), or along the object's own axes in 3D.
  const double length = std::sqrt(double(Length2D(x)) * Length2D(y));
  const double delta = length * object.Shadow().distance * draw.blurBase / 100;
  const double angle = object.Shadow().angle * M_PI / 180;
  if (p.follows3D)
    topLeft = topLeft + x * float(std::cos(angle) * delta) + y * float(std::sin(angle) * delta);
  else
    topLeft = topLeft + TPoint3F{float(std::cos(angle) * delta), float(std::sin(angle) * delta), 0};

  const int steps = ShadowSizeSteps(w, h);
  const double s = std::ldexp(1.0, steps);
  const TPoint3F axisX = x * float(unitX * s), axisY = y * float(unitY * s);
  // The picture is the silhouette padded on every side: centre it on the object.
  const TPointF pad{float((size.width - w) / 2), float((size.height - h) / 2)};

  TImageDrawParams params;
  params.opacity = draw.opacity;
  params.tint = true;
  // Only the RGB part tints; the strength comes from the opacity.
  params.tintColor = draw.color & 0xFFFFFFu;
  drawer.DrawImage(*shadow, topLeft, params, axisX, axisY, pad);
}

}  // namespace zol

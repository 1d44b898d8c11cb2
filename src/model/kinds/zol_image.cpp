/*
 * Builds an image object's picture name, fetches the packed picture through the slide host, and
 * keeps the picture's size, colour lookup and grading state in step with it. A geometry update
 * loads any pending picture, then computes the zoomed, bordered source rectangle and either the
 * animation frame or the texture level. Layout and GetDrawParams turn those values into what the
 * drawer needs, and DrawSelf paints shadow, border and image in that order. Preparing the device
 * records the texture level it used, which later levels never go below; releasing resets it. A new
 * animation frame counts as a change until Commit.
 */
#include "model/kinds/zol_image.h"

#include <cmath>

#include "image/picture.h"
#include "model/kinds/image_frame_values.h"
#include "model/kinds/image_shadow_painter.h"
#include "model/kinds/texture_level.h"
#include "model/objects/slide_host.h"
#include "model/objects/zol_slide.h"
#include "render/device_drawer.h"

namespace zol {
namespace {

// Case is folded in ASCII on the text only, so the suffix must be given in lower case: "PIC.GIF"
// ends with ".gif" but not with ".GIF".
bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    char c = text[text.size() - suffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

}  // namespace

TBitmapStore* TZolImage::Bitmap() const {
  return picture_ ? PictureStore(*picture_) : nullptr;
}

TRef<TPixelImage> TZolImage::PictureBitmap(int level) {
  TBitmapStore* store = Bitmap();
  return store ? store->GetBitmap(level) : nullptr;
}

TImageStore* TZolImage::SharedStore() {
  return picture_ ? picture_->Store().get() : nullptr;
}

std::string TZolImage::PictureName() {
  // A positive effect buffer replaces the image name with a buffer name carrying the transition
  // buffer's size: buffer 2 at 1920 x 1080 gives "EffectResource2, 1920, 1080".
  if (effectBuffer_ > 0) {
    TZolSlideHost* host = GetHost();
    const TSize size = host ? host->TransitionBufferSize() : TSize{};
    // While the slide is drawn into a transition buffer it shows a blank
    // buffer; otherwise the transition's resource picture.
    const std::string_view prefix = GetSlide().Capturing() ? "SlideEffectBuffer" : "EffectResource";
    return std::string(prefix) + std::to_string(effectBuffer_) + ", " + std::to_string(size.width) + ", " +
           std::to_string(size.height);
  }
  if (imageName_.empty()) return {};
  // With restoreAlpha_ on, the "Mask: " form of the same file is asked for.
  std::string name = restoreAlpha_ ? "Mask: " + imageName_ : imageName_;
  // The GIF reader packs all frames of an animation into one sheet.
  if (animation_.enabled && EndsWithNoCase(name, ".gif")) name += "|framesatlas";
  return name;
}

TRef<TPackedImage> TZolImage::FetchPicture(const std::string& name) {
  TZolSlideHost* host = GetHost();
  if (name.empty() || !host) return nullptr;
  // A generated name whose kind has no installed generator gives no picture without asking the
  // loader.
  if (const std::optional<TGeneratedName> generated = ParseGeneratedName(name))
    if (!host->HasPictureGenerator(generated->kind)) return nullptr;
  TRef<TPackedImage> picture = host->LoadPicture(name);
  // A loaded picture without a bitmap store is treated as none.
  return picture && PictureStore(*picture) ? picture : nullptr;
}

void TZolImage::LoadPicture() {
  needsPicture_ = false;
  // Effect-buffer pictures are not colour-managed.
  SetPicture(FetchPicture(PictureName()), effectBuffer_ <= 0);
}

void TZolImage::SetPicture(TRef<TPackedImage> picture, bool managed) {
  const bool same = picture == picture_;
  picture_ = std::move(picture);
  replaced_ = nullptr;
  // Setting the same picture again only forgets the replaced one. A null picture, even an
  // unchanged one, still resets the size and state below.
  if (same && picture_) return;
  texturesPrepared_ = false;
  grades_.Clear();
  if (auto painter = ImageShadowPainter()) painter->Forget(*this);
  TBitmapStore* store = Bitmap();
  // Negative sizes reported by the store count as 0.
  pictureWidth_ = store ? std::max(store->Width(), 0) : 0;
  pictureHeight_ = store ? std::max(store->Height(), 0) : 0;
  TZolSlideHost* host = GetHost();
  // A colour lookup is made only for a managed picture whose host has an accessor.
  colorLut_ = store && managed && host && host->Accessor()
                  ? ColorLookupBitmap(*store, &host->Accessor()->Source())
                  : nullptr;
  if (store) Node().SetAspectFactors(border_.enableAspect, border_.aspect, pictureWidth_, pictureHeight_);
  RefreshContentSize();
  MarkChanged();
}

void TZolImage::DropPicture() {
  // The old picture stays referenced in replaced_ until the next SetPicture or Dispose.
  if (picture_) replaced_ = std::move(picture_);
  picture_ = nullptr;
  pictureWidth_ = pictureHeight_ = 0;
  colorLut_ = nullptr;
  texturesPrepared_ = false;
  grades_.Clear();
  // This makes the next UpdateGeometry call LoadPicture.
  needsPicture_ = true;
  MarkChanged();
}

TSizeF TZolImage::KindContentSize() {
  if (!picture_ || pictureWidth_ <= 0 || pictureHeight_ <= 0) return {};
  // An animation shows one cell: a 400 x 200 sheet with 4 columns and 2 rows gives 100 x 100.
  if (Animated())
    return {float(double(pictureWidth_) / animation_.columns),
            float(double(pictureHeight_) / animation_.rows)};
  // The content keeps the size of the unzoomed frame; zooming magnifies a
  // smaller part of the picture into the same rectangle.
  TBorderParams unzoomed = border_;
  unzoomed.zoom = 100;
  unzoomed.offsetX = unzoomed.offsetY = 0;
  return ComputeImageFrame(pictureWidth_, pictureHeight_, unzoomed).bordered;
}

bool TZolImage::UpdateGeometry(bool recurse) {
  // The picture is loaded before the content size is refreshed, so the base update sees the new
  // size.
  if (needsPicture_) LoadPicture();
  RefreshContentSize();
  const bool changed = TZolObject::UpdateGeometry(recurse);
  // The shadow painter is updated after the base geometry, so it sees the final frame.
  if (Shadow().enabled && picture_)
    if (auto painter = ImageShadowPainter()) painter->Update(*this);
  return changed;
}

void TZolImage::UpdateKindGeometry() {
  // Zoom and offsets come from the current, possibly animated, values; the other border parameters
  // come from border_.
  const TImageFrameValues frame = ImageFrameValues(Zoom(), OffsX(), OffsY());
  TBorderParams drawn = border_;
  drawn.zoom = frame.zoom;
  drawn.offsetX = frame.offsetX;
  drawn.offsetY = frame.offsetY;
  drawFrame_ = ComputeImageFrame(pictureWidth_, pictureHeight_, drawn);
  if (Animated()) {
    // Animated pictures always draw at level 0, and their frame follows the node's time.
    frameIndex_ = AnimationFrame(animation_, Node().Time());
    textureLevel_ = 0;
  } else {
    frameIndex_ = 0;
    // The level never goes below preparedLevel_, the one set by the last PrepareDevice (-1 after a
    // release).
    textureLevel_ =
        PictureTextureLevel(pictureWidth_, pictureHeight_, LargestDisplayedSize(), preparedLevel_);
  }
}

TRectF TZolImage::CellRect() const {
  return AnimationCell(frameIndex_, animation_.columns, animation_.rows, pictureWidth_, pictureHeight_);
}

TZolImage::TDrawLayout TZolImage::Layout() {
  TDrawLayout layout;
  const TPointF origin = RectOrigin();
  if (Animated()) {
    layout.source = CellRect();
    layout.viewOffset = {-origin.x, -origin.y};
    return layout;
  }
  // The visible part, bordered, is stretched over the content rectangle.
  const TSizeF content = ContentSize();
  layout.source = drawFrame_.rect;
  // A bordered width of 220 in a 440-wide content gives scale 2. With a rectangle origin x of -100
  // and a border of 10, left is -50 and the view offset is 40.
  layout.scaleX = drawFrame_.bordered.width > 0 ? content.width / drawFrame_.bordered.width : 0;
  layout.scaleY = drawFrame_.bordered.height > 0 ? content.height / drawFrame_.bordered.height : 0;
  const double left = layout.scaleX > 0 ? origin.x / layout.scaleX : 0;
  const double top = layout.scaleY > 0 ? origin.y / layout.scaleY : 0;
  layout.viewOffset = {float(-(left + drawFrame_.border)), float(-(top + drawFrame_.border))};
  return layout;
}

TImageDrawParams TZolImage::GetDrawParams() {
  TImageDrawParams params;
  // Edges are feathered only for still pictures.
  params.featherEdges = antialiased_ && !Animated();
  params.opacity = GetDrawOpacity();
  params.filtering = filtering_;
  params.level = textureLevel_;
  params.mipLodBias = mipLodBias_;
  params.animated = Animated();
  params.columns = Animated() ? animation_.columns : 1;
  params.rows = Animated() ? animation_.rows : 1;
  // The border colour is set only when a border is drawn.
  if (DrawsBorder()) params.borderColor = displayBorderColor_;
  params.tintColor = TintColor() & 0xFFFFFFu;
  params.sourceRect = Layout().source;
  // A capture is larger than the picture it stands for (its sides are
  // powers of two) and holds the slide at its top-left.
  if (effectTexture_ && params.Whole())
    params.sourceRect = {0, 0, float(pictureWidth_), float(pictureHeight_)};
  // Grades are filled last, from the node and the colour lookup.
  grades_.Fill(Node(), colorLut_, params);
  return params;
}

float TZolImage::ShadowBlurBase() {
  const TSizeF content = ContentSize();
  return float(std::sqrt(double(content.width) * content.height));
}

void TZolImage::DrawSelf(TDeviceDrawer& drawer) {
  const float opacity = GetDrawOpacity();
  // The negated test also skips a NaN opacity.
  if (!(opacity > 0) || !picture_) return;
  const TDrawLayout layout = Layout();
  // A zero scale, from an empty picture or empty content, draws nothing.
  if (!(layout.scaleX > 0) || !(layout.scaleY > 0)) return;
  const TObjectFrame& frame = Frame();
  const TPoint3F xAxis = frame.xAxis * float(layout.scaleX), yAxis = frame.yAxis * float(layout.scaleY);
  const TPointF origin = RectOrigin();

  if (Shadow().enabled) {
    if (auto painter = ImageShadowPainter()) {
      TShadowDraw shadow;
      // The shadow gets the frame's unscaled axes and the content-space offset; the image below
      // gets axes scaled by the layout and the picture-space offset.
      shadow.placement = {frame.origin, frame.xAxis, frame.yAxis};
      shadow.viewOffset = {-origin.x, -origin.y};
      shadow.color = Shadow().displayColor;
      shadow.opacity = opacity * Shadow().opacity / 100;
      shadow.blurBase = ShadowBlurBase();
      painter->Draw(*this, drawer, shadow);
    }
  }

  const TImageDrawParams params = GetDrawParams();
  // The border is drawn before the image, with its thickness scaled from picture pixels: a border
  // of 10 at scale 2 is 20 wide.
  if (DrawsBorder()) {
    const float border = drawFrame_.border;
    drawer.DrawFrame({frame.origin, frame.xAxis, frame.yAxis}, {-origin.x, -origin.y}, antialiased_, opacity,
                     displayBorderColor_, ContentSize(),
                     {float(border * layout.scaleX), float(border * layout.scaleY)});
  }
  drawer.DrawImage(*this, frame.origin, params, xAxis, yAxis, layout.viewOffset);
}

void TZolImage::PrepareDevice(TDeviceDrawer& drawer) {
  if (!drawer.IsReady()) return;
  if (picture_) {
    const TImageDrawParams params = GetDrawParams();
    drawer.PrepareImage(*this, params);
    // Recorded so that later texture levels never drop below the one the textures were made for.
    preparedLevel_ = params.level;
    texturesPrepared_ = true;
    if (Shadow().enabled)
      if (auto painter = ImageShadowPainter()) painter->Prepare(*this, drawer);
  }
  TZolObject::PrepareDevice(drawer);
}

void TZolImage::ReleaseDevice(TDeviceDrawer& drawer) {
  // The drawer may have made textures at the first draw, prepared or not.
  if (picture_) drawer.ReleaseImage(*this);
  if (auto painter = ImageShadowPainter()) painter->Release(*this, drawer);
  texturesPrepared_ = false;
  // -1 lets the texture level fall back freely after a release.
  preparedLevel_ = -1;
  TZolObject::ReleaseDevice(drawer);
}

bool TZolImage::IsChanged() {
  // A new animation frame counts as a change even when nothing else changed, until Commit records
  // it.
  return frameIndex_ != committedFrame_ || TZolObject::IsChanged();
}

void TZolImage::Commit(bool recurse) {
  committedFrame_ = frameIndex_;
  TZolObject::Commit(recurse);
}

void TZolImage::Dispose() {
  // Every picture, lookup, grade, shadow and effect reference is released before the base object
  // is disposed.
  picture_ = nullptr;
  replaced_ = nullptr;
  colorLut_ = nullptr;
  grades_.Clear();
  shadowState_ = nullptr;
  effectTexture_ = nullptr;
  TZolObject::Dispose();
}

}  // namespace zol

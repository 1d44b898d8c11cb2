/*
 * Resolves a button's theme and colour shifts, sizes its face from the theme's height and the
 * label's shape, and fetches a generated face picture for each mouse state by name. Faces are
 * cached per state together with the name they were fetched by. A change of theme, hue,
 * saturation, lightness or face size drops the cache, so the next geometry update fetches again.
 * Layout stretches the face over the content rectangle, and scaling follows the parent's height.
 */
#include "model/kinds/zol_button.h"

#include <cmath>

#include "foundation/ini_object.h"
#include "foundation/ini_value.h"
#include "model/kinds/button_face.h"
#include "model/kinds/zol_text.h"
#include "model/objects/slide_host.h"

namespace zol {
namespace {

// Narrows to float, replacing NaN and infinities with the fallback.
float Finite(double value, float fallback) {
  return std::isfinite(value) ? float(value) : fallback;
}

}  // namespace

void TZolButton::SetDefaults() {
  state_ = 0;
  btnOpacity_ = 100;
  txtOpacity_ = 100;
}

void TZolButton::ReadParams(TZolObjectProps& node) {
  const TIniObject* source = node.Source();
  auto item = [source](std::string_view key) -> const TIniItem* {
    return source ? source->Find(key) : nullptr;
  };

  // Remembered so that only a change of theme or colour shift, compared at the end, discards the
  // faces already fetched.
  const TRef<TButtonTheme> oldTheme = theme_;
  const int32_t oldHue = hue_, oldSaturation = saturation_, oldLightness = lightness_;

  themeName_ = AsString(item("Theme"));
  TZolSlideHost* host = GetHost();
  // An empty or unknown theme name falls back to kFallbackButtonTheme; without a host the theme
  // stays none.
  theme_ = host && !themeName_.empty() ? host->ButtonTheme(themeName_) : nullptr;
  if (!theme_ && host) theme_ = host->ButtonTheme(kFallbackButtonTheme);

  btnOpacity_ = Finite(AsReal(item("BtnOpacity"), 100), 100);
  txtOpacity_ = Finite(AsReal(item("TxtOpacity"), 100), 100);
  hue_ = AsInt(item("Hue"), 0);
  saturation_ = AsInt(item("Saturation"), 0);
  lightness_ = AsInt(item("Lightness"), 0);
  // A face without a picture of its own takes the theme's minimum width.
  const bool themedFace = AsString(item("ImageName")).empty();
  const float minWidth = theme_ && themedFace ? theme_->BtnMinWidth() : 0;
  // An explicit BtnMinWidth wins over the theme's; a non-finite one gives the theme's minimum, or
  // 0 for a face with its own picture.
  btnMinWidth_ = Finite(AsReal(item("BtnMinWidth"), minWidth), minWidth);
  btnOffsetX_ = Finite(AsReal(item("BtnOffsetX"), 100), 100);

  // The image parameters are read after the button's, so the theme can then override filtering.
  // The mip bias is forced to 0 whatever the image items said.
  TZolImage::ReadParams(node);
  mipLodBias_ = 0;
  // A Filtering item on the object keeps its own value; only when that item is absent does the
  // theme decide.
  if (!item("Filtering") && theme_) filtering_ = theme_->Filtering();

  if (theme_ != oldTheme || hue_ != oldHue || saturation_ != oldSaturation || lightness_ != oldLightness)
    DropFaces();
}

TZolText* TZolButton::Label() const {
  // Only direct children are searched, in order.
  for (const TRef<TZolObject>& child : Children())
    if (auto* text = dynamic_cast<TZolText*>(child.get())) return text;
  return nullptr;
}

int32_t TZolButton::ComputeFaceWidth() {
  const int32_t height = theme_ ? theme_->FaceHeight() : 0;
  std::optional<TButtonLabelShape> shape;
  if (TZolText* label = Label()) {
    const TSizeF natural = label->NaturalSize();
    TButtonLabelShape labelShape;
    // The aspect is the label's natural width over its height, or 0 when the height is not
    // positive: a 300 x 60 label gives 5.
    labelShape.aspect = natural.height > 0 ? double(natural.width) / natural.height : 0;
    const TZolKeyFrameArray& keys = label->Node().KeyFrames();
    // The label's scale comes from its first key frame when it has any, else from its current
    // ScaleY. The margin is 100 minus that scale, so 80 gives 20.
    const double labelScale = keys.Empty() ? label->ScaleY() : keys[0].GetKeyValue(kFieldScaleY);
    labelShape.margin = 100 - labelScale;
    shape = labelShape;
  }
  return ButtonFaceWidth(height, btnMinWidth_, btnOffsetX_, shape);
}

bool TZolButton::UpdateGeometry(bool recurse) {
  const int32_t height = theme_ ? theme_->FaceHeight() : 0;
  // Without a theme both sides are 0, and LoadPicture then clears the picture.
  const int32_t width = theme_ ? ComputeFaceWidth() : 0;
  // A face is fetched by a name that includes its width, so a new size drops the cached faces and
  // marks a picture as needed.
  if (width != faceWidth_ || height != faceHeight_) {
    faceWidth_ = width;
    faceHeight_ = height;
    DropFaces();
  }
  // Sizing must come before the base update, which calls this class's LoadPicture when DropFaces
  // has marked a picture as needed.
  return TZolImage::UpdateGeometry(recurse);
}

std::string TZolButton::FaceName(int state) const {
  TButtonFaceRequest request;
  request.theme = theme_ ? theme_->Name() : std::string();
  // A state out of range names the normal face.
  request.state = ClampState(state);
  request.width = faceWidth_;
  request.hue = hue_;
  request.saturation = saturation_;
  request.lightness = lightness_;
  // The name carries the theme, state, width and colour shifts; the height is not in it and comes
  // from the theme.
  return std::string(GeneratedPicturePrefix(TGeneratedPicture::Button)) + EncodeButtonFace(request);
}

void TZolButton::LoadPicture() {
  needsPicture_ = false;
  // Without a theme, or with a face of zero size, the button shows no picture.
  if (!theme_ || faceWidth_ <= 0 || faceHeight_ <= 0) {
    SetPicture(nullptr, false);
    return;
  }
  const std::string name = FaceName(state_);
  TRef<TPackedImage>& face = faces_[size_t(state_)];
  // A face is fetched again only when its name changes. A failed fetch is cached with its name
  // too, so it is not retried until the state, width, theme or colours change.
  if (faceNames_[size_t(state_)] != name) {
    face = FetchPicture(name);
    faceNames_[size_t(state_)] = name;
  }
  // The face generator works in display colours.
  SetPicture(face, false);
}

void TZolButton::SetButtonState(int state) {
  state = ClampState(state);
  // Setting the same state again marks nothing.
  if (state == state_) return;
  state_ = state;
  MarkChanged();
  // While a picture is pending after DropFaces, the next geometry update loads it; otherwise the
  // new state's face is taken now.
  if (!needsPicture_) LoadPicture();
}

void TZolButton::DropFaces() {
  // Clearing the names as well forces every state's face to be fetched anew; DropPicture marks the
  // picture as needed.
  faces_.fill(nullptr);
  faceNames_.fill(std::string());
  DropPicture();
}

float TZolButton::GetDrawOpacity() {
  // Button opacity is a percentage of the object's: 80 with 50 gives 40.
  return GetOpacity() * btnOpacity_ / 100;
}

TSizeF TZolButton::KindContentSize() {
  // The face's size is known from the theme, drawn or not: the label is
  // placed in it either way.
  return theme_ ? TSizeF{float(faceWidth_), float(faceHeight_)} : TSizeF{};
}

TZolImage::TDrawLayout TZolButton::Layout() {
  TDrawLayout layout;
  const TSizeF content = ContentSize();
  const TPointF origin = RectOrigin();
  // For example, a content width of 200 over a 100-pixel face gives scale 2. A rectangle origin x
  // of -100 then gives a view offset of 50 picture pixels.
  layout.scaleX = PictureWidth() > 0 ? content.width / PictureWidth() : 0;
  layout.scaleY = PictureHeight() > 0 ? content.height / PictureHeight() : 0;
  layout.viewOffset = {float(layout.scaleX > 0 ? -origin.x / layout.scaleX : 0),
                       float(layout.scaleY > 0 ? -origin.y / layout.scaleY : 0)};
  return layout;
}

float TZolButton::ShadowBlurBase() {
  // The shadow blur follows three times the content height, not the geometric mean used for
  // images.
  return 3 * ContentSize().height;
}

std::pair<double, double> TZolButton::ScaleFactors(TSizeF parentSize) {
  if (faceHeight_ <= 0) return {0, 0};
  // k is the parent's height per hundred face pixels: a parent 600 high over a 30-pixel face gives
  // 0.2, so ScaleY 50 becomes 10. A face of no height scales to nothing instead of dividing by
  // zero.
  const double k = parentSize.height / (100.0 * faceHeight_);
  return {ScaleX() * k, ScaleY() * k};
}

void TZolButton::Dispose() {
  // Cached faces and the theme are released before the image's own state.
  faces_.fill(nullptr);
  theme_ = nullptr;
  TZolImage::Dispose();
}

}  // namespace zol

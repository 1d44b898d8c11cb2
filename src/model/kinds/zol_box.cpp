/*
 * Reads a box's size, fill and colours from its INI object and converts the visible colours to
 * display colours once, at read time. It then packs them with their alphas into the record the
 * drawer paints. Drawing first adds an optional shadow through the installed box-shadow painter;
 * preparing and releasing pass the device to that painter before the base object. Splitters read
 * the same items but never draw.
 */
#include "model/kinds/zol_box.h"

#include <algorithm>
#include <cmath>

#include "foundation/ini_object.h"
#include "foundation/ini_value.h"
#include "model/kinds/box_shadow_painter.h"
#include "model/objects/size_item.h"
#include "model/objects/slide_host.h"
#include "render/device_drawer.h"

namespace zol {
namespace {

// Only the low 24 bits are kept, so anything above RGB is dropped: 0x80FF0000 gives 0xFF0000.
uint32_t Rgb(const TIniItem* item) {
  return uint32_t(AsInt64(item, 0)) & 0xFFFFFFu;
}

// A missing alpha means opaque; out-of-range values clamp, so 300 gives 255 and -4 gives 0.
uint8_t Alpha(const TIniItem* item) {
  return uint8_t(std::clamp<int32_t>(AsInt(item, 255), 0, 255));
}

}  // namespace

void TZolBox::ReadParams(TZolObjectProps& node) {
  const TIniObject* source = node.Source();
  auto item = [source](std::string_view key) -> const TIniItem* {
    return source ? source->Find(key) : nullptr;
  };
  splitter_ = node.Kind() == TZolObjectKind::Splitter;
  SetContentSize(ReadSizeItem(item("Size")));
  fillMode_ = BoxFillModeFromName(AsString(item("FillMode")));
  color1_ = Rgb(item("Color1"));
  color2_ = Rgb(item("Color2"));
  alpha1_ = Alpha(item("Alpha1"));
  alpha2_ = Alpha(item("Alpha2"));
  antialiased_ = AsBool(item("Antialiased"), false);

  // Only colours that show are converted to the display's colour space.
  const TZolSlideHost* host = GetHost();
  // Without a colour-managed host, the stored colours are used as they are.
  const bool managed = host && host->ColorManaged();
  displayColor1_ = managed && alpha1_ > 0 ? host->DisplayColor(color1_) & 0xFFFFFFu : color1_;
  // When the second colour adds nothing (a solid fill, or the same colour), the first conversion
  // is reused instead of converting again. A fully transparent colour stays unconverted.
  if (managed && alpha1_ > 0 && (fillMode_ == TBoxFillMode::Solid || color2_ == color1_))
    displayColor2_ = displayColor1_;
  else
    displayColor2_ = managed && alpha2_ > 0 ? host->DisplayColor(color2_) & 0xFFFFFFu : color2_;
  TZolObject::ReadParams(node);
}

bool TZolBox::DrawnAt(float opacity) const {
  // The negated comparison also rejects a NaN opacity.
  if (splitter_ || !(opacity > kMinOpacity)) return false;
  // A solid fill paints only the first colour, so its alpha alone decides.
  if (fillMode_ == TBoxFillMode::Solid) return alpha1_ > 0;
  return alpha1_ > 0 || alpha2_ > 0;
}

TBoxParams TZolBox::BoxParams() {
  TBoxParams params;
  params.fill = BoxFillOf(fillMode_);
  // Packed as 0xAARRGGBB: alpha 128 with 0x336699 gives 0x80336699.
  params.color1 = uint32_t(alpha1_) << 24 | displayColor1_;
  // A solid fill repeats the first colour, whatever Color2 holds.
  params.color2 = fillMode_ == TBoxFillMode::Solid ? params.color1 : uint32_t(alpha2_) << 24 | displayColor2_;
  params.smoothEdges = antialiased_ ? TBoxEdges::All : TBoxEdges::None;
  params.width = ContentSize().width;
  params.height = ContentSize().height;
  params.opacity = GetOpacity();
  return params;
}

void TZolBox::DrawSelf(TDeviceDrawer& drawer) {
  const float opacity = GetOpacity();
  if (!DrawnAt(opacity)) return;
  const TObjectFrame& frame = Frame();
  const TPointF origin = RectOrigin();
  const TSizeF size = ContentSize();
  if (Shadow().enabled) {
    if (auto painter = BoxShadowPainter()) {
      TShadowDraw shadow;
      // The shadow covers the box's rectangle: its corner is the frame point of the rectangle's
      // origin, and its edges are the frame axes scaled by width and height.
      shadow.placement = {frame.Apply(origin.x, origin.y), frame.xAxis * size.width,
                          frame.yAxis * size.height};
      shadow.color = Shadow().displayColor;
      // Shadow opacity is a percentage of the box's: 80 with a 50 percent shadow gives 40.
      shadow.opacity = opacity * Shadow().opacity / 100;
      // The blur follows the geometric mean of the sides: a 400 x 100 box gives 200.
      shadow.blurBase = float(std::sqrt(double(size.width) * size.height));
      painter->Draw(*this, drawer, shadow);
    }
  }
  drawer.DrawBox(frame.origin, {-origin.x, -origin.y}, BoxParams(), frame.xAxis, frame.yAxis);
}

void TZolBox::PrepareDevice(TDeviceDrawer& drawer) {
  if (!drawer.IsReady()) return;
  if (Shadow().enabled && !splitter_)
    if (auto painter = BoxShadowPainter()) painter->Prepare(*this, drawer);
  TZolObject::PrepareDevice(drawer);
}

void TZolBox::ReleaseDevice(TDeviceDrawer& drawer) {
  // Unlike Prepare, this does not depend on the shadow being on or the box being a splitter.
  if (auto painter = BoxShadowPainter()) painter->Release(*this, drawer);
  TZolObject::ReleaseDevice(drawer);
}

void TZolBox::Dispose() {
  // The shadow painter's kept state is released before the base object is disposed.
  shadowState_ = nullptr;
  TZolObject::Dispose();
}

}  // namespace zol

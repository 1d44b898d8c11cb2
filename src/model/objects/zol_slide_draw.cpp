// Drawing a slide (TZolSlide::Draw): the background over the slide's
// rectangle, then the objects; and the slide's device preparation.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "foundation/log.h"
#include "model/objects/slide_background_tiling.h"
#include "model/objects/vector3.h"
#include "model/objects/zol_slide.h"
#include "render/box_params.h"
#include "render/device_drawer.h"

namespace zol {
namespace {

// The background reaches this far past the slide's edges, so no seam of the
// clear colour shows between slide and background when the slide is scaled.
constexpr float kBackgroundMargin = 2;

// Full alpha, ORed onto the 24-bit background colours, which carry none of their own.
constexpr uint32_t kOpaque = 0xFF000000u;

// The slide's rectangle on the canvas as a corner and two unit edge directions.
struct TCanvasRect {
  TPointF topLeft;
  TPointF xUnit;
  TPointF yUnit;
  double width = 0;
  double height = 0;

  // Maps slide-rectangle coordinates to the canvas: for an unrotated rectangle at (10,20), At(5,3)
  // is (15,23); any rotation comes only from the unit vectors.
  TPointF At(double u, double v) const {
    return {float(topLeft.x + u * xUnit.x + v * yUnit.x), float(topLeft.y + u * xUnit.y + v * yUnit.y)};
  }
  // The corner moves back by MARGIN along both edges and each side grows by twice it, so the
  // margin lies on all four sides: 100x50 with margin 2 becomes 104x54.
  TCanvasRect Widened(double margin) const {
    TCanvasRect wide = *this;
    wide.topLeft = At(-margin, -margin);
    wide.width += 2 * margin;
    wide.height += 2 * margin;
    return wide;
  }
};

// Lifts a canvas point or direction into the drawing plane at z = 0, optionally scaled.
TPoint3F Flat(TPointF p) {
  return {p.x, p.y, 0};
}

TPoint3F Flat(TPointF p, double scale) {
  return {float(p.x * scale), float(p.y * scale), 0};
}

void LogFailure(const std::string& what, const std::exception& e) {
  LogText("ZolSlide " + what + ": " + e.what());
}

}  // namespace

// Applies the slide's frame to the four corners of its content rectangle, then projects each one
// through the host's camera, or through the default camera when there is no host.
std::array<TPointF, 4> TZolSlide::CanvasCorners() {
  const TObjectFrame& frame = Frame();
  const TPointF origin = RectOrigin();
  const TSizeF size = ContentSize();
  const TVector3 camera = host_ ? TVector3(host_->CameraPosition()) : TVector3(TZolSlideHost::kDefaultCamera);
  // A corner out of the drawing plane is seen through the camera: its image
  // lies where the ray from the camera crosses z = 0.
  auto project = [&camera](TPoint3F p) -> TPointF {
    const double depth = double(p.z) - camera.z;
    // A corner at z 0, or one not beyond the camera, is kept as it is; otherwise, with the camera
    // at z -1000 and the corner at z 1000, along is 1000/2000 = 0.5, which halves the corner's
    // offset from the camera.
    if (p.z == 0 || !(depth > 0)) return {p.x, p.y};
    const double along = -camera.z / depth;
    return {float(camera.x + (p.x - camera.x) * along), float(camera.y + (p.y - camera.y) * along)};
  };
  return {project(frame.Apply(origin.x, origin.y)), project(frame.Apply(origin.x + size.width, origin.y)),
          project(frame.Apply(origin.x + size.width, origin.y + size.height)),
          project(frame.Apply(origin.x, origin.y + size.height))};
}

void TZolSlide::Draw(TDeviceDrawer& drawer) {
  // A thrown background failure is logged and the objects are still drawn.
  const bool objectsOnly = drawer.InSlideCapture() && captureWithoutBackground_;
  if (!objectsOnly) {
    try {
      DrawBackground(drawer, background_);
    } catch (const std::exception& e) {
      LogFailure("background not drawn", e);
    }
  }
  if (afterDraw_) afterDraw_(drawer);
  Commit(false);
  // In an objects-only capture the children up to the boundary belong to
  // the picture the transition shows behind the slide.
  bool drawing = !objectsOnly || !captureBoundary_ ||
                 std::find(Children().begin(), Children().end(), captureBoundary_) == Children().end();
  // drawing starts false only in an objects-only capture whose boundary is one of the children; it
  // turns on after that child, so the boundary itself is not drawn, and a boundary not among the
  // children leaves every child drawn.
  for (const TRef<TZolObject>& child : Children()) {
    if (drawing) drawer.DrawItem(*child);
    if (child == captureBoundary_) drawing = true;
  }
}

// Builds the slide's rectangle from its projected corners, using the edge lengths as width and
// height and their directions as unit vectors, so a rotated slide gets a rotated background.
void TZolSlide::DrawBackground(TDeviceDrawer& drawer, const TSlideBackground& background) {
  const std::array<TPointF, 4> corners = CanvasCorners();
  const double dxx = corners[1].x - corners[0].x, dxy = corners[1].y - corners[0].y;
  const double dyx = corners[3].x - corners[0].x, dyy = corners[3].y - corners[0].y;
  TCanvasRect slide;
  slide.topLeft = corners[0];
  slide.width = std::hypot(dxx, dxy);
  slide.height = std::hypot(dyx, dyy);
  // A collapsed or non-finite rectangle, such as one from NaN geometry, draws no background.
  if (!(slide.width > 0) || !(slide.height > 0) || !std::isfinite(slide.width * slide.height)) return;
  slide.xUnit = {float(dxx / slide.width), float(dxy / slide.width)};
  slide.yUnit = {float(dyx / slide.height), float(dyy / slide.height)};
  const TCanvasRect wide = slide.Widened(kBackgroundMargin);

  switch (background.style) {
    case TBackgroundStyle::Solid:
      // Passes the top-left and bottom-right corners of the widened rectangle.
      drawer.FillQuad(wide.topLeft, wide.At(wide.width, wide.height), kOpaque | background.displayColor1);
      return;
    case TBackgroundStyle::HorizontalGradient:
    case TBackgroundStyle::VerticalGradient: {
      TBoxParams params;
      params.fill = background.style == TBackgroundStyle::HorizontalGradient ? TBoxFill::LeftToRight
                                                                             : TBoxFill::TopToBottom;
      params.color1 = kOpaque | background.displayColor1;
      params.color2 = kOpaque | background.displayColor2;
      params.width = float(wide.width);
      params.height = float(wide.height);
      // The box takes its origin and axis directions from the widened rectangle, so the gradient
      // follows the slide's rotation.
      drawer.DrawBox(Flat(wide.topLeft), {0, 0}, params, Flat(wide.xUnit), Flat(wide.yUnit));
      return;
    }
    case TBackgroundStyle::Picture:
      break;
  }

  // Picture style: nothing is drawn when no picture is named, none is loaded yet, or no tiling
  // results.
  TSlideBackgroundPicture* picture = BackgroundPicture(&drawer);
  if (!picture || !picture->Picture()) return;
  const std::optional<TBackgroundTiling> tiling = Tiling(*picture, background.pictureSize);
  if (!tiling) return;
  const TImageDrawParams params = picture->TileParams(tiling->level);
  // Each axis carries one pixel of the full-size picture.
  const TPoint3F xAxis = Flat(slide.xUnit, tiling->tileWidth / picture->PictureWidth());
  const TPoint3F yAxis = Flat(slide.yUnit, tiling->tileHeight / picture->PictureHeight());
  // The centre tile is centred on the slide: a slide 1920 wide with tiles 500 wide gives centreX
  // 960 - 250 = 710.
  const double centreX = slide.width / 2 - tiling->tileWidth / 2;
  const double centreY = slide.height / 2 - tiling->tileHeight / 2;
  // Draws 2*rows+1 by 2*columns+1 tiles around the centre tile, so rows 2 and columns 3 give 5 x 7
  // = 35 draws.
  for (int row = -tiling->rows; row <= tiling->rows; ++row)
    for (int column = -tiling->columns; column <= tiling->columns; ++column)
      drawer.DrawImage(
          *picture, Flat(slide.At(centreX + column * tiling->tileWidth, centreY + row * tiling->tileHeight)),
          params, xAxis, yAxis, {0, 0});
}

// Uses the same projected edge lengths as DrawBackground, so the tiling matches the rectangle the
// tiles are laid on.
std::optional<TBackgroundTiling> TZolSlide::Tiling(const TSlideBackgroundPicture& picture, float size) {
  const std::array<TPointF, 4> corners = CanvasCorners();
  return BackgroundTiling(std::hypot(corners[1].x - corners[0].x, corners[1].y - corners[0].y),
                          std::hypot(corners[3].x - corners[0].x, corners[3].y - corners[0].y),
                          picture.PictureWidth(), picture.PictureHeight(), size);
}

TSlideBackgroundPicture* TZolSlide::BackgroundPicture(TDeviceDrawer* drawer) {
  // Only the picture style with a name has a picture; the holder comes from backgroundPictures_,
  // given the current name and size.
  if (background_.style != TBackgroundStyle::Picture || background_.pictureName.empty()) return nullptr;
  return &backgroundPictures_.Get(*this, background_.pictureSize, background_.pictureName, drawer);
}

void TZolSlide::PrepareDevice(TDeviceDrawer& drawer) {
  // Runs only when the drawer is ready, and once per drawer; ReleaseDevice clears the marker, so
  // the next call prepares again.
  if (!drawer.IsReady() || preparedDrawer_ == &drawer) return;
  preparedDrawer_ = &drawer;
  // Each step is caught on its own, so a failure is logged and the remaining steps still run;
  // geometry comes first because the tiling below reads the projected corners.
  try {
    UpdateGeometry(true);
  } catch (const std::exception& e) {
    LogFailure("geometry not updated", e);
  }
  try {
    if (TSlideBackgroundPicture* picture = BackgroundPicture(&drawer)) {
      const std::optional<TBackgroundTiling> tiling = Tiling(*picture, background_.pictureSize);
      // Without a tiling the picture is prepared at level 0.
      picture->Prepare(drawer, tiling ? tiling->level : 0);
    }
  } catch (const std::exception& e) {
    LogFailure("background not prepared", e);
  }
  for (const TRef<TZolObject>& child : Children()) {
    try {
      child->PrepareDevice(drawer);
    } catch (const std::exception& e) {
      LogFailure("object \"" + child->Name() + "\" not prepared", e);
    }
  }
  // A transition that is itself a slide builds that slide now rather than
  // in the middle of the first transition frame.
  try {
    if (transition_ && transition_->Effect() && transition_->Effect()->type == TEffectType::Custom)
      transition_->EnsureDrawFilter(drawer.EffectiveClipRect(), this, false);
  } catch (const std::exception& e) {
    LogFailure("transition not prepared", e);
  }
}

void TZolSlide::ReleaseDevice(TDeviceDrawer& drawer) {
  // Drops the background picture textures for DRAWER and forgets it as the prepared drawer before
  // the base class releases.
  backgroundPictures_.ReleaseDevice(drawer);
  preparedDrawer_ = nullptr;
  TZolObject::ReleaseDevice(drawer);
}

}  // namespace zol

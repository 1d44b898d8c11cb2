/*
 * Describes a box's shadow as normalised shadow parameters, keeps one TShadow in the box's shadow
 * state, and draws that shadow's silhouette picture stretched over the box, offset by the shadow's
 * angle and distance. Update compares a fresh description with the stored one and reloads the
 * generated picture only when they differ. Prepare and Draw go through Update, while Release uses
 * whatever shadow is already stored.
 */
#include "effects/box_shadow.h"

#include <cmath>

#include "effects/shadow_painter.h"
#include "image/picture.h"
#include "model/kinds/zol_box.h"
#include "model/objects/slide_host.h"
#include "render/image_draw_params.h"

namespace zol {
namespace {

// The silhouette's alpha ramp for each fill: how the box's own colours run.
uint8_t FillType(TBoxFillMode mode) {
  // Solid and any fill not listed share the default ramp.
  switch (mode) {
    case TBoxFillMode::HGradient: return 6;
    case TBoxFillMode::VGradient: return 5;
    case TBoxFillMode::TLBRGradient: return 0;
    case TBoxFillMode::TRBLGradient: return 1;
    default: return 8;
  }
}

float Length2D(const TPoint3F& v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

TShadowParams DescribeBoxShadow(TZolBox& box) {
  TShadowParams p;
  const TSizeF size = box.ContentSize();
  p.right = size.width;
  p.bottom = size.height;
  p.alpha1 = box.Alpha1();
  // A solid box has one alpha, so both ends of the ramp take Alpha1.
  p.alpha2 = box.FillMode() == TBoxFillMode::Solid ? box.Alpha1() : box.Alpha2();
  p.fillType = FillType(box.FillMode());
  p.contour = box.Shadow().spreadIndex;
  p.follows3D = box.Shadow().follows3D;
  // A rectangle that cannot be normalised returns default params with a zero right edge instead of
  // a partial description.
  if (!NormaliseRectangle(p)) return TShadowParams{.right = 0};
  // Blur grows with the shadow size and the square root of the normalised area: size 10 on a
  // 200x200 silhouette gives 10*200/400 = 5.
  p.blur = float(box.Shadow().size * std::sqrt(p.Width() * p.Height()) / 400);
  return p;
}

TShadow* TBoxShadow::Update(TZolBox& box) {
  TShadowParams params = DescribeBoxShadow(box);
  // The negated comparisons also reject NaN sizes.
  if (!(params.Width() > 0) || !(params.Height() > 0)) return nullptr;
  auto* shadow = dynamic_cast<TShadow*>(box.ShadowState().get());
  // For a matching shadow only follows3D is copied over, and the picture is kept.
  if (shadow && shadow->Params().SameShadow(params)) {
    shadow->SetFollows3D(params.follows3D);
    return shadow;
  }
  TZolSlideHost* host = box.GetHost();
  TRef<TPackedImage> picture;
  // A picture is sought only when the host generates shadow pictures; its name is the generator
  // prefix plus the encoded params, so equal descriptions ask for the same picture.
  if (host && host->HasPictureGenerator(TGeneratedPicture::Shadow))
    picture = host->LoadPicture(std::string(GeneratedPicturePrefix(TGeneratedPicture::Shadow)) +
                                EncodeShadowName(params));
  // When PictureStore returns false the picture is dropped, but the shadow is still stored without
  // one, and Draw then skips it.
  if (picture && !PictureStore(*picture)) picture = nullptr;
  // Replaces any previous state; the returned pointer lives as long as the box holds this state.
  box.ShadowState() = MakeRef<TShadow>(std::move(params), std::move(picture), nullptr);
  return static_cast<TShadow*>(box.ShadowState().get());
}

void TBoxShadow::Prepare(TZolBox& box, TDeviceDrawer& drawer) {
  // Only a shadow with a picture is prepared on the drawer.
  if (TShadow* shadow = Update(box); shadow && shadow->Picture()) drawer.PrepareImage(*shadow, TImageDrawParams());
}

void TBoxShadow::Release(TZolBox& box, TDeviceDrawer& drawer) {
  if (auto* shadow = dynamic_cast<TShadow*>(box.ShadowState().get()); shadow && shadow->Picture())
    drawer.ReleaseImage(*shadow);
}

void TBoxShadow::Draw(TZolBox& box, TDeviceDrawer& drawer, const TShadowDraw& draw) {
  // Zero, negative or NaN opacity draws nothing and skips the update.
  if (!(draw.opacity > 0)) return;
  TShadow* shadow = Update(box);
  if (!shadow || !shadow->Picture()) return;
  const TShadowParams& p = shadow->Params();
  const TSize size = shadow->PictureSize();
  double w = p.Width(), h = p.Height();
  if (size.width <= 0 || size.height <= 0) return;
  // The box's full edges, per silhouette pixel.
  const TPoint3F x = draw.placement.xAxis * float(1 / w), y = draw.placement.yAxis * float(1 / h);
  TPoint3F topLeft = draw.placement.position;
  // Distance times the blur base, in the box's own units (the base is the
  // square root of its area, so one edge-length unit each way).
  const double delta = std::sqrt(double(Length2D(draw.placement.xAxis)) * Length2D(draw.placement.yAxis)) *
                       box.Shadow().distance / 100;
  const double angle = box.Shadow().angle * M_PI / 180;
  if (p.follows3D) {
    const float lx = Length2D(draw.placement.xAxis), ly = Length2D(draw.placement.yAxis);
    // The offset is split along the box's own axes, each divided by its length so delta keeps its
    // units; a zero-length axis leaves no offset.
    if (lx > 0 && ly > 0)
      topLeft = topLeft + draw.placement.xAxis * float(std::cos(angle) * delta / lx) +
                draw.placement.yAxis * float(std::sin(angle) * delta / ly);
  } else {
    // A flat offset that ignores the box's rotation: angle 0 moves along +x, and 90 along +y.
    topLeft = topLeft + TPoint3F{float(std::cos(angle) * delta), float(std::sin(angle) * delta), 0};
  }
  const int steps = ShadowSizeSteps(w, h);
  // The axes are multiplied by 2 to the power of ShadowSizeSteps's result: 1 doubles them, and -1
  // halves them.
  const float s = float(std::ldexp(1.0, steps));
  TImageDrawParams params;
  params.opacity = draw.opacity;
  params.tint = true;
  // Only the colour bits tint; draw's top byte is dropped, and opacity carries the transparency.
  params.tintColor = draw.color & 0xFFFFFFu;
  // The last argument is half the margin between picture and silhouette: a 240-pixel picture over
  // a 200-pixel silhouette gives 20.
  drawer.DrawImage(*shadow, topLeft, params, x * s, y * s,
                   {float((size.width - w) / 2), float((size.height - h) / 2)});
}

}  // namespace zol

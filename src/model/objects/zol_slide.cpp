/*
 * Implements a slide's time line, its background setters, the borrowing of neighbour slides'
 * objects and the per-frame evaluate, update and geometry steps, each of which does its own work
 * and then hands on to TZolObject. SetTimes stores absolute show times. TreeTiming turns them into
 * whole milliseconds relative to the slide start, and GetAnchorTime reports them as absolute
 * anchors. Each background setter stores its piece, recomputes the display colours through the
 * host when a colour or the style changes, and marks the slide changed so that the next Update is
 * not skipped. Dispose drops every reference the slide holds before the base class disposes.
 */
#include "model/objects/zol_slide.h"

#include <cmath>
#include <string>

#include "foundation/assertion.h"
#include "model/keyframes/animated_fields.h"

namespace zol {

// The slide has no parent and starts with a fresh, empty root node; host and producer are moved in
// and held until Dispose.
TRef<TZolSlide> TZolSlide::Create(TRef<TZolSlideHost> host, TRef<TRefObject> producer) {
  return Make<TZolSlide>(nullptr, MakeRef<TZolObjectProps>(), std::move(host), std::move(producer));
}

TZolSlide::TZolSlide(TZolObject* parent, TRef<TZolObjectProps> root, TRef<TZolSlideHost> host,
                     TRef<TRefObject> producer)
    : TZolObject(parent, std::move(root)), host_(std::move(host)), producer_(std::move(producer)) {}

void TZolSlide::SetTimes(double begin, double nextBegin, double incoming, double outgoing) {
  begin_ = begin;
  nextBegin_ = nextBegin;
  incoming_ = incoming;
  outgoing_ = outgoing;
}

TObjectTiming TZolSlide::TreeTiming() const {
  // Times of a damaged show may lie beyond what whole milliseconds of the
  // tree can hold; they are pinned to its range instead of wrapping.
  auto whole = [](double ms) {
    const double rounded = std::round(ms);
    // A NaN fails both comparisons and is pinned to the low end; 3e9 ms becomes 2147483647 rather
    // than a wrapped negative value.
    if (!(rounded > -2147483647.0)) return int32_t(-2147483647);
    if (!(rounded < 2147483647.0)) return int32_t(2147483647);
    return int32_t(rounded);
  };
  // Outgoing is rounded once and reused in two entries: begin 1000, nextBegin 5000.4 and outgoing
  // 499.6 give round(4000.4) + 500 = 4500 for the slide length and 500 for the outgoing length.
  const double outgoing = std::round(outgoing_);
  return {whole(std::round(nextBegin_ - begin_) + outgoing), whole(incoming_), whole(outgoing)};
}

// Anchors are absolute show times: begin 1000, incoming 300, nextBegin 5000 and outgoing 500 give
// 1000, 1300, 5000 and 5500.
double TZolSlide::GetAnchorTime(TTimeAnchor anchor) {
  switch (anchor) {
    case TTimeAnchor::SlideBegin:
      return begin_;
    case TTimeAnchor::PrevEffectEnd:
      return begin_ + incoming_;
    case TTimeAnchor::NextEffectBegin:
      return nextBegin_;
    case TTimeAnchor::SlideEnd:
      return nextBegin_ + outgoing_;
  }
  // Reached only for a value outside the four enumerators, such as one cast from an integer.
  ZOL_CHECK_FAILED("Invalid slide time anchor " + std::to_string(int(anchor)));
}

// The scale is written straight into the root node's animated fields, so ScaleY() and the depth
// factor in UpdateGeometry read it back.
void TZolSlide::SetOutputScale(float scaleX, float scaleY) {
  Node().SetFieldValue(kFieldScaleX, scaleX);
  Node().SetFieldValue(kFieldScaleY, scaleY);
  MarkGeometryChanged();
}

void TZolSlide::SetBackgroundStyle(TBackgroundStyle style) {
  background_.style = style;
  background_.ConvertColors(host_.get());
  MarkChanged();
}

void TZolSlide::SetBackgroundPicture(std::string name) {
  background_.pictureName = std::move(name);
  MarkChanged();
}

void TZolSlide::SetBackgroundSize(float size) {
  background_.pictureSize = size;
  MarkChanged();
}

void TZolSlide::SetBackgroundColor1(uint32_t rgb) {
  // Only the low 24 bits are kept, so an alpha byte in the input is dropped; drawing ORs full
  // opacity back in.
  background_.color1 = rgb & 0xFFFFFFu;
  background_.ConvertColors(host_.get());
  MarkChanged();
}

void TZolSlide::SetBackgroundColor2(uint32_t rgb) {
  background_.color2 = rgb & 0xFFFFFFu;
  background_.ConvertColors(host_.get());
  MarkChanged();
}

void TZolSlide::SetBorrowedObjects(TZolSlide* outgoing, TZolSlide* incoming) {
  // The references are copied into new vectors, so the borrowed list does not change when the
  // source slide's children change later; a null slide gives an empty list.
  auto children = [](TZolSlide* slide) {
    return slide ? std::vector<TRef<TZolObject>>(slide->Children().begin(), slide->Children().end())
                 : std::vector<TRef<TZolObject>>();
  };
  borrowedOutgoing_ = children(outgoing);
  borrowedIncoming_ = children(incoming);
  MarkChanged();
}

TObjectFrame TZolSlide::GetParentFrame() {
  // Children are framed relative to the camera centre, at depth zero.
  return TObjectFrame::At({cameraCentre_.x, cameraCentre_.y, 0});
}

bool TZolSlide::Evaluate(bool recurse, double showTime) {
  // Show time 2500 with begin 1000 gives slide time 1500.
  slideTime_ = showTime - begin_;
  return TZolObject::Evaluate(recurse, showTime);
}

void TZolSlide::Update(bool recurse, double showTime) {
  // lastUpdate_ starts as NaN, which equals no show time, so the first Update always runs.
  if (showTime == lastUpdate_ && !capturing_ && !IsChanged()) return;
  lastUpdate_ = showTime;
  TZolObject::Update(recurse, showTime);
}

bool TZolSlide::UpdateGeometry(bool recurse) {
  // The camera distance is the negated camera z, taken from the host, or from the default camera
  // when there is no host.
  const double cameraDistance = host_ ? -double(host_->CameraPosition().z) : -TZolSlideHost::kDefaultCamera.z;
  const double height = ContentSize().height * std::fabs(ScaleY()) / 100;
  // Half the camera distance over the scaled height: a camera at z -2000 and a height of 1080 at
  // 100% give about 0.926; a non-positive distance or height keeps 0.5.
  depthFactor_ = cameraDistance > 0 && height > 0 ? float(cameraDistance * 0.5 / height) : 0.5f;
  if (!prescanDone_ && !prescanRunning_) RunSizePrescan();
  return TZolObject::UpdateGeometry(recurse);
}

// Releases the callback, the borrowed children, the pictures, the copies and the host before
// TZolObject disposes the tree.
void TZolSlide::Dispose() {
  afterDraw_ = nullptr;
  captureBoundary_ = nullptr;
  borrowedOutgoing_.clear();
  borrowedIncoming_.clear();
  backgroundPictures_.Clear();
  transition_ = nullptr;
  mainCopy_ = ownCopy_ = timesCopy_ = nullptr;
  sections_ = {};
  host_ = nullptr;
  producer_ = nullptr;
  TZolObject::Dispose();
}

}  // namespace zol

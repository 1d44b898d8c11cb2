/*
 * Implements the run-time object tree: binding each object to one props node, rebuilding children
 * from the node's children, deciding activity from the slide's time window, and recording the
 * drawn state. Questions about the slide, host, blur and opacity walk up through parents to the
 * root, which must be a slide for GetSlide to succeed. A show time flows through Update (Evaluate,
 * then UpdateGeometry), and Commit snapshots the result and clears both changed flags.
 */
#include "model/objects/zol_object.h"

#include "foundation/assertion.h"
#include "model/objects/object_creator.h"
#include "model/objects/slide_host.h"
#include "model/objects/zol_slide.h"
#include "render/device_drawer.h"

namespace zol {

TZolObject::TZolObject(TZolObject* parent, TRef<TZolObjectProps> node)
    : TZolParams(std::move(node)), parent_(parent) {
  ZOL_CHECK(node_, "ZolObject without Props");
}

void TZolObject::Attach() {
  // Each props node binds one object; a second binding of the same node trips this check.
  ZOL_CHECK(!node_->object_, "ZolObject Props already bound");
  node_->object_ = this;
  name_ = node_->Name();
  // The parent's child list is what holds the object from here on.
  if (parent_) parent_->children_.emplace_back(this);
  SetDefaults();
}

void TZolObject::Dispose() {
  // Children are detached before the list drops them, so none keeps a pointer to a disposed
  // parent.
  for (TRef<TZolObject>& child : children_) child->parent_ = nullptr;
  children_.clear();
  // The node is unbound only while it still names this object.
  if (node_ && node_->object_ == this) node_->object_ = nullptr;
  parent_ = nullptr;
  TZolParams::Dispose();
}

bool TZolObject::IsChanged() {
  // Uncommitted key-frame edits count as changes until Commit clears them.
  if (TZolParams::IsChanged() || node_->KeyFrames().Uncommitted()) return true;
  for (const TRef<TZolObject>& child : children_)
    if (child->IsChanged()) return true;
  return false;
}

float TZolObject::GetBlur() {
  // Blur is a fraction of the slide width: 0.01 on a 1920-wide slide gives 19.2.
  return GetSlide().ContentSize().width * Blur();
}

float TZolObject::GetOpacity() {
  // Both values are percentages: a slide at 50 and an object at 80 give 40.
  return GetSlide().SlideOpacity() * Opacity() / 100;
}

double TZolObject::GetAnchorTime(TTimeAnchor anchor) {
  return GetSlide().GetAnchorTime(anchor);
}

TSizeF TZolObject::GetParentSize() {
  // A root measures against its own content size.
  return parent_ ? parent_->contentSize_ : contentSize_;
}

TObjectFrame TZolObject::GetParentFrame() {
  return parent_ ? parent_->frame_ : TObjectFrame();
}

void TZolObject::DrawSelf(TDeviceDrawer&) {}

void TZolObject::CreateChildren() {
  // The old list keeps every object alive until the new one is built, so
  // objects whose nodes stay are re-used rather than freed and made again.
  std::vector<TRef<TZolObject>> old = std::move(children_);
  children_.clear();
  // Children whose nodes are gone end up with no parent when old is released.
  for (const TRef<TZolObject>& child : old) child->parent_ = nullptr;
  for (const TRef<TZolObjectProps>& childNode : node_->Children()) {
    // A node that is already bound keeps its object, which is re-attached here and reloaded with
    // reuse set.
    if (TZolObject* bound = childNode->Object()) {
      bound->parent_ = this;
      children_.emplace_back(bound);
      bound->Load(*childNode, true);
    } else if (TRef<TZolObject> made = CreateObject(childNode->Kind(), *this, *childNode)) {
      made->Load(*childNode, false);
    }
  }
}

void TZolObject::Load(TZolObjectProps& node, bool /*reuse*/) {
  ReadParams(node);
  CreateChildren();
}

bool TZolObject::Evaluate(bool recurse, double showTime) {
  TZolSlide& slide = GetSlide();
  const double start = slide.GetAnchorTime(TTimeAnchor::SlideBegin);
  // The node is evaluated in slide-relative time.
  node_->Evaluate(showTime - start, false);
  const double from = start + node_->DeltaTime1();
  const double to = slide.GetAnchorTime(TTimeAnchor::SlideEnd) - node_->DeltaTime2();
  // The window is closed with a 0.00001 tolerance: a slide from 10 to 20 with deltas of 2 and 3 is
  // active from 12 to 17.
  const bool active = from - 0.00001 < showTime && showTime - to < 0.00001;
  // A change in activity changes the placement.
  if (active != active_) MarkGeometryChanged();
  active_ = active;
  if (recurse)
    for (const TRef<TZolObject>& child : children_) child->Evaluate(true, showTime);
  return active;
}

TZolSlideHost* TZolObject::GetHost() {
  // The base walks up; a root without an override has no host.
  return parent_ ? parent_->GetHost() : nullptr;
}

TZolSlide& TZolObject::GetSlide() {
  // A root that does not override this cannot answer.
  if (!parent_) ZOL_CHECK_FAILED("ZolObject root is not a ZolSlide");
  return parent_->GetSlide();
}

bool TZolObject::MayHit() {
  TZolSlideHost* host = GetHost();
  return !host || host->MayHit(*this);
}

void TZolObject::PrepareDevice(TDeviceDrawer& drawer) {
  if (!drawer.IsReady()) return;
  for (const TRef<TZolObject>& child : children_) child->PrepareDevice(drawer);
}

void TZolObject::PrepareAt(TDeviceDrawer& drawer, double showTime) {
  if (!drawer.IsReady()) return;
  for (const TRef<TZolObject>& child : children_) child->PrepareAt(drawer, showTime);
}

void TZolObject::ReleaseDevice(TDeviceDrawer& drawer) {
  // Release is not gated on readiness, so children are always asked to free their resources.
  for (const TRef<TZolObject>& child : children_) child->ReleaseDevice(drawer);
}

void TZolObject::Update(bool recurse, double showTime) {
  Evaluate(recurse, showTime);
  UpdateGeometry(recurse);
}

void TZolObject::Commit(bool recurse) {
  snapshot_ = {GetOpacity(), GetBlur(), DrawRect(), ColorFraction()};
  // Flags 0 and 1 are the ones MarkChanged and MarkGeometryChanged set.
  SetChanged(0, 0);
  SetChanged(1, 0);
  node_->KeyFrames().Commit();
  if (recurse)
    for (const TRef<TZolObject>& child : children_) child->Commit(true);
}

void TZolObject::SetContentSize(TSizeF size) {
  // A negative or unreadable size from the project text is no size.
  if (!(size.width > 0)) size.width = 0;
  if (!(size.height > 0)) size.height = 0;
  if (size == contentSize_) return;
  contentSize_ = size;
  MarkGeometryChanged();
}

}  // namespace zol

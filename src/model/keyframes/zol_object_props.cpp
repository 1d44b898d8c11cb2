/*
 * Node state: fields start at their default values, then come the aspect factors, track resets,
 * modifier ranges and detachment. PrepareTracks ties the tracks to the key-frame change counter,
 * so TracksStale becomes true again after any MarkChanged or ResetTracks. Dispose detaches the
 * children before dropping them.
 */
#include "model/keyframes/zol_object_props.h"

namespace zol {

TZolObjectProps::TZolObjectProps(TZolObjectProps* parent) : parent_(parent) {
  for (const TAnimatedFieldDesk& field : AnimatedFields()) values_[size_t(field.index)] = field.defaultValue;
}

void TZolObjectProps::SetAspectFactors(bool enableAspect, double aspect, int width, int height) {
  // These are set before the checks, so an early return leaves the plain factors.
  aspectX_ = aspectY_ = 0.01f;
  // Example: 1600 x 900 with aspect 1. Since 1 is below 1.78, aspectX becomes 1600 / 900 x 0.01,
  // about 0.0178.
  if (!enableAspect || !(aspect > 0) || width <= 0 || height <= 0) return;
  // The forced aspect cuts the picture: the free margin of the shorter side
  // grows, and offsets along it must cover the larger margin.
  if (aspect < double(width) / height)
    aspectX_ = float(width / (aspect * height) * 0.01);
  else
    aspectY_ = float(height * (aspect / width) * 0.01);
}

void TZolObjectProps::ResetTracks() {
  for (TGroupTrack& track : tracks_) track.Reset();
  // Clearing the stored counter makes the tracks stale even when the key frames did not change.
  tracksPreparedFor_.reset();
}

void TZolObjectProps::CollectModifierRanges() {
  groupModRange_ = {};
  fieldModRange_ = {};
  // The ranges are the union over all key frames. A key frame with no chain at an index inside
  // them yields an empty chain.
  for (const TRef<TZolKeyFrame>& key : keyFrames_.Items()) {
    groupModRange_.Include(key->GroupModifiers().Range());
    fieldModRange_.Include(key->FieldModifiers().Range());
  }
}

void TZolObjectProps::PrepareTracks() {
  for (int group = 0; group < kFieldGroupCount; ++group)
    PrepareTrack(tracks_[size_t(group)], group, keyFrames_.Items());
  CollectModifierRanges();
  tracksPreparedFor_ = keyFrames_.ChangeCounter();
}

void TZolObjectProps::Detach() {
  parent_ = nullptr;
  index_ = 0;
}

void TZolObjectProps::Dispose() {
  // Detached children no longer point back to this node once it is disposed.
  for (TRef<TZolObjectProps>& child : children_) child->Detach();
  children_.clear();
  keyFrames_.Clear();
  source_ = nullptr;
  TRefObject::Dispose();
}

}  // namespace zol

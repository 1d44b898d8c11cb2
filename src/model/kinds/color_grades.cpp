/*
 * Keeps a process-wide grade-reader hook behind a mutex, and for each object one colour lookup per
 * key-frame slot. Fill finds the Color track's surrounding key frames, reads their grades through
 * the hook and asks Lookup for each one. Lookup builds a slot's table again only when the key,
 * filter chain, cube or mode differs from what that slot stored.
 */
#include "model/kinds/color_grades.h"

#include <mutex>
#include <utility>

#include "model/keyframes/zol_object_props.h"

namespace zol {
namespace {

struct TReaderSlot {
  std::mutex lock;
  TKeyFrameGradeReader reader;
};

TReaderSlot& Slot() {
  static TReaderSlot slot;
  return slot;
}

// Grading classes from this value up need a full cube rather than a ramp per channel.
constexpr int kCrossChannel = 3;

}  // namespace

TKeyFrameGradeReader SetKeyFrameGradeReader(TKeyFrameGradeReader reader) {
  TReaderSlot& slot = Slot();
  std::lock_guard guard(slot.lock);
  return std::exchange(slot.reader, std::move(reader));
}

TKeyFrameGrade ReadKeyFrameGrade(const TZolKeyFrame& key) {
  TKeyFrameGradeReader reader;
  {
    TReaderSlot& slot = Slot();
    std::lock_guard guard(slot.lock);
    // The reader is copied out so that it runs with the lock released.
    reader = slot.reader;
  }
  return reader ? reader(key) : TKeyFrameGrade();
}

void TColorGrades::Clear() {
  holders_.clear();
}

TRef<TColorGradeLookup> TColorGrades::Lookup(size_t slot, const TKeyFrameGrade& grade,
                                             const TRef<TPixelImage>& cms, TColorGradeMode mode) {
  // Slots grow on demand; asking for slot 5 on an empty list makes 6 holders.
  if (holders_.size() <= slot) holders_.resize(slot + 1);
  THolder& holder = holders_[slot];
  // A grade of class 0 or below contributes no filters, so a disabled chain builds the same table
  // as having no chain.
  const TLookupTableFilter* filters = grade.gradingClass > 0 ? grade.filters.get() : nullptr;
  // Filters and cube are compared by pointer, not by content: a new filter object with an equal
  // key still causes a rebuild.
  if (!holder.lookup || holder.key != grade.key || holder.filters != filters || holder.cms != cms.get() ||
      holder.mode != mode) {
    holder.key = grade.key;
    holder.filters = filters;
    holder.cms = cms.get();
    holder.mode = mode;
    holder.lookup = MakeRef<TColorGradeLookup>(mode, cms, filters ? grade.filters : nullptr);
  }
  return holder.lookup;
}

void TColorGrades::Fill(TZolObjectProps& node, const TRef<TPixelImage>& cms, TImageDrawParams& params) {
  params.gradeMode = TColorGradeMode::None;
  params.lookup1 = params.lookup2 = nullptr;
  params.gradeWeight = 0;

  const TZolKeyFrameArray& keys = node.KeyFrames();
  const TGroupTrack& track = node.Track(kGroupColor);
  // Both indices are checked against the key-frame count, so a stale track cannot read past the
  // array.
  const bool defined = track.Defined() && track.previous >= 0 && track.next >= 0 &&
                       track.previous < keys.Count() && track.next < keys.Count();
  if (!defined) {
    // Without colour key frames the picture still needs its colours brought
    // to the display.
    if (!cms) return;
    // The slot one past the last key frame holds the cube-only lookup, so it never shares a slot
    // with a key frame.
    const size_t slot = size_t(keys.Count());
    params.gradeMode = TColorGradeMode::Cube;
    params.lookup1 = params.lookup2 = Lookup(slot, {}, cms, TColorGradeMode::Cube);
    return;
  }

  const TKeyFrameGrade previous = ReadKeyFrameGrade(keys[track.previous]);
  // A track sitting on a single key frame reads that key frame once.
  const TKeyFrameGrade next = track.next == track.previous ? previous : ReadKeyFrameGrade(keys[track.next]);
  if (previous.gradingClass <= 0 && next.gradingClass <= 0 && !cms) return;
  // A cube when the colours must be managed or a filter mixes channels; a
  // per-channel ramp suffices otherwise.
  const bool cube = cms || previous.gradingClass >= kCrossChannel || next.gradingClass >= kCrossChannel;
  const TColorGradeMode mode = cube ? TColorGradeMode::Cube : TColorGradeMode::Ramp;
  params.gradeMode = mode;
  params.lookup1 = Lookup(size_t(track.previous), previous, cms, mode);
  params.lookup2 = Lookup(size_t(track.next), next, cms, mode);
  // The track's fraction between the two key frames becomes the blend weight of the two lookups.
  params.gradeWeight = float(node.GroupFraction(kGroupColor));
}

}  // namespace zol

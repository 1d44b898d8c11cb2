/*
 * Builds and moves one field group's position over a node's key frames. PrepareTrack records the
 * lowest and highest index of a key frame that carries the group. SeekTrack then resumes from the
 * previous position, so it needs PrepareTrack run first on the same time-sorted list.
 */
#include "model/keyframes/key_frame_track.h"

namespace zol {

void PrepareTrack(TGroupTrack& track, int group, std::span<const TRef<TZolKeyFrame>> keys) {
  track.Reset();
  for (int i = 0; i < int(keys.size()); ++i) {
    if (!keys[size_t(i)]->HasGroup(group)) continue;
    // first is set only while last is still -1, that is, at the first match.
    if (track.last < 0) track.first = i;
    track.last = i;
  }
  track.previous = track.next = track.first;
}

void SeekTrack(TGroupTrack& track, int group, std::span<const TRef<TZolKeyFrame>> keys, double t,
               double slideEnd) {
  // A track prepared for a longer list is left unchanged.
  if (!track.Defined() || track.last >= int(keys.size())) return;
  auto time = [&](int i) { return keys[size_t(i)]->Time(); };
  auto has = [&](int i) { return keys[size_t(i)]->HasGroup(group); };
  // The last key frame carries the group, so these stop at first and last.
  auto following = [&](int i) {
    do ++i;
    while (i < track.last && !has(i));
    return i;
  };
  auto preceding = [&](int i) {
    do --i;
    while (i > track.first && !has(i));
    return i;
  };

  int p = track.previous;
  // A stale or invalid start falls back to first.
  if (p < track.first || p > track.last || !has(p)) p = track.first;
  while (p < track.last && time(following(p)) <= t) p = following(p);
  while (p > track.first && time(p) > t) p = preceding(p);

  if (time(track.first) > t) {
    track.previous = track.next = track.first;
    track.inverseDuration = 0;
    track.fraction = 0;
    return;
  }
  // Example: the group is on keys at 0 and 1000, the slide ends at 3000 and t is 2000. Then p is
  // last, inverseDuration is 1/2000 and the fraction is 0.5.
  if (p == track.last) {
    track.previous = track.next = track.last;
    track.inverseDuration = InverseSpan(slideEnd - time(p));
  } else {
    // Between keys at 0 and 1000 with t at 250, the fraction is 0.25.
    track.previous = p;
    track.next = following(p);
    track.inverseDuration = InverseSpan(time(track.next) - time(p));
  }
  track.fraction = (t - time(track.previous)) * track.inverseDuration;
}

}  // namespace zol

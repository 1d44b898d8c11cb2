/*
 * Turns envelope points into segments whose ends are byte offsets, and gives a gain for any byte
 * position by interpolating along the segment that contains it. Prepare must run before
 * SetPosition or Advance. SetPosition searches from the first segment, so it can jump anywhere.
 * Advance only moves the cursor forward, so it suits steadily rising positions.
 */
#include "audio/volume_params.h"

#include <algorithm>

#include "audio/wave_format.h"

namespace zol {

void TVolumeParams::SetGain(double gain) {
  gain_ = gain;
  // Gains within 1% of 1 count as unity.
  unity_ = gain > 0.99 && gain < 1.01;
}

void TVolumeParams::Prepare(int32_t length) {
  segments_.clear();
  cursor_ = 0;
  ended_ = false;
  if (points_.empty()) {
    firstGain_ = 1;
    SetGain(1);
    return;
  }
  std::vector<TVolumeItem> points = points_;
  // The copy is closed at LENGTH with the volume of the last point as written, before sorting.
  // Points (0,0) and (1000,800) with length 5000 gain (5000,800), which holds 800 to the end.
  points.push_back({length, points.back().volume});
  std::stable_sort(points.begin(), points.end(),
                   [](const TVolumeItem& a, const TVolumeItem& b) { return a.time < b.time; });
  // Of two points at the same time the later one wins.
  std::vector<TVolumeItem> kept;
  // The stable sort keeps equal times in insertion order, so the last point of such a run is the
  // one added latest.
  for (size_t i = 0; i < points.size(); ++i)
    if (i + 1 == points.size() || points[i + 1].time != points[i].time) kept.push_back(points[i]);

  int64_t previousByte = ByteOfMs(kept[0].time);
  int32_t previousVolume = kept[0].volume;
  for (size_t k = 0; k < kept.size(); ++k) {
    TVolumeItem2 segment;
    segment.endByte = ByteOfMs(kept[k].time);
    segment.target = kept[k].volume / 1000.0;
    const int64_t span = segment.endByte - previousByte;
    // The first segment has a span of 0, because previousByte starts at its own end. It therefore
    // stays constant at the first volume.
    if (span > 0 && kept[k].volume != previousVolume) {
      // Dividing by span times 250 (1000/4) gives the gain change per four bytes, and the /4
      // further down turns a byte distance back into that unit. Example: volume 0 to 1000 over
      // 4000 bytes gives a step of 0.001, and 2000 bytes before the end the gain is 1 -
      // 2000*0.001/4 = 0.5.
      segment.step = (double(kept[k].volume) - previousVolume) / (double(span) * 250.0);
      segment.constant = false;
    }
    segment.last = k + 1 == kept.size();
    segments_.push_back(segment);
    previousByte = segment.endByte;
    previousVolume = kept[k].volume;
  }
  firstGain_ = kept[0].volume / 1000.0;
  SetGain(firstGain_);
}

void TVolumeParams::SetPosition(int64_t position) {
  if (segments_.empty()) return;
  ended_ = false;
  if (position >= segments_.back().endByte) {
    cursor_ = segments_.size();
    ended_ = true;
    // At or past the last point, the gain is 0 and the envelope reports ended.
    SetGain(0);
    return;
  }
  size_t k = 0;
  while (segments_[k].endByte <= position) ++k;
  cursor_ = k;
  const TVolumeItem2& s = segments_[k];
  SetGain(s.constant ? s.target : s.target - double(s.endByte - position) * s.step / 4.0);
}

void TVolumeParams::Advance(int64_t position) {
  if (segments_.empty()) return;
  if (position < 0) {
    // Before the item starts, the gain is the first point's volume.
    SetGain(firstGain_);
    return;
  }
  while (cursor_ < segments_.size() && position >= segments_[cursor_].endByte) ++cursor_;
  // Once past the last segment, the gain is left at its last value.
  if (cursor_ >= segments_.size()) {
    ended_ = true;
    return;
  }
  const TVolumeItem2& s = segments_[cursor_];
  // The level on the segment's line at POSITION: the same as adding one
  // step per frame, without the drift a long sum collects.
  SetGain(s.constant ? s.target : s.target - double(s.endByte - position) * s.step / 4.0);
}

}  // namespace zol

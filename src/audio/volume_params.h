// TVolumeParams: one volume envelope of a composite item or of the main
// volume: its points as written, and the playback state the composite
// renderer advances frame by frame. Owned by its TVolumeParamsList; used by
// one thread at a time (the reader, then the buffer's fill thread).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/volume_item.h"

namespace zol {

class TVolumeParams {
 public:
  void AddPoint(int32_t time, int32_t volume) { points_.push_back({time, volume}); }
  int Count() const { return int(points_.size()); }
  const std::vector<TVolumeItem>& Points() const { return points_; }
  // The edge envelope the mixer adds by itself; never written out.
  bool Generated() const { return generated_; }
  void SetGenerated(bool generated) { generated_ = generated; }

  // --- playback, positions are internal-format bytes relative to the item
  // Builds the segments for an item of LENGTH ms; the last point is held to
  // LENGTH. An envelope without points is unity and never ends.
  void Prepare(int32_t length);
  void SetPosition(int64_t position);
  void Advance(int64_t position);
  double Gain() const { return gain_; }
  bool Unity() const { return unity_; }
  bool Ended() const { return ended_; }
  const std::vector<TVolumeItem2>& Segments() const { return segments_; }

 private:
  void SetGain(double gain);

  std::vector<TVolumeItem> points_;
  bool generated_ = false;
  std::vector<TVolumeItem2> segments_;
  double firstGain_ = 1;
  double gain_ = 1;
  size_t cursor_ = 0;
  bool unity_ = true;
  bool ended_ = false;
};

}  // namespace zol

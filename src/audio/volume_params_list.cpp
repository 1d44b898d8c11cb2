/*
 * Stores envelopes in an INI tree as one section per point, named "Vol_<prefix>_<e>_<p>", with key
 * "0" for the time and key "1" for the volume. At playback the envelopes' gains are combined by
 * multiplying them. Prepare drops any earlier generated edge envelope before adding a new one, so
 * repeated calls leave at most one. The edge envelope is never counted or written.
 */
#include "audio/volume_params_list.h"

#include <algorithm>
#include <string>

#include "foundation/ini_file.h"

namespace zol {

int TVolumeParamsList::WrittenCount() const {
  return int(std::count_if(envelopes_.begin(), envelopes_.end(),
                           [](const TVolumeParams& e) { return !e.Generated() && e.Count() > 0; }));
}

void TVolumeParamsList::WriteTo(TIniFile& tree, const std::string& section, const std::string& prefix) const {
  tree.WriteInt(section, "FadeCount", WrittenCount());
  // The envelope index counts only written envelopes, so the skipped ones leave no gap in the
  // numbering that ReadFrom depends on.
  int e = 0;
  for (const TVolumeParams& envelope : envelopes_) {
    // An envelope without points is unity: nothing to write.
    if (envelope.Generated() || envelope.Count() == 0) continue;
    int p = 0;
    for (const TVolumeItem& point : envelope.Points()) {
      const std::string name = "Vol_" + prefix + "_" + std::to_string(e) + "_" + std::to_string(p++);
      tree.WriteInt(name, "0", point.time);
      tree.WriteInt(name, "1", point.volume);
    }
    ++e;
  }
}

void TVolumeParamsList::ReadFrom(const TIniFile& tree, const std::string& prefix, int64_t fadeCount) {
  envelopes_.clear();
  for (int64_t e = 0; e < fadeCount; ++e) {
    const std::string base = "Vol_" + prefix + "_" + std::to_string(e) + "_";
    TVolumeParams envelope;
    for (int p = 0;; ++p) {
      const std::string name = base + std::to_string(p);
      // Points are read until a section is missing or a volume is missing or negative. A missing
      // time key reads as -1.
      if (!tree.Section(name)) break;
      const int32_t volume = tree.ReadInt(name, "1", -1);
      if (volume < 0) break;
      envelope.AddPoint(tree.ReadInt(name, "0", -1), volume);
    }
    // Envelopes are written without gaps, so the first one missing ends them.
    if (envelope.Count() == 0) break;
    envelopes_.push_back(std::move(envelope));
  }
}

void TVolumeParamsList::Prepare(int32_t length, int32_t edgeLength) {
  std::erase_if(envelopes_, [](const TVolumeParams& e) { return e.Generated(); });
  if (addEdge_) {
    TVolumeParams& edge = envelopes_.emplace_back();
    edge.SetGenerated(true);
    // With edgeLength 2000, the gain rises from 0 to full over the first 10 ms, holds until 1990,
    // and falls to 0 at 2000. Prepare then holds that 0 up to the item's length.
    edge.AddPoint(0, 0);
    edge.AddPoint(10, 1000);
    edge.AddPoint(edgeLength - 10, 1000);
    edge.AddPoint(edgeLength, 0);
  }
  for (TVolumeParams& envelope : envelopes_) envelope.Prepare(length);
}

void TVolumeParamsList::SetPosition(int64_t position) {
  for (TVolumeParams& envelope : envelopes_) envelope.SetPosition(position);
}

void TVolumeParamsList::Advance(int64_t position) {
  for (TVolumeParams& envelope : envelopes_) envelope.Advance(position);
}

double TVolumeParamsList::Gain() const {
  double gain = 1;
  for (const TVolumeParams& envelope : envelopes_)
    if (!envelope.Unity()) gain *= envelope.Gain();
  return gain;
}

bool TVolumeParamsList::Unity() const {
  // An empty list is unity.
  return std::all_of(envelopes_.begin(), envelopes_.end(), [](const TVolumeParams& e) { return e.Unity(); });
}

bool TVolumeParamsList::Ended() const {
  // An envelope without points holds no end; the others decide.
  bool any = false;
  for (const TVolumeParams& envelope : envelopes_) {
    if (envelope.Segments().empty()) continue;
    if (!envelope.Ended()) return false;
    any = true;
  }
  // Returns false when no envelope has segments, so an item whose envelopes have no points never
  // ends through its volume.
  return any;
}

}  // namespace zol

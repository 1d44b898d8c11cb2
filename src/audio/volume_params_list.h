// TVolumeParamsList: the envelopes of one composite item (or the main
// volume), whose gains multiply. Owned by its item; one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/volume_params.h"

namespace zol {

class TIniFile;

class TVolumeParamsList {
 public:
  explicit TVolumeParamsList(bool addEdgeEnvelope = true) : addEdge_(addEdgeEnvelope) {}

  TVolumeParams& NewEnvelope() { return envelopes_.emplace_back(); }
  int Count() const { return int(envelopes_.size()); }
  TVolumeParams& At(int i) { return envelopes_[size_t(i)]; }
  const TVolumeParams& At(int i) const { return envelopes_[size_t(i)]; }
  bool AddsEdgeEnvelope() const { return addEdge_; }
  void Clear() { envelopes_.clear(); }
  // The envelopes that are written out (not the generated edge).
  int WrittenCount() const;

  // Writes "FadeCount" into SECTION and the points as "Vol_<PREFIX>_e_p".
  void WriteTo(TIniFile& tree, const std::string& section, const std::string& prefix) const;
  // Replaces the content with at most FADECOUNT envelopes read from TREE.
  // Reading stops at the first envelope without points (none is written),
  // so a count far beyond what the text holds costs nothing.
  // Envelopes without any point change nothing and are not kept, so a count
  // far beyond what the text holds costs nothing.
  void ReadFrom(const TIniFile& tree, const std::string& prefix, int64_t fadeCount);

  // --- playback
  // Drops a previous edge envelope, adds a new one (0,0) (10,1000)
  // (EDGELENGTH-10,1000) (EDGELENGTH,0) when this list takes one, and
  // prepares every envelope for an item of LENGTH ms.
  void Prepare(int32_t length, int32_t edgeLength);
  void SetPosition(int64_t position);
  void Advance(int64_t position);
  // The product of the gains that are not unity.
  double Gain() const;
  bool Unity() const;
  bool Ended() const;

 private:
  std::vector<TVolumeParams> envelopes_;
  bool addEdge_;
};

}  // namespace zol

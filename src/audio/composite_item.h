// TCompositeItem: one file of a composite description: where it begins on
// the common time line, which part of the file plays, and its envelopes.
// Owned by its TCompositeParams; one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "audio/volume_params_list.h"

namespace zol {

class TCompositeItem {
 public:
  TCompositeItem() = default;
  TCompositeItem(std::string fileName, int32_t timeLine)
      : fileName(std::move(fileName)), timeLine(timeLine) {}
  virtual ~TCompositeItem() = default;

  TVolumeParams& NewEnvelope() { return envelopes.NewEnvelope(); }
  // Adds the "VolumeParams" points of a music item: "samples:level16.16"
  // pairs separated by ",", made relative to BEGINTIME and held to the
  // item's duration.
  void AddExtraPoints(std::string_view text, int32_t beginTime);

  std::string fileName;
  int32_t timeLine = 0;   // ms on the composite time line
  int32_t beginTime = 0;  // ms into the file
  int32_t duration = 0;   // ms
  TVolumeParamsList envelopes{true};
};

}  // namespace zol

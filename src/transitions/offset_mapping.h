// TOffsetMapping: the captured picture moved flat by an offset (the incoming
// picture of slide and push transitions). A plain value; drawing thread.
#pragma once

#include "transitions/eff_mapping.h"

namespace zol {

class TOffsetMapping : public TEffMapping {
 public:
  TOffsetMapping(float dx, float dy) : dx_(dx), dy_(dy) {}
  TMappedPoint Map(float x, float y) const override { return {{x + dx_, y + dy_, 0}}; }

 private:
  float dx_;
  float dy_;
};

}  // namespace zol

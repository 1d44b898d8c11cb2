// TSlideMusicInfo: one slide's place on the time line and its own sound (a
// composite description, or none). TExtraMusicItem: the sound of one video
// object added to a slide's sound. Plain values of the music source.
#pragma once

#include <cstdint>
#include <string>

#include "model/show/slide_timing.h"

namespace zol {

struct TSlideMusicInfo {
  TSlideTiming timing;
  std::string sound;  // composite description; empty: the slide has none
  double duration = 0;
};

struct TExtraMusicItem {
  std::string fileName;
  int32_t slideTime = 0;  // ms from the slide's start
  int32_t clipTime = 0;   // ms into the file
  int32_t duration = 0;
  float volume = 1.0f;
};

}  // namespace zol

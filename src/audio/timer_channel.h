// TTimerChannel: the music clock of an output device, in ms: set, started,
// paused, read. Made by the device; owned by the mixer; any thread may read
// the time, start/pause/set come from the mixer's owner.
#pragma once

#include <cstdint>

#include "foundation/ref_object.h"

namespace zol {

class TTimerChannel : public TRefObject {
 public:
  virtual double Time() = 0;
  virtual void SetTime(double ms) = 0;
  virtual bool IsRunning() = 0;
  virtual void Start() = 0;
  virtual void Pause() = 0;
};

}  // namespace zol

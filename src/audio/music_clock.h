// TMusicClock: what the engine reads as the show clock while the show plays,
// and how it steers the music: run or pause, seek with a limit, volume. The
// show music player implements it; the engine's thread calls it.
#pragma once

namespace zol {

class TMusicClock {
 public:
  virtual ~TMusicClock() = default;
  // Show time in ms: the music clock minus its base while running, the held
  // time while paused, never beyond the limit.
  virtual double Position() = 0;
  // Every channel the current window needs is open (or the show runs).
  virtual bool IsReady() = 0;
  virtual void SetRunState(bool run) = 0;
  // Seeks to TIME (>= 0) and/or sets LIMIT (>= 0); returns once done.
  virtual void SetTimeAndLimit(double limit, double time) = 0;
  virtual void SetLimit(double limit) = 0;
  virtual double LastLimit() = 0;
  virtual float GetMasterVolume() = 0;
  virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace zol

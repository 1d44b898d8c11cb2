// TWaveOutDevice: an audio output: it makes the looping buffers the mixer's
// playback instances write into (always in the internal format), adds the
// playing ones together with their volumes, and supplies the clock channel.
// Three kinds: the SDL device, the virtual device of headless runs, and the
// silent device that is never usable. Owned by the mixer; any thread.
#pragma once

#include "audio/timer_channel.h"
#include "audio/wave_out_buffer.h"
#include "foundation/ref.h"

namespace zol {

class TWaveOutDevice : public TRefObject {
 public:
  virtual bool Usable() = 0;
  virtual TRef<TWaveOutBuffer> CreateBuffer() = 0;
  // Raises when the device cannot keep a clock ("SoundBuffer = nil").
  virtual TRef<TTimerChannel> CreateClockChannel() = 0;

  // Called by a buffer when it starts and when it is destroyed.
  virtual void Attach(TWaveOutBuffer& buffer) = 0;
  virtual void Detach(TWaveOutBuffer& buffer) = 0;
};

}  // namespace zol

// TSilentWaveOutDevice: the output when no sound device can be opened. It is
// never usable, so the mixer is dropped and the show plays silently on the
// millisecond tick; its clock channel is that tick. Any thread.
#pragma once

#include "audio/wave_out_device.h"

namespace zol {

class TSilentWaveOutDevice : public TWaveOutDevice {
 public:
  bool Usable() override { return false; }
  // Buffers of a silent device are never read.
  TRef<TWaveOutBuffer> CreateBuffer() override { return MakeRef<TWaveOutBuffer>(this, false); }
  TRef<TTimerChannel> CreateClockChannel() override;
  void Attach(TWaveOutBuffer&) override {}
  void Detach(TWaveOutBuffer&) override {}
};

}  // namespace zol

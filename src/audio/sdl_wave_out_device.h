// TSdlWaveOutDevice: the sound card through SDL2 audio. SDL's audio thread
// calls our callback, which adds the attached buffers with their volumes
// (never blocking, allocating or logging) and counts the frames it handed
// to the device: the play cursor the clock follows. Buffers are refilled by
// fill threads of their own. Owned by the mixer; any thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "audio/buffer_mixer.h"
#include "audio/wave_out_device.h"
#include "platform/audio_output.h"

namespace zol {

class TSdlWaveOutDevice : public TWaveOutDevice {
 public:
  TSdlWaveOutDevice();

  bool Usable() override { return output_.IsOpen(); }
  TRef<TWaveOutBuffer> CreateBuffer() override;
  // Raises std::runtime_error "SoundBuffer = nil" when the device is not open.
  TRef<TTimerChannel> CreateClockChannel() override;
  void Attach(TWaveOutBuffer& buffer) override;
  void Detach(TWaveOutBuffer& buffer) override;

  // Frames handed to the device so far and the steady-clock ms when the
  // last piece was handed over, read as one consistent pair.
  void Cursor(int64_t& frames, double& tick) const;

 protected:
  void Dispose() override;

 private:
  static void Callback(void* self, int16_t* out, int frames);

  platform::AudioOutput output_;
  TBufferMixer mixer_;  // its list changes only under the output's lock
  std::atomic<uint32_t> sequence_{0};
  std::atomic<int64_t> frames_{0};
  std::atomic<double> tick_{0};
};

// Steady-clock milliseconds with sub-millisecond resolution.
double SteadyMs();

}  // namespace zol

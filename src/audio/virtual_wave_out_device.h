// TVirtualWaveOutDevice: the output of headless runs. Audio is consumed only
// when the owner advances the virtual clock; each 10 ms slice refills every
// buffer (on the owner's thread) and mixes it, and the mix goes to a WAV
// file and, when asked, to memory. The clock channel reads the frames
// consumed, so playback is exact and repeatable. Advance from one thread;
// buffers attach and detach from any thread under the device's lock.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/buffer_mixer.h"
#include "audio/wav_file_writer.h"
#include "audio/wave_out_device.h"

namespace zol {

class TVirtualWaveOutDevice : public TWaveOutDevice {
 public:
  // WAVPATH: the file the mix goes to ("" for none); CAPTURE keeps it in memory too.
  // Both begin at FIRSTFRAME: the frames before it are mixed (the buffers
  // play on through them) but not kept, so a run that wants the sound of an
  // hour in writes no hour of mix first.
  explicit TVirtualWaveOutDevice(const std::string& wavPath = {}, bool capture = false,
                                 int64_t firstFrame = 0);

  bool Usable() override { return true; }
  TRef<TWaveOutBuffer> CreateBuffer() override;
  TRef<TTimerChannel> CreateClockChannel() override;
  void Attach(TWaveOutBuffer& buffer) override;
  void Detach(TWaveOutBuffer& buffer) override;

  // Consumes audio up to MS of the virtual clock (from the device's start).
  void AdvanceTo(double ms);
  // Consumes audio up to FRAME (counted from the device's start): a whole
  // number of samples, for owners that place sound at exact samples.
  void AdvanceToFrame(int64_t frame);
  void Advance(double ms) { AdvanceTo(Now() + ms); }
  int64_t FramesConsumed() const { return frames_.load(); }
  double Now() const { return double(frames_.load()) * 1000.0 / 44100.0; }
  // The captured mix, stereo samples from the first kept frame.
  std::vector<int16_t> Captured();
  // Ends the WAV file (its header gets the sizes).
  void FinishWav();

 protected:
  void Dispose() override;

 private:
  std::mutex lock_;  // guards the mixer's list, the writer and the capture
  TBufferMixer mixer_;
  std::unique_ptr<TWavFileWriter> writer_;
  bool capture_;
  int64_t firstFrame_;
  std::vector<int16_t> captured_;
  std::vector<int16_t> slice_;
  std::atomic<int64_t> frames_{0};
};

}  // namespace zol

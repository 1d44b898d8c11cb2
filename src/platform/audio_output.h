// AudioOutput: the sound device through SDL2 audio, opened for 16-bit
// stereo at 44100 Hz. SDL calls the callback on its own audio thread; Lock
// and Unlock keep that callback out while the owner changes what it reads.
// Owned by one output device; opened and closed on the owner's thread.
#pragma once

#include <cstdint>

namespace zol::platform {

class AudioOutput {
 public:
  // Fills FRAMES frames at OUT; runs on SDL's audio thread and must not
  // block, allocate or log.
  using Callback = void (*)(void* context, int16_t* out, int frames);

  AudioOutput() = default;
  ~AudioOutput() { Close(); }
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Opens the default device and starts it; false when there is none.
  bool Open(Callback callback, void* context);
  void Close();
  bool IsOpen() const { return device_ != 0; }
  // Frames SDL asks for in one callback.
  int BufferFrames() const { return bufferFrames_; }
  void Lock();
  void Unlock();

 private:
  static void Trampoline(void* self, uint8_t* stream, int bytes);

  uint32_t device_ = 0;
  int bufferFrames_ = 0;
  Callback callback_ = nullptr;
  void* context_ = nullptr;
  bool subsystem_ = false;
};

}  // namespace zol::platform

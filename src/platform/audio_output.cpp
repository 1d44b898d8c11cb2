/*
 * Opens the default SDL audio device for 16-bit stereo at 44100 Hz with 1024-frame buffers. SDL's
 * callback is routed to the owner's plain function through a static trampoline.
 */
#include "platform/audio_output.h"

#include <SDL.h>

namespace zol::platform {

void AudioOutput::Trampoline(void* self, uint8_t* stream, int bytes) {
  auto* output = static_cast<AudioOutput*>(self);
  // Each frame is two 16-bit samples, which is four bytes, so a request for 4096 bytes becomes
  // 1024 frames.
  output->callback_(output->context_, reinterpret_cast<int16_t*>(stream), bytes / 4);
}

bool AudioOutput::Open(Callback callback, void* context) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  subsystem_ = true;
  callback_ = callback;
  context_ = context;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16LSB;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioOutput::Trampoline;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    // Close also shuts down the audio subsystem started above, so a failed open leaves nothing
    // running.
    Close();
    return false;
  }
  bufferFrames_ = have.samples;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOutput::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
}

void AudioOutput::Lock() {
  if (device_) SDL_LockAudioDevice(device_);
}

void AudioOutput::Unlock() {
  if (device_) SDL_UnlockAudioDevice(device_);
}

}  // namespace zol::platform

/*
 * Drives the SDL output. SDL's audio thread calls the callback, which mixes the attached buffers
 * into SDL's buffer and publishes the running frame count together with the steady-clock time of
 * that hand-over. Cursor reads that pair back for the clock channel. Buffers join and leave the
 * mixer only while the output's lock is held, so the list cannot change during a mix.
 */
#include "audio/sdl_wave_out_device.h"

#include <chrono>
#include <stdexcept>

#include "audio/sdl_timer_channel.h"
#include "foundation/log.h"

namespace zol {

double SteadyMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

TSdlWaveOutDevice::TSdlWaveOutDevice() {
  if (!output_.Open(&TSdlWaveOutDevice::Callback, this)) LogText("Audio: no sound device could be opened");
}

// Runs on SDL's audio thread. The sequence count is odd while the frame count and tick are being
// rewritten, and even again once both are stored.
void TSdlWaveOutDevice::Callback(void* self, int16_t* out, int frames) {
  auto* device = static_cast<TSdlWaveOutDevice*>(self);
  device->mixer_.Mix(out, size_t(frames));
  // A sequence count around the pair lets readers see both values of one update.
  device->sequence_.fetch_add(1, std::memory_order_acq_rel);
  device->frames_.fetch_add(frames, std::memory_order_relaxed);
  device->tick_.store(SteadyMs(), std::memory_order_relaxed);
  device->sequence_.fetch_add(1, std::memory_order_acq_rel);
}

// Retries until the count read before the loads is even and is unchanged after them, which means
// no callback update ran between the two loads.
void TSdlWaveOutDevice::Cursor(int64_t& frames, double& tick) const {
  for (;;) {
    const uint32_t before = sequence_.load(std::memory_order_acquire);
    frames = frames_.load(std::memory_order_relaxed);
    tick = tick_.load(std::memory_order_relaxed);
    if ((before & 1) == 0 && sequence_.load(std::memory_order_acquire) == before) return;
  }
}

TRef<TWaveOutBuffer> TSdlWaveOutDevice::CreateBuffer() {
  return MakeRef<TWaveOutBuffer>(this, true);
}

TRef<TTimerChannel> TSdlWaveOutDevice::CreateClockChannel() {
  if (!Usable()) throw std::runtime_error("SoundBuffer = nil");
  return MakeRef<TSdlTimerChannel>(TRef<TSdlWaveOutDevice>(this));
}

void TSdlWaveOutDevice::Attach(TWaveOutBuffer& buffer) {
  output_.Lock();
  mixer_.Add(&buffer);
  output_.Unlock();
}

void TSdlWaveOutDevice::Detach(TWaveOutBuffer& buffer) {
  output_.Lock();
  mixer_.Remove(&buffer);
  output_.Unlock();
}

void TSdlWaveOutDevice::Dispose() {
  output_.Close();
  TWaveOutDevice::Dispose();
}

}  // namespace zol

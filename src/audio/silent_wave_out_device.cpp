/*
 * Gives the silent device a plain millisecond timer as its clock, because there is no device
 * cursor for it to follow.
 */
#include "audio/silent_wave_out_device.h"

#include "audio/ms_timer_channel.h"

namespace zol {

TRef<TTimerChannel> TSilentWaveOutDevice::CreateClockChannel() {
  return MakeRef<TMsTimerChannel>();
}

}  // namespace zol

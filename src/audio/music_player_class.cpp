/*
 * Implements the mixer and the process-wide factory for wave-out devices. CreateWaveOutDevice
 * copies the installed factory under its lock, calls it outside the lock, and falls back to an SDL
 * device when none is installed. Create rejects a device that throws while making a clock channel,
 * and the constructor starts the channel killer's thread. Channels join channels_ when created and
 * leave through FreeChannel; a master volume change reaches every listed channel under lock_.
 */
#include "audio/music_player_class.h"

#include <algorithm>

#include "audio/sdl_wave_out_device.h"
#include "foundation/log.h"

namespace zol {
namespace {

// Function-local statics exist from first use, whatever the order in which other statics are set
// up.
std::mutex& FactoryLock() {
  static std::mutex lock;
  return lock;
}

TWaveOutDeviceFactory& Factory() {
  static TWaveOutDeviceFactory factory;
  return factory;
}

}  // namespace

void SetWaveOutDeviceFactory(TWaveOutDeviceFactory factory) {
  std::lock_guard<std::mutex> guard(FactoryLock());
  Factory() = std::move(factory);
}

TRef<TWaveOutDevice> CreateWaveOutDevice() {
  TWaveOutDeviceFactory factory;
  {
    std::lock_guard<std::mutex> guard(FactoryLock());
    factory = Factory();
  }
  // The copy is called outside the lock, so a slow factory does not hold it.
  if (factory) return factory();
  return MakeRef<TSdlWaveOutDevice>();
}

TRef<TMusicPlayerClass> TMusicPlayerClass::Create(TRef<TWaveOutDevice> device) {
  if (!device) return nullptr;
  TRef<TMusicPlayerClass> mixer = MakeRef<TMusicPlayerClass>(std::move(device));
  try {
    // A test: a device that cannot keep a clock cannot carry a show.
    TRef<TTimerChannel> probe = mixer->device_->CreateClockChannel();
  } catch (const std::exception& e) {
    LogText(std::string("Audio: no mixer: ") + e.what());
    return nullptr;
  }
  return mixer;
}

TMusicPlayerClass::TMusicPlayerClass(TRef<TWaveOutDevice> device)
    : device_(std::move(device)), killer_(MakeRef<TChannelKiller>()) {
  killer_->Start();
}

float TMusicPlayerClass::GetMasterVolume() {
  std::lock_guard<std::mutex> guard(lock_);
  return master_;
}

void TMusicPlayerClass::SetMasterVolume(float volume) {
  std::lock_guard<std::mutex> guard(lock_);
  master_ = volume;
  for (TChannelMusic* channel : channels_) channel->SetMasterVolume(volume);
}

double TMusicPlayerClass::Clock() {
  std::lock_guard<std::mutex> guard(lock_);
  if (!device_->Usable()) return 0;
  if (!clock_) {
    try {
      clock_ = device_->CreateClockChannel();
      clock_->Start();
    } catch (const std::exception&) {
      return 0;
    }
  }
  return clock_->Time();
}

// Gives null when the device is unusable or the channel fails to initialize. The master volume
// (only when it is not 1) and the seek are applied before the channel is added to the list under
// lock_.
TRef<TChannelMusic> TMusicPlayerClass::CreateChannel(std::string_view name, int32_t start) {
  if (!device_->Usable()) return nullptr;
  TRef<TChannelMusic> channel = MakeRef<TChannelMusic>(this, std::string(name));
  if (!channel->Initialize()) return nullptr;
  const float master = GetMasterVolume();
  if (master != 1.0f) channel->SetMasterVolume(master);
  if (start != -1) channel->Seek(start);
  std::lock_guard<std::mutex> guard(lock_);
  channels_.push_back(channel.get());
  return channel;
}

void TMusicPlayerClass::FreeChannel(TChannelMusic* channel) {
  std::lock_guard<std::mutex> guard(lock_);
  std::erase(channels_, channel);
}

// The list is swapped out under the lock and the channels are detached outside it. Then the killer
// thread is stopped and waited for before it frees what it still holds, the clock is paused, and
// the device is released last.
void TMusicPlayerClass::Dispose() {
  std::vector<TChannelMusic*> channels;
  {
    std::lock_guard<std::mutex> guard(lock_);
    channels.swap(channels_);
  }
  for (TChannelMusic* channel : channels) channel->DetachMixer();
  killer_->StopAndWait();
  killer_->FreeAll();
  killer_.reset();
  if (clock_) clock_->Pause();
  clock_.reset();
  device_.reset();
  TRefObject::Dispose();
}

}  // namespace zol

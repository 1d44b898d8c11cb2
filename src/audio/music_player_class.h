// TMusicPlayerClass: the mixer. Makes named channels over one output device,
// keeps the master volume, the stream callbacks its channels open files
// through, the channel killer, and the music clock (the device's clock
// channel, started on first use). Owned by the show music player; channels
// are made on the loader thread and played from the player thread; the
// channel list has its own lock.
#pragma once

#include <mutex>
#include <string_view>
#include <vector>

#include "audio/channel_killer.h"
#include "audio/channel_music.h"
#include "audio/stream_wrapper.h"
#include "audio/wave_out_device.h"

namespace zol {

class TMusicPlayerClass : public TRefObject {
 public:
  // The mixer over DEVICE; none when the device cannot even make a clock
  // channel (the show then plays without sound).
  static TRef<TMusicPlayerClass> Create(TRef<TWaveOutDevice> device);

  explicit TMusicPlayerClass(TRef<TWaveOutDevice> device);

  bool DeviceUsable() { return device_->Usable(); }
  float GetMasterVolume();
  void SetMasterVolume(float volume);
  void SetOpenStream(TOpenStreamCallback open) { open_ = std::move(open); }
  void SetFreeStream(TFreeStreamCallback free) { free_ = std::move(free); }
  const TOpenStreamCallback& OpenStreamCallback() const { return open_; }
  const TFreeStreamCallback& FreeStreamCallback() const { return free_; }
  // The music clock in ms; 0 without a usable device.
  double Clock();
  // A channel for NAME (a file or a composite description) positioned at
  // START ms (-1: at 0); none when it cannot be opened.
  TRef<TChannelMusic> CreateChannel(std::string_view name, int32_t start);
  // Drops CHANNEL from the list (it is being freed by its holder).
  void FreeChannel(TChannelMusic* channel);

  TWaveOutDevice& Device() { return *device_; }
  TChannelKiller& Killer() { return *killer_; }

 protected:
  void Dispose() override;

 private:
  TRef<TWaveOutDevice> device_;
  TRef<TChannelKiller> killer_;
  TOpenStreamCallback open_;
  TFreeStreamCallback free_;
  std::mutex lock_;                       // guards everything below
  std::vector<TChannelMusic*> channels_;  // not owned: their holders free them
  TRef<TTimerChannel> clock_;
  float master_ = 1.0f;
};

// The device the mixer of a new show music player gets: SDL by default;
// headless runs and tests install a virtual or silent device.
using TWaveOutDeviceFactory = std::function<TRef<TWaveOutDevice>()>;
void SetWaveOutDeviceFactory(TWaveOutDeviceFactory factory);
TRef<TWaveOutDevice> CreateWaveOutDevice();

}  // namespace zol

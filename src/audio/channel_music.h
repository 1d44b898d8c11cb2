// TChannelMusic: a named channel of the mixer: one music file or composite
// description, played from a position with fades, with its own volume and a
// copy of the master volume. It keeps its playback instances; the last is
// the current one, older ones fade out beside it until the killer frees
// them. Every operation holds the channel's lock. Made by the mixer (on the
// music loader thread), played and stopped from the player thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "audio/media_info.h"
#include "audio/music_channel.h"
#include "foundation/ref.h"

namespace zol {

class TMusicPlayerClass;

class TChannelMusic : public TRefObject {
 public:
  static constexpr int32_t kSeekFadeMs = 10;

  TChannelMusic(TMusicPlayerClass* mixer, std::string name);

  // Probes the name and makes the first instance; false when it cannot.
  bool Initialize();
  bool Valid() const { return valid_; }
  const std::string& Name() const { return name_; }
  const TMediaInfo& Info() const { return info_; }

  void Seek(int32_t ms);
  // False when already playing.
  bool Play(int32_t fadeMs);
  // False unless playing; the position is kept for the next Play.
  bool Stop(int32_t fadeMs);
  bool IsPlaying();
  double Position();
  // ms, from the probe.
  int32_t Length() const { return info_.duration; }
  float GetVolume();
  void SetVolume(float volume);
  void SetMasterVolume(float volume);

  // The killer: INSTANCE is done; its position becomes the saved one.
  void RemoveInstance(TMusicChannel* instance);
  size_t InstanceCount();
  // The mixer is going: nothing of it may be used any more.
  void DetachMixer();

 protected:
  void Dispose() override;

 private:
  TRef<TMusicChannel> NewInstance();
  TRef<TMusicChannel> Current();
  void ApplyGain();

  TMusicPlayerClass* mixer_;  // cleared by DetachMixer
  const std::string name_;
  TMediaInfo info_;
  std::recursive_mutex lock_;  // guards everything below
  std::vector<TRef<TMusicChannel>> instances_;
  float volume_ = 1.0f;
  float master_ = 1.0f;
  double savedPosition_ = 0;
  bool valid_ = false;
};

}  // namespace zol

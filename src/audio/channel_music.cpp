/*
 * Probes a music name once, then plays it through a chain of playback instances. Seeking or
 * playing anew on a sounding channel fades the current instance out over 10 ms and starts a fresh
 * one, so the two overlap briefly. The saved position carries the place between instances, and
 * volume changes reach every instance still held. Disposal orphans the instances: idle ones are
 * killed and sounding ones are handed to the killer.
 */
#include "audio/channel_music.h"

#include "audio/composite_params.h"
#include "audio/media_probe.h"
#include "audio/music_player_class.h"
#include "audio/stream_wrapper.h"
#include "foundation/assertion.h"
#include "foundation/log.h"

namespace zol {

TChannelMusic::TChannelMusic(TMusicPlayerClass* mixer, std::string name)
    : mixer_(mixer), name_(std::move(name)) {}

bool TChannelMusic::Initialize() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  // A composite description is parsed instead of opened, and it is playable only when it reads.
  if (TCompositeParams::IsDescription(name_)) {
    TCompositeParams params;
    if (params.Read(name_)) {
      info_.type = TMediaType::Composite;
      info_.duration = params.Duration();
      info_.format = kInternalFormat;
    }
  } else {
    TStreamWrapperClass& wrapper = TStreamWrapperClass::Instance();
    TRef<TStream> stream = wrapper.Open(name_, mixer_->OpenStreamCallback());
    if (stream) info_ = ProbeMedia(stream, name_);
    // The probe stream is given back whether or not the open succeeded.
    wrapper.Free(std::move(stream), mixer_->FreeStreamCallback());
  }
  if (info_.type == TMediaType::None) {
    LogText("Audio: no decoder reads \"" + name_.substr(0, 200) + "\"; it stays silent");
    return false;
  }
  // Valid means the first instance opened; it stays ready as the current instance for the first
  // Play.
  valid_ = bool(NewInstance());
  return valid_;
}

TRef<TMusicChannel> TChannelMusic::NewInstance() {
  if (!mixer_) return nullptr;
  TRef<TMusicChannel> instance = MakeRef<TMusicChannel>(this, mixer_);
  if (!instance->Open(name_, info_)) return nullptr;
  instance->SetGain(volume_ * master_);
  instances_.push_back(instance);
  return instance;
}

TRef<TMusicChannel> TChannelMusic::Current() {
  return instances_.empty() ? nullptr : instances_.back();
}

void TChannelMusic::Seek(int32_t ms) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  TRef<TMusicChannel> current = Current();
  // A ready instance has not sounded yet, so it only refills from MS. A playing one fades out
  // while a new instance starts at MS with the same fade. With no usable instance, a new one is
  // prepared at MS but not played.
  if (current && current->State() == TInstanceState::Ready) {
    current->Prefill(ms);
  } else if (current && current->State() == TInstanceState::Playing) {
    current->Stop(kSeekFadeMs);
    if (TRef<TMusicChannel> next = NewInstance()) {
      next->Prefill(ms);
      next->Play(kSeekFadeMs);
    }
  } else if (TRef<TMusicChannel> next = NewInstance()) {
    next->Prefill(ms);
  }
  savedPosition_ = ms;
}

bool TChannelMusic::Play(int32_t fadeMs) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  TRef<TMusicChannel> current = Current();
  if (current && current->State() == TInstanceState::Playing) return false;
  // A missing or stopping current instance is replaced by a new one prefilled at the saved
  // position.
  if (!current || current->State() != TInstanceState::Ready) {
    current = NewInstance();
    if (!current) return false;
    current->Prefill(int32_t(savedPosition_));
  }
  current->Play(fadeMs);
  return true;
}

bool TChannelMusic::Stop(int32_t fadeMs) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  TRef<TMusicChannel> current = Current();
  if (!current || current->State() != TInstanceState::Playing) return false;
  // The position is read before Stop, so it is the point at which the sound was cut.
  savedPosition_ = current->Position();
  current->Stop(fadeMs);
  return true;
}

bool TChannelMusic::IsPlaying() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  TRef<TMusicChannel> current = Current();
  return current && current->State() == TInstanceState::Playing;
}

double TChannelMusic::Position() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  TRef<TMusicChannel> current = Current();
  // While the current instance fades out, its position no longer counts, so the saved one is
  // reported.
  return current && current->State() != TInstanceState::Stopping ? current->Position() : savedPosition_;
}

float TChannelMusic::GetVolume() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  return volume_;
}

void TChannelMusic::ApplyGain() {
  // The gain is the product of the two: volume 0.5 with master 0.8 gives 0.4 on every instance.
  for (const TRef<TMusicChannel>& instance : instances_) instance->SetGain(volume_ * master_);
}

void TChannelMusic::SetVolume(float volume) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  volume_ = volume;
  ApplyGain();
}

void TChannelMusic::SetMasterVolume(float volume) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  master_ = volume;
  ApplyGain();
}

void TChannelMusic::RemoveInstance(TMusicChannel* instance) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  for (size_t i = 0; i < instances_.size(); ++i)
    if (instances_[i].get() == instance) {
      // Only the current (last) instance updates the saved position; older ones fading beside it
      // do not.
      if (i + 1 == instances_.size()) savedPosition_ = instance->Position();
      instances_.erase(instances_.begin() + ptrdiff_t(i));
      return;
    }
}

size_t TChannelMusic::InstanceCount() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  return instances_.size();
}

void TChannelMusic::DetachMixer() {
  std::vector<TRef<TMusicChannel>> left;
  {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    left.swap(instances_);
    mixer_ = nullptr;
  }
  // The instances are killed outside the lock, after the list and the mixer pointer have been
  // cleared under it.
  for (TRef<TMusicChannel>& instance : left) instance->Kill();
}

void TChannelMusic::Dispose() {
  if (mixer_) mixer_->FreeChannel(this);
  std::vector<TRef<TMusicChannel>> instances;
  {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    instances.swap(instances_);
  }
  // Ready instances go at once; sounding ones fade out over 10 ms and are
  // freed by the killer, without this channel.
  for (TRef<TMusicChannel>& instance : instances) {
    instance->Orphan();
    if (instance->State() == TInstanceState::Playing) instance->Stop(kSeekFadeMs);
    // Without a mixer there is no killer to hand them to, so all instances go at once; a sounding
    // one is handed over with 50 ms, five times the fade.
    if (instance->State() == TInstanceState::Ready || !mixer_) {
      instance->Kill();
    } else {
      instance->HandOver(kSeekFadeMs * 5);
    }
  }
  TRefObject::Dispose();
}

}  // namespace zol

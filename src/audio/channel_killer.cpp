/*
 * Takes finished music instances through its event queue and holds each with the tick at which it
 * arrived. Each step kills those whose kill delay has passed, and stopping frees whatever is still
 * held.
 */
#include "audio/channel_killer.h"

#include "audio/music_channel.h"
#include "foundation/ms_clock.h"
#include "platform/clock.h"

namespace zol {

void TChannelKiller::Add(TRef<TMusicChannel> instance) {
  if (!instance) return;
  // Once the queue is shut down, a posted instance would never be handled, so it is killed here
  // instead.
  if (Started() && !Events().IsShutDown()) {
    Events().Post(kAddEvent, instance);
    return;
  }
  // Without the thread (it has stopped) the instance goes at once.
  THeld held{std::move(instance), MsClock()};
  Kill(held);
}

void TChannelKiller::HandleEvent(int32_t type, TRefObject* payload) {
  if (type != kAddEvent || !payload) return;
  std::lock_guard<std::mutex> guard(lock_);
  held_.push_back({TRef<TMusicChannel>(static_cast<TMusicChannel*>(payload)), MsClock()});
}

void TChannelKiller::Kill(THeld& held) {
  held.instance->Kill();
  held.instance.reset();
}

void TChannelKiller::Step() {
  Events().Process();
  std::vector<THeld> due;
  {
    std::lock_guard<std::mutex> guard(lock_);
    const int32_t now = MsClock();
    for (size_t i = 0; i < held_.size();) {
      if (now - held_[i].since >= held_[i].instance->KillDelay()) {
        // Due instances are moved out under the lock and killed after the lock is released, so
        // Kill never runs while lock_ is held.
        due.push_back(std::move(held_[i]));
        held_.erase(held_.begin() + ptrdiff_t(i));
      } else {
        ++i;
      }
    }
  }
  for (THeld& held : due) Kill(held);
  platform::SleepMs(10);
}

void TChannelKiller::FreeAll() {
  Events().Process();
  std::vector<THeld> all;
  {
    std::lock_guard<std::mutex> guard(lock_);
    all.swap(held_);
  }
  for (THeld& held : all) Kill(held);
}

size_t TChannelKiller::Held() {
  std::lock_guard<std::mutex> guard(lock_);
  return held_.size();
}

void TChannelKiller::OnStop() {
  // Held instances are freed before the base class finishes stopping.
  FreeAll();
  TZolThread::OnStop();
}

}  // namespace zol

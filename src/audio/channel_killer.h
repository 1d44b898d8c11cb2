// TChannelKiller: the thread that frees playback instances whose sound has
// ended, once the audio still queued in their buffers has played (their
// kill delay). One per mixer, started with it and stopped after its
// channels are gone. Any thread may hand it an instance.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/zol_thread.h"

namespace zol {

class TMusicChannel;

class TChannelKiller : public TZolThread {
 public:
  static constexpr int32_t kAddEvent = 1026;

  void Add(TRef<TMusicChannel> instance);
  // Frees every held instance at once (the mixer is going).
  void FreeAll();
  size_t Held();

 protected:
  void HandleEvent(int32_t type, TRefObject* payload) override;
  void Step() override;
  void OnStop() override;

 private:
  struct THeld {
    TRef<TMusicChannel> instance;
    int32_t since = 0;  // ms tick when it was handed over
  };
  void Kill(THeld& held);

  std::mutex lock_;  // guards held_
  std::vector<THeld> held_;
};

}  // namespace zol

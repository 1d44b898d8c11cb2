// TMusicLoader: the thread that opens channels in the mixer (probing and the
// first decode happen here, so slow opening never holds up the player) and
// frees the channels the player lets go. Owned by the show music player;
// any thread may post to it. In manual stepping (headless runs) its events
// are handled when the player is pumped.
#pragma once

#include "audio/channel_container.h"
#include "audio/music_player_class.h"
#include "audio/zol_channel.h"
#include "foundation/zol_thread.h"
#include "package/file_accessor.h"

namespace zol {

class TMusicLoader : public TZolThread {
 public:
  static constexpr int32_t kCreate = 1;
  static constexpr int32_t kRelease = 3;

  // Installs the mixer's open and free callbacks over ACCESSOR; PLAYER gets
  // event 2 for every channel handled.
  TMusicLoader(TRef<TMusicPlayerClass> mixer, TRef<TFileAccessor> accessor, TRef<TThreadEventList> player);

  void Preload(TRef<TZolChannel> channel);
  void Release(TRef<TZolChannel> channel);
  void ProcessEvents() { Events().Process(); }

 protected:
  void HandleEvent(int32_t type, TRefObject* payload) override;
  void Step() override;
  void Dispose() override;

 private:
  TRef<TMusicPlayerClass> mixer_;
  TRef<TFileAccessor> accessor_;
  TRef<TThreadEventList> player_;
};

}  // namespace zol

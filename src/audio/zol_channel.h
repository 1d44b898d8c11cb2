// TZolChannel: one file or description a play item needs in the scheduling
// window: made by the item on the player thread, opened in the mixer by the
// loader thread (travelling inside a TChannelContainer), started and stopped
// by the player thread. Reference-counted.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "audio/channel_music.h"
#include "foundation/ref.h"

namespace zol {

class TZolMusicPlayer;

// How many channels of one player are alive, wherever they are held (the
// player's items, the loader's queue): what bounds the decoders a show can
// make the player open. Shared by the player and its channels.
class TChannelTally : public TRefObject {
 public:
  std::atomic<int32_t> live{0};
};

class TZolChannel : public TRefObject {
 public:
  TZolChannel(TZolMusicPlayer* player, int32_t itemId, std::string name, int32_t filePosition, double start,
              double end);

  // Joins the player's start list (when ready and not playing).
  void Start();
  void Stop();
  // The owning item is gone: the loader skips it, the player ignores it.
  void Cancel() { itemId = -1; }

  TZolMusicPlayer* player_;
  TRef<TChannelMusic> mixerChannel;  // set by the loader
  bool stopped = false;
  std::atomic<int32_t> itemId;
  bool ready = false;
  bool playing = false;
  const std::string name;
  const int32_t filePosition;  // ms
  double start;                // in the owning item's time
  double end;

 protected:
  void Dispose() override;

 private:
  TRef<TChannelTally> tally_;
};

}  // namespace zol

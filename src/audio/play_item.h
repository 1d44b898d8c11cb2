// TPlayItem: something the show music player schedules (the main playlist
// or a slide's sound) with the channels it needs. Owned by the player's item
// list; the player thread only.
#pragma once

#include <cstdint>

#include "audio/zol_channel.h"

namespace zol {

class TZolMusicPlayer;

class TPlayItem {
 public:
  explicit TPlayItem(TZolMusicPlayer& player);
  virtual ~TPlayItem() = default;
  TPlayItem(const TPlayItem&) = delete;
  TPlayItem& operator=(const TPlayItem&) = delete;

  virtual void Finish(bool force) = 0;
  virtual void ChannelReady(TZolChannel& channel) = 0;
  virtual void Update(bool running, double t) = 0;

  int32_t Id() const { return id_; }
  bool Finished() const { return finished_; }
  bool Ready() const { return ready_; }

 protected:
  // Stops a playing channel or cancels a waiting one, and lets it go.
  void Drop(TRef<TZolChannel>& channel);

  TZolMusicPlayer& player_;
  const int32_t id_;
  bool finished_ = false;
  bool ready_ = false;
};

}  // namespace zol

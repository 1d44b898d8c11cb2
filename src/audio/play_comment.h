// TPlayComment: a slide's own sound: one channel from the slide's start (or
// the seek position) to the end of the sound; it stops while the show
// pauses. Owned by the player; the player thread only.
#pragma once

#include <string>

#include "audio/play_item.h"

namespace zol {

class TPlayComment : public TPlayItem {
 public:
  using TPlayItem::TPlayItem;
  ~TPlayComment() override { Finish(true); }

  void MakeChannel(const std::string& sound, int32_t filePosition, double start, double end);
  void Finish(bool force) override;
  void ChannelReady(TZolChannel& channel) override;
  void Update(bool running, double t) override;

 private:
  TRef<TZolChannel> channel_;
};

}  // namespace zol

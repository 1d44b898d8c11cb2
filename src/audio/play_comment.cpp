/*
 * Drives one slide-sound channel. MakeChannel creates and preloads it once, ChannelReady marks it
 * playable, and Update starts or stops it with the show. Finish releases the channel and
 * unregisters the comment from the player.
 */
#include "audio/play_comment.h"

#include "audio/zol_music_player.h"

namespace zol {

void TPlayComment::MakeChannel(const std::string& sound, int32_t filePosition, double start, double end) {
  if (channel_) return;
  if (!player_.RoomForChannel()) {
    // Silent: nothing to wait for or to play.
    Finish(false);
    return;
  }
  channel_ = MakeRef<TZolChannel>(&player_, id_, sound, filePosition, start, end);
  player_.Preload(channel_);
}

void TPlayComment::Finish(bool) {
  if (finished_) return;
  finished_ = true;
  Drop(channel_);
  player_.ForgetComment(this);
}

void TPlayComment::ChannelReady(TZolChannel& channel) {
  channel.ready = true;
  ready_ = true;
}

void TPlayComment::Update(bool running, double t) {
  if (finished_ || !ready_ || !channel_) return;
  // The comment finishes 10 ms before the channel's end.
  if (t >= channel_->end - 10) {
    Finish(true);
    return;
  }
  if (channel_->playing && !running) {
    channel_->Stop();
  } else if (!channel_->playing && running && t >= channel_->start) {
    channel_->Start();
    player_.SetCurrentComment(this);
  }
}

}  // namespace zol

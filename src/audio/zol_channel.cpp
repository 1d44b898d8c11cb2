/*
 * Ties a channel to its player. Start queues a ready channel on the player's start list. Stop
 * either takes it back off that list or fades its mixer channel. Dispose fades a still-playing
 * mixer channel and lowers the live tally that the constructor raised.
 */
#include "audio/zol_channel.h"

#include "audio/zol_music_player.h"
#include "foundation/log.h"

namespace zol {

TZolChannel::TZolChannel(TZolMusicPlayer* player, int32_t itemId, std::string name, int32_t filePosition,
                         double start, double end)
    : player_(player),
      itemId(itemId),
      name(std::move(name)),
      filePosition(filePosition),
      start(start),
      end(end),
      tally_(player ? player->Tally() : nullptr) {
  if (tally_) ++tally_->live;
}

void TZolChannel::Start() {
  if (!ready || playing) return;
  playing = true;
  player_->AddToStartList(this);
}

void TZolChannel::Stop() {
  if (!playing) return;
  playing = false;
  // A channel still on the start list never reached the mixer, so removal is the whole stop.
  if (player_->RemoveFromStartList(this)) return;
  if (mixerChannel) mixerChannel->Stop(10);
  LogText("+++++++++++++++++++ Channel " + name + " Stop Time " + std::to_string(LogTick()));
  stopped = true;
}

void TZolChannel::Dispose() {
  if (mixerChannel) {
    if (playing && !stopped) mixerChannel->Stop(10);
    mixerChannel.reset();
    LogText("+++++++++++++++++++ Destroy Channel " + name + " Time " + std::to_string(LogTick()));
  }
  if (tally_) --tally_->live;
  tally_ = nullptr;
  TRefObject::Dispose();
}

}  // namespace zol

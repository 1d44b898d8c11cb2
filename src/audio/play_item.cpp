/*
 * Items take their id from the player; Drop returns channels to the player.
 */
#include "audio/play_item.h"

#include "audio/zol_music_player.h"

namespace zol {

TPlayItem::TPlayItem(TZolMusicPlayer& player) : player_(player), id_(player.NextItemId()) {}

void TPlayItem::Drop(TRef<TZolChannel>& channel) {
  if (!channel) return;
  if (channel->playing) {
    channel->Stop();
  } else {
    channel->Cancel();
  }
  player_.ReleaseChannel(std::move(channel));
}

}  // namespace zol

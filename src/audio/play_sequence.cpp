/*
 * Plays the main playlist by calling Pump with the playlist time at each Update. In sync mode that
 * time follows show time t from startTime_; free-running, it follows the player's clock from the
 * moment the sequence started. Pump preloads items that begin within the next 5000 ms, advancing
 * nextIndex_ so each occurrence is preloaded once. Once started, it also starts ready channels and
 * drops those past their end. ready_ tells the player whether every held channel has loaded.
 */
#include "audio/play_sequence.h"

#include <cmath>

#include "audio/zol_music_player.h"
#include "foundation/assertion.h"
#include "foundation/log.h"

namespace zol {

TPlaySequence::TPlaySequence(TZolMusicPlayer& player, const TPlayList& playList, bool freeRunning,
                             double startTime, double offset)
    : TPlayItem(player),
      playList_(playList),
      freeRunning_(freeRunning),
      startTime_(startTime),
      offset_(offset) {
  // An empty list has nothing to load, so it is ready at once.
  ready_ = playList.Count() == 0;
}

void TPlaySequence::Update(bool running, double t) {
  if (finished_) return;
  if (started_) {
    // A pause in sync mode stops the channels but keeps them and nextIndex_; clearing started_
    // lets a later running step start them again.
    if (!running && !freeRunning_) {
      for (TRef<TZolChannel>& channel : channels_)
        if (channel->playing) channel->Stop();
      started_ = false;
    }
    // Free-running time is measured on the music clock, so show pauses and seeks do not move it.
    if (started_) Pump(freeRunning_ ? player_.Clock() - clockAtStart_ + offset_ : t - startTime_ + offset_);
    return;
  }
  if (t >= startTime_) {
    if (running) {
      started_ = true;
      if (freeRunning_) clockAtStart_ = player_.Clock();
      LogText("Sequence started at abs Time " + std::to_string(t));
    }
    // Before running begins, items are preloaded at the position where play will start, so they
    // are loaded in time.
    Pump(freeRunning_ ? offset_ : t - startTime_ + offset_);
    if (running || !freeRunning_) player_.SetCurrentSequence(this);
  } else {
    Pump(offset_);
  }
}

void TPlaySequence::Pump(double a) {
  const auto& items = playList_.Items();
  const int64_t count = int64_t(items.size());
  const bool repeat = playList_.Repeat();
  int64_t last = count;
  // When repeating, the index runs on and each pass is shifted by whole total lengths. Example:
  // with 3 items and a total of 60000, i = 4 is item 1 at its start plus 60000.
  if (repeat) {
    if (count == 0) return;
    last = INT64_MAX;
  } else if (a > playList_.TotalLength()) {
    Finish(true);
    return;
  }
  int64_t i = nextIndex_;
  for (; i < last; ++i) {
    TMusicItemInfo item = items[size_t(i % std::max<int64_t>(count, 1))];
    if (repeat) item.start += double(i / count) * playList_.TotalLength();
    // Items 5 s or more ahead end the scan; items that have already ended are passed over for
    // good.
    if (item.start >= a + 5000) break;
    if (item.start + item.duration <= a) continue;
    // No room now: the item is looked at again at the next step; a sequence
    // holding nothing has nothing to wait for.
    if (!player_.RoomForChannel()) {
      if (channels_.empty()) ready_ = true;
      break;
    }
    LogText("Preload " + item.fileName.substr(0, 64));
    Preload(item, std::max(a - item.start, 0.0));
    // A repeating list of zero length would never stop looking.
    if (repeat && playList_.TotalLength() <= 0) break;
  }
  nextIndex_ = i;
  if (!started_) return;
  for (size_t k = 0; k < channels_.size();) {
    TRef<TZolChannel>& channel = channels_[k];
    if (a < channel->end) {
      if (channel->ready && !channel->playing && a >= channel->start) {
        LogText("Start Channel: " + channel->name.substr(0, 64));
        channel->Start();
      }
      ++k;
      continue;
    }
    LogText("Stop Channel: " + channel->name.substr(0, 64));
    TRef<TZolChannel> gone = std::move(channel);
    channels_.erase(channels_.begin() + ptrdiff_t(k));
    Drop(gone);
  }
}

void TPlaySequence::Preload(const TMusicItemInfo& item, double offset) {
  if (offset > item.duration) return;
  // The file position is truncated to whole ms; the channel spans from where play begins to the
  // item's end.
  TRef<TZolChannel> channel =
      MakeRef<TZolChannel>(&player_, id_, item.fileName, int32_t(std::trunc(offset + item.fileOffset)),
                           item.start + offset, item.start + item.duration);
  channels_.push_back(channel);
  ready_ = false;
  player_.Preload(channel);
}

void TPlaySequence::ChannelReady(TZolChannel& channel) {
  bool mine = false;
  for (const TRef<TZolChannel>& c : channels_) mine = mine || c.get() == &channel;
  ZOL_CHECK(mine, "Assertion failure");
  channel.ready = true;
  ready_ = true;
  // The sequence is ready only when every channel it holds is ready.
  for (const TRef<TZolChannel>& c : channels_) ready_ = ready_ && c->ready;
}

void TPlaySequence::Finish(bool force) {
  // A finish that is not forced leaves a free-running sequence playing; the destructor forces it.
  if (finished_ || (!force && freeRunning_)) return;
  finished_ = true;
  LogText("Finally sequence stop " + std::to_string(LogTick()));
  for (TRef<TZolChannel>& channel : channels_) Drop(channel);
  channels_.clear();
  player_.ForgetSequence(this);
}

}  // namespace zol

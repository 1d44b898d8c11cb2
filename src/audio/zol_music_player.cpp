/*
 * Drives show playback. The show time comes from the mixer clock, or the ms clock when there is no
 * mixer, through base_: a show time while paused and a clock offset while running. Each step
 * processes events, schedules play sequences and slide comments kWindowMs ahead, updates live
 * items, plays the channels on the start list, drops finished items and recomputes readiness.
 * Commands from other threads arrive as events unless stepping is manual, in which case they run
 * at once. Items and live channels are capped; hitting a cap logs once until load falls below
 * half.
 */
#include "audio/zol_music_player.h"

#include <algorithm>
#include <cmath>

#include "audio/channel_container.h"
#include "audio/play_comment.h"
#include "audio/play_sequence.h"
#include "audio/time_data.h"
#include "foundation/assertion.h"
#include "foundation/log.h"
#include "foundation/ms_clock.h"
#include "platform/clock.h"

namespace zol {
namespace {
constexpr int32_t kReceiveChannel = 2, kRun = 10, kPause = 11, kSetTime = 12;
}  // namespace

TZolMusicPlayer::TZolMusicPlayer(TRef<TZolSource> project, TMusicPlayerOptions options)
    : project_(std::move(project)), manual_(options.manualStepping) {
  ZOL_CHECK(project_, "No ZolSource for ZolMusicPlayer");
  accessor_ = project_->FileAccessor() ? project_->FileAccessor()->Clone() : DefaultFileAccessor();
  source_ = MakeRef<TZolMusicSource>(project_);
  // Decoder libraries a show carries are Windows libraries: never loaded.
  const TMainSettings& main = project_->Main();
  if (!main.WmaPath().empty())
    LogText("Audio: \"opt_wmapath\" names a Windows library; FFmpeg decodes WMA instead");
  if (!main.OggPath().empty())
    LogText("Audio: \"opt_oggpath\" names a Windows library; libvorbisfile decodes Ogg instead");

  // A device that exists but is not usable is dropped. This leaves mixer_ null, so Clock falls
  // back to MsClock and the loader receives the null mixer.
  mixer_ = TMusicPlayerClass::Create(options.device ? options.device : CreateWaveOutDevice());
  if (mixer_ && !mixer_->DeviceUsable()) {
    LogText("Audio: the output device is not usable; the show plays without sound");
    mixer_.reset();
  }
  loader_ = MakeRef<TMusicLoader>(mixer_, accessor_, TRef<TThreadEventList>(&Events()));
  if (source_->HasPlayList() && !source_->SyncMode()) {
    // Free-running: one sequence from the start plays on across seeks.
    auto sequence = std::make_unique<TPlaySequence>(*this, source_->PlayList(), true, 0.0, 0.0);
    currentSequence_ = sequence.get();
    items_.push_back(std::move(sequence));
  }
  // No items can be playing yet, so none are finished; this schedules the first window from 0.
  Seek(false, 0);
}

bool TZolMusicPlayer::Start() {
  if (manual_) return true;
  loader_->Start();
  return TZolThread::Start();
}

double TZolMusicPlayer::Clock() {
  return mixer_ ? mixer_->Clock() : double(MsClock());
}

int32_t TZolMusicPlayer::NextItemId() {
  const int32_t id = itemCounter_;
  // Wraps to 0 after INT32_MAX, so ids stay non-negative and none equals the -1 that Cancel sets.
  itemCounter_ = itemCounter_ == INT32_MAX ? 0 : itemCounter_ + 1;
  return id;
}

double TZolMusicPlayer::Position() {
  const double clock = Clock();
  std::lock_guard<std::mutex> guard(lock_);
  // Running: clock minus offset. Paused: the frozen show time. Either way, capped at limit_.
  const double d = running_ ? clock - base_ : base_;
  return std::min(d, limit_);
}

void TZolMusicPlayer::SetRunState(bool run) {
  // Repeats of the same state are ignored. A seek resets requestedRun_, so the first request after
  // it always goes through.
  if (requestedRun_ == run) return;
  requestedRun_ = run;
  if (manual_) {
    SetRunning(run);
  } else {
    Events().Post(run ? kRun : kPause);
  }
}

void TZolMusicPlayer::SetTimeAndLimit(double limit, double time) {
  if (time >= 0) {
    requestedRun_.reset();
    ready_ = false;
  }
  if (limit >= 0) lastLimit_ = limit;
  TRef<TTimeData> data = MakeRef<TTimeData>(time, limit);
  // Before the thread starts, or when stepping manually, handled on this thread; otherwise sent to
  // the player thread's event list.
  if (manual_ || !Started()) {
    HandleEvent(kSetTime, data.get());
  } else {
    Events().Send(kSetTime, data.get());
  }
}

void TZolMusicPlayer::HandleEvent(int32_t type, TRefObject* payload) {
  switch (type) {
    case kReceiveChannel: {
      auto* container = static_cast<TChannelContainer*>(payload);
      if (!container || !container->channel) return;
      TZolChannel& channel = *container->channel;
      LogText("Receive Channel: " + channel.name.substr(0, 64));
      for (const auto& item : items_)
        if (item->Id() == channel.itemId && !item->Finished()) {
          item->ChannelReady(channel);
          break;
        }
      return;
    }
    case kRun:
      SetRunning(true);
      return;
    case kPause:
      SetRunning(false);
      return;
    case kSetTime: {
      auto* data = static_cast<TTimeData*>(payload);
      LogText("Set Time " + std::to_string(data->time));
      if (data->limit >= 0) limit_ = data->limit;
      if (data->time >= 0) Seek(true, data->time);
      return;
    }
    default:
      ZOL_CHECK_FAILED("Unknown EventID");
  }
}

void TZolMusicPlayer::SetRunning(bool running) {
  const double clock = Clock();
  std::lock_guard<std::mutex> guard(lock_);
  if (running == running_) return;
  // Paused base is a show time, running base a clock offset: the show time
  // stays continuous.
  base_ = clock - base_;
  running_ = running;
}

void TZolMusicPlayer::Seek(bool finishItems, double time) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    // A seek always leaves the player paused at TIME.
    running_ = false;
    base_ = time;
  }
  if (finishItems)
    for (const auto& item : items_) item->Finish(false);
  scheduledUntil_ = time + kWindowMs;
  Schedule(true, time + kWindowMs, time);
}

double TZolMusicPlayer::SlideBegin(int j) const {
  const int n = source_->SlideCount();
  // On repeating shows j runs past the slide count, and j / n is the repetition. With n = 4 and
  // total 60000, j = 6 begins at 60000 plus slide 2's begin.
  return double(j / n) * source_->TotalDuration() + source_->Slide(j % n).timing.begin;
}

double TZolMusicPlayer::SlideNextBegin(int j) const {
  const int n = source_->SlideCount();
  return double(j / n) * source_->TotalDuration() + source_->Slide(j % n).timing.nextBegin;
}

int TZolMusicPlayer::SlideIndexAt(double t) {
  const int n = source_->SlideCount();
  // A repeating show has no real last slide, so INT32_MAX / 2 bounds the index. The search starts
  // from the last index found, so successive calls move only a few steps.
  const int last = source_->ShowRepeats() ? INT32_MAX / 2 : n - 1;
  int j = std::clamp(slideIndex_, 0, last);
  while (j < last && t >= SlideNextBegin(j)) ++j;
  while (j > 0 && t < SlideBegin(j)) --j;
  return j;
}

void TZolMusicPlayer::Schedule(bool initial, double until, double from) {
  if (!source_->Enabled()) return;
  const double total = source_->TotalDuration();
  const int n = source_->SlideCount();
  const bool repeats = source_->ShowRepeats();
  if (source_->SyncMode() && source_->HasPlayList() && total > 0) {
    // Repetition k starts at k × total. The initial pass includes the repetition holding FROM, and
    // later passes start after it. A non-repeating show only ever gets k = 0.
    const int64_t first = int64_t(std::trunc(from / total)) + (initial ? 0 : 1);
    const int64_t last = repeats ? int64_t(std::trunc(until / total)) : 0;
    for (int64_t k = std::max<int64_t>(first, 0); k <= last; ++k) {
      if (!RoomForItem()) break;
      const double showStart = double(k) * total;
      const double start = from < showStart ? showStart : from;
      const double offset = from < showStart ? 0 : from - showStart;
      items_.push_back(std::make_unique<TPlaySequence>(*this, source_->PlayList(), false, start, offset));
    }
  }
  if (n == 0 || total <= 0) return;
  const int i0 = SlideIndexAt(from);
  slideIndex_ = i0;
  // The initial pass looks back up to one show's worth of slides, catching sounds that began
  // earlier but still last at FROM; those start with an offset. Later passes begin after the
  // current slide.
  const int firstIndex = initial ? std::max(i0 - n, 0) : i0 + 1;
  const int lastIndex = SlideIndexAt(until);
  for (int j = firstIndex; j <= lastIndex; ++j) {
    const TSlideMusicInfo& info = source_->Slide(j % n);
    if (info.sound.empty()) continue;
    double s = SlideBegin(j);
    LogText("New Comment begin " + info.sound.substr(0, 64));
    double offset = 0;
    if (from > s) {
      offset = from - s;
      s = from;
    }
    // A sound already over at FROM is skipped.
    if (offset >= info.duration) continue;
    if (!RoomForItem()) break;
    auto comment = std::make_unique<TPlayComment>(*this);
    comment->MakeChannel(info.sound, int32_t(std::lround(offset)), s, s + info.duration - offset);
    items_.push_back(std::move(comment));
  }
}

void TZolMusicPlayer::RunStep() {
  double d = Position();
  // Kept 1 ms below the limit.
  if (d >= limit_ - 1) d = limit_ - 1;
  bool running;
  {
    std::lock_guard<std::mutex> guard(lock_);
    running = running_;
  }
  if (running) {
    // The window advances only while running. The old end becomes FROM, so each slide is scheduled
    // once.
    Schedule(false, d + kWindowMs, scheduledUntil_);
    scheduledUntil_ = d + kWindowMs;
  }
  for (size_t i = 0; i < items_.size(); ++i)
    if (!items_[i]->Finished()) items_[i]->Update(running, d);
  std::vector<TRef<TZolChannel>> due;
  // Taken out whole. Channels without a mixer channel yet are dropped from the list, not kept.
  due.swap(startList_);
  for (TRef<TZolChannel>& channel : due) {
    if (!channel->mixerChannel) continue;
    channel->mixerChannel->Play(10);
    channel->stopped = false;
    LogText("+++++++++++++++++++ Play Channel " + channel->name.substr(0, 64) + " Time " +
            std::to_string(LogTick()));
  }
  std::erase_if(items_, [](const std::unique_ptr<TPlayItem>& item) { return item->Finished(); });
  // Cleared only once items and live channels fall below half their caps, so the warning is not
  // repeated at the edge.
  if (crowded_ && items_.size() < kMaxItems / 2 && tally_->live < kMaxChannels / 2) crowded_ = false;
  bool allReady = true;
  for (const auto& item : items_) allReady = allReady && item->Ready();
  // While paused, the player is ready only when every item is ready.
  ready_ = running || allReady;
}

void TZolMusicPlayer::Step() {
  Events().Process();
  RunStep();
  platform::SleepMs(5);
}

void TZolMusicPlayer::Pump() {
  // Runs the loader's events on the calling thread, for manual stepping.
  loader_->ProcessEvents();
  Events().Process();
  RunStep();
}

bool TZolMusicPlayer::RoomForChannel() {
  if (tally_->live < kMaxChannels) return true;
  NoteCrowded();
  return false;
}

bool TZolMusicPlayer::RoomForItem() {
  if (items_.size() < kMaxItems) return true;
  NoteCrowded();
  return false;
}

void TZolMusicPlayer::NoteCrowded() {
  if (crowded_) return;
  crowded_ = true;
  LogText("Too many sounds at once: the ones that do not fit stay silent");
}

void TZolMusicPlayer::Preload(TRef<TZolChannel> channel) {
  loader_->Preload(std::move(channel));
}

void TZolMusicPlayer::ReleaseChannel(TRef<TZolChannel> channel) {
  loader_->Release(std::move(channel));
}

void TZolMusicPlayer::AddToStartList(TZolChannel* channel) {
  startList_.emplace_back(channel);
}

bool TZolMusicPlayer::RemoveFromStartList(TZolChannel* channel) {
  for (size_t i = 0; i < startList_.size(); ++i)
    if (startList_[i].get() == channel) {
      startList_.erase(startList_.begin() + ptrdiff_t(i));
      return true;
    }
  return false;
}

void TZolMusicPlayer::SetCurrentSequence(TPlaySequence* sequence) {
  if (currentSequence_ == sequence) return;
  TPlaySequence* previous = currentSequence_;
  // Set before the previous sequence is finished, so ForgetSequence on the previous one leaves the
  // new current one in place.
  currentSequence_ = sequence;
  if (previous) previous->Finish(true);
}

void TZolMusicPlayer::ForgetSequence(TPlaySequence* sequence) {
  if (currentSequence_ == sequence) currentSequence_ = nullptr;
}

void TZolMusicPlayer::ForgetComment(TPlayComment* comment) {
  if (currentComment_ == comment) currentComment_ = nullptr;
}

void TZolMusicPlayer::Dispose() {
  // Both threads are stopped before the start list and items are freed; the loader's remaining
  // events are processed before it is released.
  if (loader_ && loader_->Started()) loader_->StopAndWait();
  if (Started()) StopAndWait();
  startList_.clear();
  items_.clear();
  if (loader_) loader_->ProcessEvents();
  loader_.reset();
  mixer_.reset();
  source_.reset();
  accessor_.reset();
  project_.reset();
  TZolThread::Dispose();
}

}  // namespace zol

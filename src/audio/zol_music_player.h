// TZolMusicPlayer: plays the show's music in step with the slide time line.
// It keeps the next five seconds scheduled: the main playlist (TPlaySequence)
// and each slide's own sound (TPlayComment), whose channels its loader
// opens in the mixer ahead of time; it starts and stops them as the show
// time reaches them, and its position (the music clock minus a base) is the
// show clock. Owned by the engine, which calls the TMusicClock operations
// from its thread; the player thread does the rest. In manual stepping
// (headless runs) no thread is started and the owner calls Pump.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "audio/music_clock.h"
#include "audio/music_loader.h"
#include "audio/music_player_class.h"
#include "audio/play_item.h"
#include "audio/zol_channel.h"
#include "audio/zol_music_source.h"
#include "foundation/zol_thread.h"

namespace zol {

class TPlaySequence;
class TPlayComment;

struct TMusicPlayerOptions {
  // The output; none: the registered device factory's (SDL by default).
  TRef<TWaveOutDevice> device;
  // No threads: the owner calls Pump after moving its clock.
  bool manualStepping = false;
};

class TZolMusicPlayer : public TZolThread, public TMusicClock {
 public:
  static constexpr double kWindowMs = 5000;
  // The most sound channels open at once, and the most play items (playlist
  // passes and sounds of slides) scheduled at once. Real shows stay far
  // below; a show that repeats every few milliseconds or packs thousands of
  // sounds together would otherwise open thousands of decoders. What does
  // not fit stays silent (logged once per crowded stretch).
  static constexpr int32_t kMaxChannels = 64;
  static constexpr size_t kMaxItems = 256;

  // Raises EAssertion "No ZolSource for ZolMusicPlayer" without a project.
  TZolMusicPlayer(TRef<TZolSource> project, TMusicPlayerOptions options = {});

  // Starts the loader, then the player thread (nothing in manual stepping).
  bool Start() override;
  // Manual stepping: the loader's events, then one player step.
  void Pump();

  // --- TMusicClock
  double Position() override;
  bool IsReady() override { return ready_.load(); }
  void SetRunState(bool run) override;
  void SetTimeAndLimit(double limit, double time) override;
  void SetLimit(double limit) override { SetTimeAndLimit(limit, -2147483647.0); }
  double LastLimit() override { return lastLimit_.load(); }
  float GetMasterVolume() override { return mixer_ ? mixer_->GetMasterVolume() : 0.0f; }
  void SetMasterVolume(float volume) override {
    if (mixer_) mixer_->SetMasterVolume(volume);
  }

  bool HasMixer() const { return bool(mixer_); }
  const TZolMusicSource& Source() const { return *source_; }
  // The clock the position is measured on: the mixer's, else the ms tick.
  double Clock();

  // --- for play items and channels (player thread)
  int32_t NextItemId();
  // Whether another channel may be made now (logs the first refusal).
  bool RoomForChannel();
  const TRef<TChannelTally>& Tally() const { return tally_; }
  void Preload(TRef<TZolChannel> channel);
  void ReleaseChannel(TRef<TZolChannel> channel);
  void AddToStartList(TZolChannel* channel);
  bool RemoveFromStartList(TZolChannel* channel);
  void SetCurrentSequence(TPlaySequence* sequence);
  void SetCurrentComment(TPlayComment* comment) { currentComment_ = comment; }
  void ForgetSequence(TPlaySequence* sequence);
  void ForgetComment(TPlayComment* comment);

 protected:
  void HandleEvent(int32_t type, TRefObject* payload) override;
  void Step() override;
  void Dispose() override;

 private:
  void SetRunning(bool running);
  void Seek(bool finishItems, double time);
  void Schedule(bool initial, double until, double from);
  int SlideIndexAt(double t);
  double SlideBegin(int j) const;
  double SlideNextBegin(int j) const;
  void RunStep();
  bool RoomForItem();
  void NoteCrowded();

  TRef<TZolSource> project_;
  TRef<TFileAccessor> accessor_;
  TRef<TZolMusicSource> source_;
  TRef<TMusicPlayerClass> mixer_;
  TRef<TMusicLoader> loader_;
  const bool manual_;
  std::vector<TRef<TZolChannel>> startList_;
  std::vector<std::unique_ptr<TPlayItem>> items_;
  TRef<TChannelTally> tally_ = MakeRef<TChannelTally>();
  bool crowded_ = false;  // a channel or item was refused since the last time there was room
  TPlaySequence* currentSequence_ = nullptr;
  TPlayComment* currentComment_ = nullptr;
  int slideIndex_ = 0;
  std::optional<bool> requestedRun_;
  double scheduledUntil_ = 0;
  std::atomic<bool> ready_{false};
  double limit_ = 2147483647.0;
  std::atomic<double> lastLimit_{-1};
  int32_t itemCounter_ = 0;

  std::mutex lock_;  // guards running_ and base_
  bool running_ = false;
  double base_ = 0;  // paused: the show time; running: the clock at show time 0
};

}  // namespace zol

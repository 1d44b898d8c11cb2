// TPlaySequence: the main playlist from a start time on the show's time line
// (sync mode: it follows the show time and pauses with it) or free-running
// on the music clock (it plays on across pauses and seeks). It preloads the
// items of the next five seconds and starts and stops their channels. Owned
// by the player; the player thread only.
#pragma once

#include <vector>

#include "audio/play_item.h"
#include "audio/play_list.h"

namespace zol {

class TPlaySequence : public TPlayItem {
 public:
  TPlaySequence(TZolMusicPlayer& player, const TPlayList& playList, bool freeRunning, double startTime,
                double offset);
  ~TPlaySequence() override { Finish(true); }

  void Finish(bool force) override;
  void ChannelReady(TZolChannel& channel) override;
  void Update(bool running, double t) override;
  bool FreeRunning() const { return freeRunning_; }

 private:
  void Pump(double a);
  void Preload(const TMusicItemInfo& item, double offset);

  const TPlayList& playList_;
  std::vector<TRef<TZolChannel>> channels_;
  const bool freeRunning_;
  bool started_ = false;
  int64_t nextIndex_ = 0;
  double clockAtStart_ = 0;
  const double startTime_;
  const double offset_;
};

}  // namespace zol

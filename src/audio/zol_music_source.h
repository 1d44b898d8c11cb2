// TZolMusicSource: what the show music player plays: the main playlist (one
// composite description of all tracks), whether it repeats, sync mode, and
// one TSlideMusicInfo per slide with the slide's own sound. Built from the
// show settings once (on the engine's thread); read-only afterwards.
#pragma once

#include <string>
#include <vector>

#include "audio/play_list.h"
#include "audio/slide_music_info.h"
#include "model/show/zol_source.h"

namespace zol {

class TZolMusicSource : public TRefObject {
 public:
  // Raises EAssertion "Slide not Found" when a slide's section is missing.
  explicit TZolMusicSource(TRef<TZolSource> project);

  bool Enabled() const { return enabled_; }
  const TPlayList& PlayList() const { return playList_; }
  bool HasPlayList() const { return playList_.Count() > 0; }
  bool SyncMode() const { return syncMode_; }
  bool CutSoundAtSlideEnd() const { return cutAtSlideEnd_; }
  bool ShowRepeats() const { return project_->Repeats(); }
  int SlideCount() const { return int(slides_.size()); }
  const TSlideMusicInfo& Slide(int index) const { return slides_[size_t(index)]; }
  double TotalDuration() const { return project_->ShowLength(); }
  TZolSource& Project() const { return *project_; }

 protected:
  void Dispose() override;

 private:
  std::vector<TExtraMusicItem> VideoSounds(int slide) const;

  TRef<TZolSource> project_;
  bool enabled_ = false;
  TPlayList playList_;
  bool syncMode_ = false;
  bool cutAtSlideEnd_ = true;
  std::vector<TSlideMusicInfo> slides_;
};

}  // namespace zol

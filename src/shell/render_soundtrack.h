// TRenderSoundtrack: the sound of a -render run. The show's music player,
// stepped by hand on a virtual output, plays a span of show time, and the
// mix goes to a WAV file (44100 Hz, stereo, 16 bits) whose sample
// round((t - from) x 44.1) is the sound of show time t, so it lines up with
// the frames. Owned by the -render command for one run; main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/virtual_wave_out_device.h"
#include "audio/zol_music_player.h"
#include "foundation/ref.h"
#include "model/show/zol_source.h"

namespace zol {

class TRenderSoundtrack {
 public:
  // A WAV file counts its bytes in 32 bits (at most 6.7 hours of this
  // format): one run's sound file holds at most this span.
  static constexpr int64_t kMaxSpanMs = 6 * 3600 * 1000;
  // The player is stepped every 10 ms of show time (its own thread steps
  // every 5 ms of real time); channels start and stop at these steps.
  static constexpr int64_t kStepFrames = 441;
  // The mix of SOURCE's music goes to PATH; raises EStreamError when PATH
  // cannot be made. A show whose music cannot be set up at all plays
  // silence; the reason is logged and listed in Problems.
  TRenderSoundtrack(TRef<TZolSource> source, const std::string& path);
  ~TRenderSoundtrack();
  TRenderSoundtrack(const TRenderSoundtrack&) = delete;
  TRenderSoundtrack& operator=(const TRenderSoundtrack&) = delete;

  // Plays show times [FROM, TO) into the file (a span beyond kMaxSpanMs is
  // cut there, and said in Problems) and ends the file. Once per object.
  void Write(int64_t from, int64_t to);

  // The samples a span of MS milliseconds holds: round(MS x 44.1).
  static int64_t FramesOfSpan(int64_t ms) { return (ms * 441 + 5) / 10; }
  int64_t FramesWritten() const { return device_->FramesConsumed(); }
  // Whether the show has music the player plays (false: the file is silence).
  bool HasMusic() const;
  // What keeps parts of the sound silent, one message each: files that
  // cannot be played, a music set-up that failed, a span that was cut.
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  void Fail(const std::string& what);

  TRef<TZolSource> source_;
  TRef<TVirtualWaveOutDevice> device_;
  TRef<TZolMusicPlayer> player_;
  std::vector<std::string> problems_;
  bool played_ = false;  // some of the span is written
};

}  // namespace zol

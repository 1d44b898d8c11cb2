// TRenderSoundtrack: the sound file of a -render run. The engine plays the
// show's music on its virtual audio device, which writes its mix from the
// rendered span's first sample into a mix file beside the frames; the
// soundtrack copies the span out of it into the WAV file (44100 Hz, stereo, 16
// bits) whose sample round((t - from) x 44.1) is the sound of clock time t,
// so it lines up with the frames. Owned by the -render command for one run;
// main thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/wav_file_writer.h"
#include "model/show/zol_source.h"

namespace zol {

class TRenderSoundtrack {
 public:
  // A WAV file counts its bytes in 32 bits (at most 6.7 hours of this
  // format): one run's sound file holds at most this span.
  static constexpr int64_t kMaxSpanMs = 6 * 3600 * 1000;

  // The sound of SOURCE's run goes to PATH, made at once; raises
  // EStreamError when PATH cannot be made (the mix file goes then too).
  // Sound files the show names that cannot be played are listed in Problems.
  TRenderSoundtrack(TRef<TZolSource> source, const std::string& path);
  // Removes the mix file.
  ~TRenderSoundtrack();
  TRenderSoundtrack(const TRenderSoundtrack&) = delete;
  TRenderSoundtrack& operator=(const TRenderSoundtrack&) = delete;

  // Where the engine's audio device writes the mix for the sound file
  // PATH: a hidden file beside it.
  static std::string MixPathFor(const std::string& path);
  const std::string& MixPath() const { return mixPath_; }
  // How far (ms of the virtual clock) the mix must run to hold [FROM, TO).
  static double MixEnd(int64_t from, int64_t to) { return double(std::max(from, to)) + 1; }

  // Writes clock times [FROM, TO) into the file from the mix, which the
  // device began at FramesOfSpan(FROM) (THeadlessSetup::audioFirstFrame); a span beyond
  // kMaxSpanMs is cut there, and said in Problems) and ends the file; where
  // the mix holds no sound (it ended early, or none was made) the file is
  // silent. Once per object; raises EStreamError when the file cannot be
  // written.
  void Write(int64_t from, int64_t to);

  // The samples a span of MS milliseconds holds: round(MS x 44.1).
  static int64_t FramesOfSpan(int64_t ms) { return (ms * 441 + 5) / 10; }
  int64_t FramesWritten() const { return int64_t(writer_->Frames()); }
  // Whether the show has music to play (false: the file is silence).
  bool HasMusic() const { return hasMusic_; }
  // What keeps parts of the sound silent, one message each: files that
  // cannot be played, a music set-up that failed, a span that was cut.
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  std::string mixPath_;
  std::unique_ptr<TWavFileWriter> writer_;
  bool hasMusic_ = false;
  std::vector<std::string> problems_;
};

}  // namespace zol

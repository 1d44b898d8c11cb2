#include "shell/render_soundtrack.h"

#include <algorithm>
#include <exception>

#include "foundation/log.h"
#include "shell/sound_file_check.h"

namespace zol {
namespace {

constexpr double kNoLimit = 2147483647.0;
// Channels open when the loader's events are handled: one pump; more is a
// player that will not get ready, and the sound goes on without waiting.
constexpr int kMaxReadyPumps = 20;

}  // namespace

TRenderSoundtrack::TRenderSoundtrack(TRef<TZolSource> source, const std::string& path)
    : source_(std::move(source)), device_(MakeRef<TVirtualWaveOutDevice>(path)) {
  try {
    TRef<TZolMusicSource> music = MakeRef<TZolMusicSource>(source_);
    TRef<TFileAccessor> files =
        source_->FileAccessor() ? TRef<TFileAccessor>(source_->FileAccessor()) : DefaultFileAccessor();
    for (const std::string& problem : FindUnplayableSoundFiles(*music, *files)) {
      LogText("Render sound: " + problem);
      problems_.push_back(problem);
    }
    TMusicPlayerOptions options;
    options.device = device_;
    options.manualStepping = true;
    player_ = MakeRef<TZolMusicPlayer>(source_, options);
    player_->Start();
  } catch (const std::exception& e) {
    Fail(std::string("the show's music cannot be played: ") + e.what());
  }
}

TRenderSoundtrack::~TRenderSoundtrack() {
  player_.reset();
  device_->FinishWav();
}

bool TRenderSoundtrack::HasMusic() const {
  return player_ && player_->Source().Enabled();
}

void TRenderSoundtrack::Fail(const std::string& what) {
  const std::string problem = what + "; the sound file is silent" + (played_ ? " from there on" : "");
  LogText("Render sound: " + problem);
  problems_.push_back(problem);
  player_.reset();
}

void TRenderSoundtrack::Write(int64_t from, int64_t to) {
  int64_t span = std::max<int64_t>(to - from, 0);
  if (span > kMaxSpanMs) {
    problems_.push_back("the sound file holds the first " + std::to_string(kMaxSpanMs) + " ms of the " +
                        std::to_string(span) + " ms rendered (a WAV file holds at most " +
                        std::to_string(kMaxSpanMs / 3600000) + " hours here)");
    LogText("Render sound: " + problems_.back());
    span = kMaxSpanMs;
  }
  const int64_t total = FramesOfSpan(span);
  // After the end of a show that does not repeat the frames stand still,
  // and the engine pauses the music there: so does this run.
  const bool stops = !source_->Repeats();
  const double showEnd = source_->ShowLength();
  bool running = false;
  try {
    if (player_) {
      player_->SetTimeAndLimit(kNoLimit, double(from));
      for (int i = 0; i < kMaxReadyPumps && !player_->IsReady(); ++i) player_->Pump();
      if (!player_->IsReady()) LogText("Render sound: the music was not ready at the first frame");
      running = !stops || double(from) < showEnd;
      player_->SetRunState(running);
      // Channels due at FROM start here, so they sound from sample 0.
      player_->Pump();
    }
  } catch (const std::exception& e) {
    Fail(std::string("the show's music cannot be played: ") + e.what());
  }
  for (int64_t frame = 0; frame < total;) {
    frame = std::min(frame + kStepFrames, total);
    device_->AdvanceToFrame(frame);
    played_ = true;
    if (!player_) continue;
    try {
      if (running && stops && double(from) + double(frame) * 1000.0 / 44100.0 >= showEnd) {
        running = false;
        player_->SetRunState(false);
      }
      player_->Pump();
    } catch (const std::exception& e) {
      Fail(std::string("the show's music failed while playing: ") + e.what());
    }
  }
  device_->FinishWav();
}

}  // namespace zol

#include "shell/music_density.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/zol_music_player.h"

namespace zol {
namespace {

constexpr double kWindow = TZolMusicPlayer::kWindowMs;
constexpr int64_t kSaturated = INT64_MAX / 4;

int64_t Saturate(double value) {
  return value >= double(kSaturated) ? kSaturated : int64_t(value);
}

// How many times something repeating every PERIOD ms begins within one
// window: whole periods, plus the one already begun.
double StartsPerWindow(double period) {
  return std::floor(kWindow / period) + 1;
}

// The most of STARTS (sorted, within [0, period)) that begin within any
// window, the starts repeating every PERIOD ms (none: PERIOD <= 0).
int64_t MostStartsInAWindow(const std::vector<double>& starts, double period) {
  const size_t count = starts.size();
  if (count == 0) return 0;
  if (period <= 0) {
    int64_t most = 0;
    for (size_t i = 0, j = 0; i < count; ++i) {
      while (j < count && starts[j] <= starts[i] + kWindow) ++j;
      most = std::max(most, int64_t(j - i));
    }
    return most;
  }
  // Whole periods hold every start; the rest of the window holds the starts
  // that follow, around the period's end.
  const double whole = std::floor(kWindow / period);
  const double rest = kWindow - whole * period;
  std::vector<double> twice(starts);
  for (double s : starts) twice.push_back(s + period);
  int64_t most = 0;
  for (size_t i = 0; i < count; ++i) {
    const auto end = std::upper_bound(twice.begin(), twice.end(), starts[i] + rest);
    most = std::max(most, int64_t(end - (twice.begin() + ptrdiff_t(i))));
  }
  return Saturate(whole * double(count) + double(most));
}

}  // namespace

int64_t MusicChannelsAhead(const TZolMusicSource& music) {
  if (!music.Enabled()) return 0;
  const double show = music.TotalDuration();
  const bool repeats = music.ShowRepeats() && show > 0;

  double playlist = 0;
  if (music.HasPlayList()) {
    const TPlayList& list = music.PlayList();
    const double length = list.TotalLength();
    const double itemsAhead =
        list.Repeat() && length > 0 ? StartsPerWindow(length) * list.Count() : list.Count();
    double sequences = 1;
    if (music.SyncMode()) sequences = show <= 0 ? 0 : repeats ? StartsPerWindow(show) : 1;
    playlist = sequences * itemsAhead;
  }

  std::vector<double> starts;
  if (show > 0)
    for (int i = 0; i < music.SlideCount(); ++i)
      if (!music.Slide(i).sound.empty()) starts.push_back(music.Slide(i).timing.begin);
  std::sort(starts.begin(), starts.end());
  const int64_t sounds = MostStartsInAWindow(starts, repeats ? show : 0);
  return Saturate(playlist + double(sounds));
}

}  // namespace zol

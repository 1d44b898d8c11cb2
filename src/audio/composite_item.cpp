/*
 * Turns a music item's "samples:level" point list into a new envelope on that item. Sample
 * positions become milliseconds at 44100 samples per second, and 16.16 fixed levels become
 * thousandths. Points after the item's duration are dropped. The helpers trim blanks and tabs and
 * turn doubles into int32 without overflow.
 */
#include "audio/composite_item.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/ini_value.h"

namespace zol {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

int32_t Saturate(double value) {
  // NaN is the only value unequal to itself, so it becomes 0.
  if (!(value == value)) return 0;
  if (value > 2147483647.0) return 2147483647;
  if (value < -2147483647.0) return -2147483647;
  return int32_t(value);
}

}  // namespace

void TCompositeItem::AddExtraPoints(std::string_view text, int32_t begin) {
  TVolumeParams* envelope = nullptr;
  std::optional<TVolumeItem> last;
  std::optional<int64_t> previousTime;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    std::string_view part = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    const size_t colon = part.find(':');
    if (colon == std::string_view::npos) continue;
    const std::optional<double> position = TextToReal(Trim(part.substr(0, colon)));
    const std::optional<double> level = TextToReal(Trim(part.substr(colon + 1)));
    if (!position || !level) continue;
    // Position 88200 gives 88200 / 44100 * 1000 = 2000 ms; the clamp keeps llround within int64.
    int64_t time = std::llround(std::clamp(*position / 44100.0 * 1000.0, -4e12, 4e12));
    // Times must rise: a point at or before the previous one moves to 1 ms after it.
    if (previousTime && time <= *previousTime) time = *previousTime + 1;
    previousTime = time;
    // A level of 32768 gives 32768 / 65536 * 1000 = 500.
    const int32_t volume = Saturate(std::round(*level / 65536.0 * 1000.0));
    // Made relative to BEGIN, so a point before it gets a negative time.
    const int32_t relative = Saturate(double(time) - double(begin));
    if (!envelope) envelope = &NewEnvelope();
    if (relative < duration) {
      envelope->AddPoint(relative, volume);
      last = TVolumeItem{relative, volume};
      continue;
    }
    // The first point at or past the end closes the envelope at the end.
    int32_t endVolume = volume;
    if (last) {
      // Interpolates at the duration: last point 1000 ms at 200, this one 3000 ms at 600, duration
      // 2000 gives factor 0.5 and 400.
      const double factor =
          last->time < relative ? (double(duration) - last->time) / (double(relative) - last->time) : 0.0;
      endVolume = Saturate(std::round((double(volume) - last->volume) * factor + last->volume));
    }
    envelope->AddPoint(duration, endVolume);
    break;
  }
}

}  // namespace zol

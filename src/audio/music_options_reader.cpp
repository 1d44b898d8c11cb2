/*
 * Builds composite music descriptions from the project's ini objects. BuildMainMusic flattens the
 * music tree through Collect into items and track separators. It splits them into groups that each
 * run on their own time line from 0, and lays out each group's items one after another with slide
 * links, cross-fades, pauses, fades and volumes. The composite lasts as long as the longest group.
 * BuildSlideSound places a slide's sound comment and each video's sound at their own times. Slide
 * links resolve through links_ and starts_, which are given at construction.
 */
#include "audio/music_options_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "foundation/case_fold.h"
#include "foundation/ini_object.h"
#include "foundation/ini_value.h"

namespace zol {
namespace {

int32_t Int(const TIniList& object, std::string_view key, int32_t fallback) {
  return AsInt(object.Find(key), fallback);
}

// VOLUME is in thousandths (1000 is full). With no fades and full volume no envelope is added.
// Example: fadeIn 500, fadeOut 1000, volume 800, duration 10000 give the points (0,0), (500,800),
// (9000,800), (10000,0).
void AddFadeEnvelope(TCompositeItem& item, int32_t fadeIn, int32_t fadeOut, int32_t volume,
                     int32_t duration) {
  if (fadeIn <= 0 && fadeOut <= 0 && volume == 1000) return;
  TVolumeParams& envelope = item.NewEnvelope();
  if (fadeIn > 0) {
    envelope.AddPoint(0, 0);
    envelope.AddPoint(fadeIn, volume);
  }
  if (fadeOut > 0) {
    envelope.AddPoint(duration - fadeOut, volume);
    envelope.AddPoint(duration, 0);
  }
  // The envelope is still empty only when there is no fade; a volume below full then becomes a
  // flat line at that level over the whole item.
  if (volume != 1000 && envelope.Count() == 0) {
    envelope.AddPoint(0, volume);
    envelope.AddPoint(duration, volume);
  }
}

}  // namespace

// One flattened entry from Collect: a TMusicItem object, or null marking the border between two
// tracks.
struct TMusicOptionsReader::TEntry {
  const TIniObject* item = nullptr;  // none: a track separator
};

// Returns the first matching child in list order, or null when there is none.
const TIniObject* TMusicOptionsReader::ObjectOfType(const TIniList& list, std::string_view type) {
  for (const TIniObject* o = list.FirstObject(); o; o = o->NextObject())
    if (EqualNoCase(o->Type(), type)) return o;
  return nullptr;
}

// Walks LIST depth-first in order. A later TMusicOptions overrides REPEAT from an earlier one. A
// muted track is skipped together with everything inside it. An unmuted track adds a separator
// only when the last entry is an item, so separators never double up and never lead the list.
void TMusicOptionsReader::Collect(const TIniList& list, std::vector<TEntry>& entries, bool& repeat) const {
  for (const TIniObject* o = list.FirstObject(); o; o = o->NextObject()) {
    if (EqualNoCase(o->Type(), "TMusicItem")) {
      entries.push_back({o});
    } else if (EqualNoCase(o->Type(), "TMusicOptions")) {
      repeat = AsBool(o->Find("IsRepeat"), false);
    } else if (EqualNoCase(o->Type(), "TMusicTrack") && !AsBool(o->Find("IsMute"), false)) {
      if (!entries.empty() && entries.back().item) entries.push_back({nullptr});
      Collect(*o, entries, repeat);
    }
  }
}

TMusicOptionsReader::TResult TMusicOptionsReader::BuildMainMusic(const TIniObject& music) const {
  TResult result;
  std::vector<TEntry> entries;
  Collect(music, entries, result.repeat);
  while (!entries.empty() && !entries.back().item) entries.pop_back();

  // Groups: runs of items between separators.
  std::vector<std::vector<const TIniObject*>> groups(1);
  // Starting with one empty group gives items before any separator a place. A separator opens a
  // new group only when the current one has items, so empty tracks add no empty groups.
  for (const TEntry& e : entries) {
    if (!e.item) {
      if (!groups.back().empty()) groups.emplace_back();
    } else {
      groups.back().push_back(e.item);
    }
  }

  // An item whose GUID maps to a valid slide index starts at that slide's start, moved earlier by
  // its Cross in CrossMode 0 (not below 0) or later by its Pause in CrossMode 1. Example:
  // starts_[2] = 30000 and Cross 2000 in mode 0 give 28000. An item that is unlinked, or whose
  // index is out of range, gives none.
  auto linkedStart = [&](const TIniObject& item) -> std::optional<int32_t> {
    auto it = links_.find(AsString(item.Find("GUID")));
    if (it == links_.end() || it->second < 0 || it->second >= int(starts_.size())) return std::nullopt;
    int32_t t = starts_[size_t(it->second)];
    const int32_t mode = Int(item, "CrossMode", 0);
    if (mode == 0) t = std::max(t - std::max(Int(item, "Cross", 0), 0), 0);
    if (mode == 1) t += std::max(Int(item, "Pause", 0), 0);
    return t;
  };

  TCompositeParams composite;
  int64_t longest = 0;
  for (const auto& group : groups) {
    int64_t p = 0, length = 0;
    // For each item, the earliest start of any later linked item in the group; the item is cut so
    // it ends by then. With items A, B, C and C linked at 28000, A and B both get 28000.
    std::vector<int64_t> latestEnd(group.size(), std::numeric_limits<int64_t>::max());
    for (size_t k = 0; k < group.size(); ++k)
      if (const auto d = linkedStart(*group[k]))
        for (size_t m = 0; m < k; ++m) latestEnd[m] = std::min<int64_t>(latestEnd[m], *d);

    // p is the running position on the group's time line and length is the group's length so far;
    // each item advances both by its duration.
    for (size_t k = 0; k < group.size(); ++k) {
      const TIniObject& o = *group[k];
      // Volume in percent becomes thousandths for the envelopes.
      const int32_t volume = Int(o, "Volume", 100) * 10;
      int32_t mode = Int(o, "CrossMode", 0), cross = Int(o, "Cross", 0), pause = Int(o, "Pause", 0);
      const std::optional<int32_t> linked = linkedStart(o);
      // A linked item jumps to its slide time, which already includes its cross or pause, so those
      // are zeroed and not applied twice.
      if (linked) {
        p = length = *linked;
        mode = cross = pause = 0;
      }
      // c is where the item really begins. Example: p = 20000 in mode 0 with Cross 2000 gives c =
      // 18000; a duration of 12000 would end at 30000, past a latestEnd of 28000, so the duration
      // is cut to 10000.
      const int64_t c = mode == 0 ? p - std::max(cross, 0) : mode == 1 ? p + std::max(pause, 0) : p;
      int64_t duration = std::max(Int(o, "Duration", 0), 0);
      if (latestEnd[k] < duration + c) duration = std::max<int64_t>(latestEnd[k] - c, 0);
      // The pause moves the item's start later, leaving a gap before it.
      if (mode == 1 && pause > 0) p += pause, length += pause;
      TCompositeItem& item =
          composite.AddItem(AsString(o.Find("FileName")), int32_t(std::clamp<int64_t>(p, 0, INT32_MAX)));
      item.beginTime = std::max(Int(o, "StartTime", 0), 0);
      item.duration = int32_t(std::min<int64_t>(duration, INT32_MAX));
      AddFadeEnvelope(item, Int(o, "FadeIn", 0), Int(o, "FadeOut", 0), volume, item.duration);

      TVolumeParams* crossEnvelope = nullptr;
      // A mode-0 cross fades the item in over cross ms. Every item after the first in its group is
      // also pulled back by cross, so it overlaps the end of the one before; the first item keeps
      // its place.
      if (mode == 0 && cross > 0) {
        crossEnvelope = &item.NewEnvelope();
        crossEnvelope->AddPoint(0, 0);
        crossEnvelope->AddPoint(cross, 1000);
        if (k > 0) {
          p -= cross, length -= cross;
          item.timeLine = std::max(item.timeLine - cross, 0);
        }
      }
      // When the next item will cross-fade in, this one fades out over its last nextCross ms in
      // the same envelope, so the two fades overlap.
      if (k + 1 < group.size()) {
        const TIniObject& next = *group[k + 1];
        const int32_t nextCross = Int(next, "Cross", 0);
        if (!linkedStart(next) && Int(next, "CrossMode", 0) == 0 && nextCross > 0) {
          if (!crossEnvelope) crossEnvelope = &item.NewEnvelope();
          crossEnvelope->AddPoint(item.duration - nextCross, 1000);
          crossEnvelope->AddPoint(item.duration, 0);
        }
      }
      item.AddExtraPoints(AsString(o.Find("VolumeParams")), item.beginTime);
      // Adds the possibly cut duration; after a mode-0 cross it counts from the pulled-back
      // position.
      p += duration, length += duration;
      // A silent item keeps its time but plays nothing.
      if (volume == 0) composite.RemoveItem(composite.ItemCount() - 1);
    }
    // Every group starts at 0 and they overlap, so the composite's length is the longest group's.
    longest = std::max(longest, length);
  }
  composite.SetDuration(int32_t(std::clamp<int64_t>(longest, 0, INT32_MAX)));
  result.duration = composite.Duration();
  // When every item was removed for zero volume, the description stays empty even though the
  // duration is positive.
  if (result.duration > 0 && composite.ItemCount() > 0) result.description = composite.Write();
  return result;
}

// The comment sits at its Pause and runs Duration plus Pause ms, cut to LIMIT when LIMIT is
// positive. Example: Duration 8000, Pause 1000 and limit 5000 give an item at 1000 lasting 5000.
TMusicOptionsReader::TResult TMusicOptionsReader::BuildSlideSound(const TIniObject* music,
                                                                  const std::vector<TExtraMusicItem>& videos,
                                                                  int32_t limit) const {
  TResult result;
  TCompositeParams composite;
  int64_t longest = 0;
  if (const TIniObject* comment = music ? ObjectOfType(*music, "TSoundComment") : nullptr) {
    const int32_t pause = std::max(Int(*comment, "Pause", 0), 0);
    int64_t a = int64_t(std::max(Int(*comment, "Duration", 0), 0)) + pause;
    if (limit > 0 && limit < a) a = limit;
    std::string file = AsString(comment->Find("FileName"));
    // A file named "error" in any case is treated as no file; the comment still sets the length
    // through longest.
    if (EqualNoCase(file, "error")) file.clear();
    if (!file.empty()) {
      TCompositeItem& item = composite.AddItem(file, pause);
      item.beginTime = std::max(Int(*comment, "StartTime", 0), 0);
      item.duration = int32_t(std::min<int64_t>(a, INT32_MAX));
      AddFadeEnvelope(item, Int(*comment, "FadeIn", 0), Int(*comment, "FadeOut", 0),
                      Int(*comment, "Volume", 100) * 10, item.duration);
      item.AddExtraPoints(AsString(comment->Find("VolumeParams")), item.beginTime);
    }
    longest = a;
  }
  // Each video sounds from its slide time and its clip time. A volume factor other than 1 becomes
  // a flat envelope in thousandths (0.5 gives 500), and the length grows to the video's end.
  for (const TExtraMusicItem& video : videos) {
    TCompositeItem& item = composite.AddItem(video.fileName, std::max(video.slideTime, 0));
    item.beginTime = std::max(video.clipTime, 0);
    item.duration = std::max(video.duration, 0);
    if (video.volume != 1.0f) {
      TVolumeParams& envelope = item.NewEnvelope();
      const int32_t level = int32_t(std::lround(video.volume * 1000));
      envelope.AddPoint(0, level);
      envelope.AddPoint(item.duration, level);
    }
    longest = std::max<int64_t>(longest, int64_t(item.timeLine) + item.duration);
  }
  composite.SetDuration(int32_t(std::clamp<int64_t>(longest, 0, INT32_MAX)));
  result.duration = composite.Duration();
  if (result.duration > 0 && composite.ItemCount() > 0) result.description = composite.Write();
  return result;
}

}  // namespace zol

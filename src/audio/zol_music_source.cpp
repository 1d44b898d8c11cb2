/*
 * Turns the show's settings tree into what the music player plays: the main playlist (with its
 * repeat flag) and one TSlideMusicInfo per slide. The constructor first collects the slide start
 * times and the audio links between slides and hands them to a TMusicOptionsReader. It then asks
 * the reader for the main music and, slide by slide, for each slide's sound. The sounds of the
 * slide's videos, found by VideoSounds, are merged into that slide sound. Everything is read once
 * while the object is built; Dispose only drops the project reference.
 */
#include "audio/zol_music_source.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "audio/music_options_reader.h"
#include "foundation/assertion.h"
#include "foundation/case_fold.h"
#include "foundation/ini_object.h"
#include "foundation/ini_value.h"

namespace zol {
namespace {

// Put in front of a video's file name when its LoadFromDisk flag is set, so the reader can tell
// such files apart.
constexpr std::string_view kFromDisk = "LoadFromDisk:";

// Compares the last four characters without regard to case; names shorter than four characters
// never match.
bool EndsWithGif(std::string_view name) {
  return name.size() >= 4 && EqualNoCase(name.substr(name.size() - 4), ".gif");
}

// Depth first in stored order, key frames and what they hold left out.
void WalkVideos(const TIniList& list, std::vector<const TIniObject*>& out) {
  // Recurses into every object except key points, Video objects included, so a video nested inside
  // another video is collected too.
  for (const TIniObject* o = list.FirstObject(); o; o = o->NextObject()) {
    if (EqualNoCase(o->Type(), "KeyPoint")) continue;
    if (EqualNoCase(o->Type(), "Video")) out.push_back(o);
    WalkVideos(*o, out);
  }
}

}  // namespace

TZolMusicSource::TZolMusicSource(TRef<TZolSource> project) : project_(std::move(project)) {
  ZOL_CHECK(project_, "Assertion failure");
  const TIniFile& tree = project_->Tree();
  const TIniObject* music = TMusicOptionsReader::ObjectOfType(tree, "Music");
  // With no Music object, or with music_disable set, enabled_ stays false and slides_ stays empty,
  // so SlideCount returns 0.
  if (!music || AsBool(music->Find("music_disable"), false)) return;
  enabled_ = true;
  const TMainSettings& main = project_->Main();
  syncMode_ = main.SyncMode();
  cutAtSlideEnd_ = !main.FullyPlaySound();
  const int count = project_->SlideCount();

  // Slide 0 starts at 0, and each later start comes from opt_synchpos<i>. The max keeps the list
  // from going down: read values 3000 then 2000 give the starts 0, 3000, 3000.
  std::vector<int32_t> starts(1, 0);
  for (int i = 1; i < count; ++i)
    starts.push_back(std::max(starts.back(), tree.ReadInt("Times", "opt_synchpos" + std::to_string(i), 0)));
  // Maps each brace token in a slide's LinkedAudio, braces included, to the zero-based slide
  // index. emplace keeps the first slide for a token that appears twice.
  std::map<std::string, int> links;
  for (int n = 1; n <= count; ++n) {
    const std::string text = tree.ReadString("Slide" + std::to_string(n), "LinkedAudio", "");
    size_t at = 0;
    // Reading stops at the first character that is not '{'. A token without a closing brace takes
    // the rest of the text: "{a}{b}" on Slide2 gives "{a}"→1 and "{b}"→1.
    while (at < text.size() && text[at] == '{') {
      const size_t close = text.find('}', at);
      const size_t end = close == std::string::npos ? text.size() : close + 1;
      links.emplace(text.substr(at, end - at), n - 1);
      at = end;
    }
  }
  const TMusicOptionsReader reader(starts, links);
  const TMusicOptionsReader::TResult mainMusic = reader.BuildMainMusic(*music);
  // The playlist gets an item only for a positive duration and a non-empty description; the repeat
  // flag is set either way.
  if (mainMusic.duration > 0 && !mainMusic.description.empty())
    playList_.AddItem(mainMusic.description, mainMusic.duration);
  playList_.SetRepeat(mainMusic.repeat);

  // Which slides have a sound comment of their own (for sounds that play on).
  std::vector<bool> hasComment(size_t(count), false);
  for (int i = 0; i < count; ++i) {
    const TIniSection* section = tree.Section("Slide" + std::to_string(i + 1));
    const TIniObject* slideMusic = section ? TMusicOptionsReader::ObjectOfType(*section, "Music") : nullptr;
    const TIniObject* comment =
        slideMusic ? TMusicOptionsReader::ObjectOfType(*slideMusic, "TSoundComment") : nullptr;
    // A slide counts as having a sound comment only when its TSoundComment names a file.
    hasComment[size_t(i)] = comment && !AsString(comment->Find("FileName")).empty();
  }
  for (int i = 0; i < count; ++i) {
    TSlideMusicInfo info;
    info.timing = project_->GetSlideTiming(i);
    const TIniSection* section = tree.Section("Slide" + std::to_string(i + 1));
    // This loop needs every slide's section, while the loop above let a missing one pass as "no
    // comment".
    ZOL_CHECK(section, "Slide not Found");
    const TIniObject* slideMusic = TMusicOptionsReader::ObjectOfType(*section, "Music");
    const std::vector<TExtraMusicItem> videos = VideoSounds(i);
    if (slideMusic || !videos.empty()) {
      int last = i;
      // When sounds play on past their slide, the limit reaches to the slide before the next slide
      // with its own comment, or to the last slide. For example, with 5 slides, i=1 and only slide
      // 3 having a comment, last is 2.
      if (!cutAtSlideEnd_) {
        last = count - 1;
        for (int j = i + 1; j < count; ++j)
          if (hasComment[size_t(j)]) {
            last = j - 1;
            break;
          }
      }
      // The time from this slide's begin to the end of the last slide the sound may cover; it is
      // clamped into the int32 range below, and a negative limit becomes 0.
      const double limit = project_->GetSlideTiming(last).end - info.timing.begin;
      const auto sound =
          reader.BuildSlideSound(slideMusic, videos, int32_t(std::clamp(limit, 0.0, 2147483647.0)));
      // A zero duration leaves info.sound empty, but the slide is still pushed, so slides_[i]
      // always belongs to slide i.
      if (sound.duration > 0) {
        info.sound = sound.description;
        info.duration = sound.duration;
      }
    }
    slides_.push_back(std::move(info));
  }
  // In sync mode, a repeating playlist stops repeating once its length plus 200 exceeds the show.
  // A 59900 playlist in a 60000 show gives 60100 > 60000, so repeat is turned off.
  if (syncMode_ && playList_.Repeat() && playList_.TotalLength() + 200 > TotalDuration())
    playList_.SetRepeat(false);
}

// Lists the audible sounds of the slide's videos as extra music items, with times relative to the
// slide and durations cut at the slide's end.
std::vector<TExtraMusicItem> TZolMusicSource::VideoSounds(int slide) const {
  std::vector<TExtraMusicItem> sounds;
  const TIniFile& tree = project_->Tree();
  const TIniSection* section = tree.Section("Slide" + std::to_string(slide + 1));
  if (!section) return sounds;
  const TSlideTiming timing = project_->GetSlideTiming(slide);
  const double length = timing.end - timing.begin;
  std::vector<const TIniObject*> videos;
  WalkVideos(*section, videos);
  const TIniSection* tracks = tree.Section("Tracks");
  std::vector<std::string> clipsAdded;
  for (const TIniObject* video : videos) {
    const std::string guid = AsString(video->Find("ClipGUID"));
    const TIniObject* clip = nullptr;
    // Looks in Tracks for the VideoClip with the same ClipGUID. With an empty GUID or no Tracks
    // section, the video's own values are used instead.
    for (const TIniObject* o = tracks && !guid.empty() ? tracks->FirstObject() : nullptr; o;
         o = o->NextObject())
      if (EqualNoCase(o->Type(), "VideoClip") && AsString(o->Find("ClipGUID")) == guid) {
        clip = o;
        break;
      }
    const TIniObject& values = clip ? *clip : *video;
    // Muted videos, and videos played at any speed other than 1, give no sound.
    if (AsBool(values.Find("Mute"), false) || AsReal(values.Find("FPSMultiplier"), 1) != 1) continue;
    if (clip) {
      // A clip that several videos on the slide share adds its sound only once, for the first
      // video in walk order; videos without a clip are never deduplicated this way.
      if (std::find(clipsAdded.begin(), clipsAdded.end(), guid) != clipsAdded.end()) continue;
      clipsAdded.push_back(guid);
    }
    std::string file = AsString(values.Find("FileName"));
    if (file.empty() || EndsWithGif(file)) continue;
    // The prefix is added only after the empty and GIF checks, so those checks see the bare name.
    if (AsBool(values.Find("LoadFromDisk"), false)) file = std::string(kFromDisk) + file;
    const double start = AsReal(values.Find("StartZOLTime"), 0);
    TExtraMusicItem item;
    item.fileName = file;
    item.slideTime = int32_t(std::lround(std::clamp(start, 0.0, 2147483647.0)));
    item.clipTime =
        int32_t(std::lround(std::clamp(AsReal(values.Find("StartVideoTime"), 0), 0.0, 2147483647.0)));
    // The duration is the smaller of the clip's Duration and what is left of the slide. With a
    // slide length of 10000, a start of 8000 and a Duration of 5000, it is 2000; a start past the
    // slide's end goes negative, is clamped to 0 and is dropped.
    item.duration = int32_t(std::lround(
        std::clamp(std::min(length - start, AsReal(values.Find("Duration"), 0)), 0.0, 2147483647.0)));
    if (item.duration > 0) sounds.push_back(item);
  }
  return sounds;
}

void TZolMusicSource::Dispose() {
  // Releases the project before the base class disposes.
  project_.reset();
  TRefObject::Dispose();
}

}  // namespace zol

// TVideoClip2: a clip described once in the project's "Tracks" section
// (object "VideoClip" with its "ClipGUID") and shown by video objects on
// one or more slides; it reads and writes its items there. A plain value
// read on the slide loader's thread.
#pragma once

#include <optional>
#include <string>

namespace zol {

class TIniObject;
class TIniSection;

struct TVideoClip2 {
  std::string clipGuid;
  bool loadFromDisk = false;
  std::string fileName;
  double duration = 0;        // ms of the clip
  double startVideoTime = 0;  // ms of the clip
  double startZolTime = 0;    // ms after the first slide's start
  double fpsMultiplier = 1;
  std::string clipCaption;
  int startSlideIdx = 0;
  bool mute = false;
  std::string masterId;

  // The clip GUID names in TRACKS; none when there is no such clip.
  static std::optional<TVideoClip2> Find(const TIniSection* tracks, const std::string& guid);
  void Read(const TIniObject& object);
  void Write(TIniObject& object) const;
};

}  // namespace zol

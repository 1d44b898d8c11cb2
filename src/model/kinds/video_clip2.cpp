/*
 * Finds a clip's record among the "Tracks" objects by its GUID and converts it between INI items
 * and the struct's fields. Read falls back to defaults for missing or non-finite numbers, and
 * keeps the duration, video start time and slide index from going negative. Write puts every field
 * back as text, with booleans as "1" or "0" and numbers in up to 15 significant digits.
 */
#include "model/kinds/video_clip2.h"

#include <cmath>

#include "foundation/case_fold.h"
#include "foundation/ini_object.h"
#include "foundation/ini_section.h"
#include "foundation/ini_value.h"

namespace zol {
namespace {

// Needed before any std::max clamp, because std::max(NaN, 0.0) returns NaN rather than 0.
double Finite(double value, double fallback) {
  return std::isfinite(value) ? value : fallback;
}

// "%.15g" drops trailing zeros, so 1500 is written as "1500" and 0.5 as "0.5".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

}  // namespace

std::optional<TVideoClip2> TVideoClip2::Find(const TIniSection* tracks, const std::string& guid) {
  // An empty GUID is refused up front, so it cannot match a clip whose stored GUID is empty.
  if (!tracks || guid.empty()) return std::nullopt;
  for (TIniObject* object = tracks->FirstObject(); object; object = object->NextObject()) {
    // An object counts as a clip when its type or its name is "VideoClip", in any letter case. The
    // first one whose ClipGUID matches wins, so later duplicates are ignored.
    if (!EqualNoCase(object->Type(), "VideoClip") && !EqualNoCase(object->Name(), "VideoClip")) continue;
    if (!EqualNoCase(AsString(object->Find("ClipGUID")), guid)) continue;
    TVideoClip2 clip;
    clip.Read(*object);
    return clip;
  }
  return std::nullopt;
}

void TVideoClip2::Read(const TIniObject& object) {
  clipGuid = AsString(object.Find("ClipGUID"));
  loadFromDisk = AsBool(object.Find("LoadFromDisk"), false);
  fileName = AsString(object.Find("FileName"));
  // A duration of -5 or NaN reads as 0; the same holds for the video start time below.
  duration = std::max(Finite(AsReal(object.Find("Duration"), 0), 0), 0.0);
  startVideoTime = std::max(Finite(AsReal(object.Find("StartVideoTime"), 0), 0), 0.0);
  // The start on the show's timeline may be negative; only non-finite values fall back to 0.
  startZolTime = Finite(AsReal(object.Find("StartZOLTime"), 0), 0);
  fpsMultiplier = Finite(AsReal(object.Find("FPSMultiplier"), 1), 1);
  clipCaption = AsString(object.Find("ClipCaption"));
  startSlideIdx = std::max(AsInt(object.Find("StartSlideIdx"), 0), 0);
  mute = AsBool(object.Find("Mute"), false);
  masterId = AsString(object.Find("MasterID"));
}

void TVideoClip2::Write(TIniObject& object) const {
  // Every field is written, defaults included, so a record read from an incomplete object comes
  // out complete.
  auto set = [&object](std::string_view key, std::string value) { object.FindOrCreate(key)->SetValue(std::move(value)); };
  set("ClipGUID", clipGuid);
  set("LoadFromDisk", loadFromDisk ? "1" : "0");
  set("FileName", fileName);
  set("Duration", Number(duration));
  set("StartVideoTime", Number(startVideoTime));
  set("StartZOLTime", Number(startZolTime));
  set("FPSMultiplier", Number(fpsMultiplier));
  set("ClipCaption", clipCaption);
  set("StartSlideIdx", std::to_string(startSlideIdx));
  set("Mute", mute ? "1" : "0");
  set("MasterID", masterId);
}

}  // namespace zol

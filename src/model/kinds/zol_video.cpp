/*
 * Turns a video object's settings into a clip, a time within that clip and a framed picture, then
 * draws the frame for that time. ReadParams reads the settings, taking them from the "Tracks" clip
 * when the GUID names one, and marks the feed for reopening when the file changes. UpdateGeometry
 * opens the feed lazily and sizes the content. UpdateKindGeometry computes the frame rectangle and
 * the current clip time. DrawSelf takes that frame from the feed, draws the border and picture,
 * and records the frame index that Commit and IsChanged compare to detect a new frame.
 */
#include "model/kinds/zol_video.h"

#include <algorithm>
#include <cmath>

#include "foundation/ini_object.h"
#include "foundation/ini_section.h"
#include "foundation/ini_value.h"
#include "model/kinds/image_frame_values.h"
#include "model/objects/slide_host.h"
#include "model/objects/zol_slide.h"
#include "render/device_drawer.h"
#include "render/drawer/t3d_yuv.h"
#include "render/image_draw_params.h"

namespace zol {
namespace {

// NaN and infinities read from the project become FALLBACK, so later arithmetic stays finite;
// finite values are narrowed to float.
float Finite(double value, float fallback) {
  return std::isfinite(value) ? float(value) : fallback;
}

// The clip start of the "Tracks" clip: the start of its first slide
// ("opt_synchpos" of that slide, 0 for none).
double SlideStartOf(TZolSlideHost* host, int slide) {
  if (slide <= 0 || !host) return 0;
  const TIniSection* times = host->FindSection("Times");
  // Reads "opt_synchpos" followed by the slide number, e.g. "opt_synchpos3" for slide 3; a missing
  // section gives 0, and a negative position is raised to 0.
  return times ? std::max(AsReal(times->Find("opt_synchpos" + std::to_string(slide)), 0), 0.0) : 0;
}

}  // namespace

double TZolVideo::VideoTime(const TVideoTiming& timing, double x, double slideBegin) {
  // Before the clip starts, or before the slide begins, the clip holds its first moment; the
  // negated test also sends a NaN X here.
  if (!(x >= std::max(timing.start, slideBegin))) return timing.videoStart;
  const double f = timing.multiplier > 0 && std::isfinite(timing.multiplier) ? timing.multiplier : 1;
  // Example: start 1000, multiplier 2, videoStart 500, duration 4000. X 2000 gives 500 +
  // 2*min(1000, 2000) = 2500; X 5000 gives 500 + 2*2000 = 4500, the last moment, which is held
  // from then on.
  return timing.videoStart + f * std::min(x - timing.start, std::max(timing.duration, 0.0) / f);
}

int TZolVideo::DeinterlaceField(TDeinterlaceType type, bool interlaced, bool topFieldFirst, double t,
                                double middle) {
  const bool before = t < middle;
  switch (type) {
    case TDeinterlaceType::Auto:
      if (!interlaced) return 0;
      // Only interlaced clips are split. Field 2 is shown when "before the middle" equals the
      // top-field-first flag: top field first gives 2 before the middle and 1 after it.
      return before == topFieldFirst ? 2 : 1;
    case TDeinterlaceType::Wave:
      return 0;
    case TDeinterlaceType::BobEven:
      return before ? 1 : 2;
    case TDeinterlaceType::BobOdd:
      return before ? 2 : 1;
  }
  // Reached only for a value outside the four enumerators, which shows the whole frame.
  return 0;
}

void TZolVideo::ReadParams(TZolObjectProps& node) {
  const TIniObject* source = node.Source();
  auto item = [source](std::string_view key) -> const TIniItem* { return source ? source->Find(key) : nullptr; };
  TZolSlideHost* host = GetHost();
  // The old file name and source are kept so the code below can tell whether the feed must be
  // reopened.
  const std::string oldName = fileName_;
  const bool oldDisk = loadFromDisk_;

  // A clip GUID counts only when "Tracks" describes that clip.
  const std::optional<TVideoClip2> clip =
      TVideoClip2::Find(host ? host->FindSection("Tracks") : nullptr, AsString(item("ClipGUID")));
  // An unknown or empty GUID clears clipGuid_, and the object's own "FileName", "Duration" and
  // related keys apply instead.
  clipGuid_ = clip ? clip->clipGuid : std::string();
  mute_ = AsBool(item("Mute"), false);
  startZolTime_ = Finite(AsReal(item("StartZOLTime"), 0), 0);
  timing_.multiplier = Finite(AsReal(item("FPSMultiplier"), 1), 1);
  // Finite has already replaced NaN; this also turns zero or negative multipliers into 1, since
  // VideoTime divides the duration by the multiplier.
  if (!(timing_.multiplier > 0)) timing_.multiplier = 1;
  if (clip) {
    loadFromDisk_ = clip->loadFromDisk;
    fileName_ = clip->fileName;
    timing_.duration = clip->duration;
    timing_.videoStart = clip->startVideoTime;
    clipStartSlide_ = clip->startSlideIdx;
  } else {
    loadFromDisk_ = AsBool(item("LoadFromDisk"), false);
    fileName_ = AsString(item("FileName"));
    timing_.duration = std::max(Finite(AsReal(item("Duration"), 0), 0), 0.0f);
    timing_.videoStart = std::max(Finite(AsReal(item("StartVideoTime"), 0), 0), 0.0f);
    // Own clips have no start slide, so UpdateKindGeometry times them from this slide's beginning.
    clipStartSlide_ = 0;
  }
  antialiasedBorder_ = AsBool(item("AntialiasedBorder"), true);
  TBorderParams border;
  border.enableBorder = AsBool(item("EnableBorder"), false);
  border.enableCrop = AsBool(item("EnableCrop"), false);
  border.enableAspect = AsBool(item("EnableAspect"), false);
  border.borderWidth = Finite(AsReal(item("BorderWidth"), 1.5), 1.5f);
  border.borderColor = uint32_t(AsInt64(item("BorderColor"), int64_t(0xFFFFFFFF)));
  const std::vector<std::string> crop = AsList(item("CropRect"));
  auto cropPart = [&crop](size_t i) {
    // Missing or unreadable entries of "CropRect" count as 0, so a shorter list still gives four
    // values.
    return i < crop.size() ? Finite(TextToReal(crop[i]).value_or(0), 0) : 0.0f;
  };
  border.cropRect = {cropPart(0), cropPart(1), cropPart(2), cropPart(3)};
  border.aspect = Finite(AsReal(item("Aspect"), 0), 0);
  border_ = border;
  deinterlace_ = TDeinterlaceType(AsEnum(item("DeinterlaceType"), {"Auto", "Wave", "BobEven", "BobOdd"}, 0));
  waitForConvert_ = AsBool(item("WaitForConvert"), false);
  chromaEnable_ = AsBool(item("ChromaEnable"), false);
  chromaKey_ = uint32_t(AsInt64(item("Chromakey"), 0));
  chromaDelta_ = std::max(Finite(AsReal(item("ChromaDelta"), 0), 0), 0.0f);
  // An absent "ImageIndex" keeps the current value instead of resetting it.
  imageIndex_ = AsInt(item("ImageIndex"), imageIndex_);

  displayBorderColor_ = border_.borderColor;
  // Keeps the alpha byte and lets the host map the RGB part; e.g. 0x80FF0000 keeps 0x80 and takes
  // the low 24 bits of DisplayColor(0xFF0000).
  if (border_.enableBorder && host)
    displayBorderColor_ = (border_.borderColor & 0xFF000000u) |
                          (host->DisplayColor(border_.borderColor & 0xFFFFFFu) & 0xFFFFFFu);
  // Only a different file or source drops the feed and its pool images; the next UpdateGeometry
  // opens the new feed.
  if (fileName_ != oldName || loadFromDisk_ != oldDisk) {
    feed_ = nullptr;
    imagesAdded_ = false;
    needsFeed_ = true;
  }
  // The common parameters are read last, after the video's own fields are set.
  TZolObject::ReadParams(node);
}

void TZolVideo::OpenFeed() {
  // Cleared first, so a missing host, name or factory, or a failed open, is not retried at each
  // update; only a file change in ReadParams asks again.
  needsFeed_ = false;
  TZolSlideHost* host = GetHost();
  if (fileName_.empty() || !host || !host->Accessor()) return;
  TVideoFeedRequest request;
  request.accessor = host->Accessor();
  request.fileName = fileName_;
  request.loadFromDisk = loadFromDisk_;
  // The slide's address is passed as the key under which feeds of the same file are shared.
  request.slide = &GetSlide();
  feed_ = OpenVideoFeed(request);
  if (!feed_) return;
  info_ = feed_->Info();
  // The clip's pixel size is known only from here on, so the forced aspect is applied now and the
  // object is marked changed.
  Node().SetAspectFactors(border_.enableAspect, border_.aspect, info_.width, info_.height);
  MarkChanged();
}

double TZolVideo::PixelStretch() const {
  if (info_.width <= 0 || info_.height <= 0) return 1;
  // Aspect code 1 is 4:3 and code 2 is 16:9; any other code keeps square pixels. Example: a 720 x
  // 576 clip coded 16:9 shows each pixel 16/9 * 576 / 720 = 1.42 wide.
  const double aspect = info_.aspect == 1 ? 4.0 / 3 : info_.aspect == 2 ? 16.0 / 9 : 0;
  return aspect > 0 ? aspect * info_.height / info_.width : 1;
}

TSizeF TZolVideo::KindContentSize() {
  if (!feed_ || info_.width <= 0 || info_.height <= 0) return {};
  TBorderParams unzoomed = border_;
  // Zoom and pan are taken out, so the content size depends only on clip size, crop, border and
  // aspect.
  unzoomed.zoom = 100;
  unzoomed.offsetX = unzoomed.offsetY = 0;
  const TSizeF bordered = ComputeImageFrame(info_.width, info_.height, unzoomed).bordered;
  return {float(bordered.width * PixelStretch()), bordered.height};
}

TSizeF TZolVideo::GetNaturalSize() {
  return {float(info_.width * PixelStretch()), float(info_.height)};
}

bool TZolVideo::UpdateGeometry(bool recurse) {
  // The feed must be open before sizing, since the content size comes from its frame size; until
  // then the size is empty.
  if (needsFeed_) OpenFeed();
  SetContentSize(KindContentSize());
  return TZolObject::UpdateGeometry(recurse);
}

void TZolVideo::UpdateKindGeometry() {
  // Unlike KindContentSize, the drawn frame applies the object's current zoom and offsets.
  const TImageFrameValues values = ImageFrameValues(Zoom(), OffsX(), OffsY());
  TBorderParams drawn = border_;
  drawn.zoom = values.zoom;
  drawn.offsetX = values.offsetX;
  drawn.offsetY = values.offsetY;
  frame_ = ComputeImageFrame(info_.width, info_.height, drawn);
  // The clip's own start; a "Tracks" clip shown on a later slide than its
  // first one keeps running from where it began.
  TZolSlide& slide = GetSlide();
  const double begin = slide.Begin();
  double start = begin + startZolTime_;
  if (clipStartSlide_ > 0 && clipStartSlide_ < slide.SlideNumber())
    start -= begin - SlideStartOf(GetHost(), clipStartSlide_);
  timing_.start = start;
  videoTime_ = VideoTime(timing_, begin + slide.SlideTime(), begin);
}

bool TZolVideo::IsChanged() {
  // A new frame of the clip is a change even when nothing else moved.
  const bool newFrame = feed_ && feed_->FrameIndexOf(videoTime_) != committedFrame_;
  return newFrame || TZolObject::IsChanged();
}

void TZolVideo::Commit(bool recurse) {
  // DrawSelf sets drawnFrame_, and Draw runs it before Commit; once that frame is committed,
  // IsChanged reports a change only when the time reaches another frame.
  committedFrame_ = drawnFrame_;
  TZolObject::Commit(recurse);
}

void TZolVideo::DrawSelf(TDeviceDrawer& drawer) {
  const float opacity = GetOpacity();
  if (!feed_ || !(opacity > 0) || info_.width <= 0 || info_.height <= 0) return;
  // The pool of two images is requested once per feed; ReadParams resets the flag when the feed is
  // replaced.
  if (!imagesAdded_) {
    imagesAdded_ = true;
    feed_->AddImages(drawer, 2);
  }
  TVideoTakeRequest request;
  request.videoTime = videoTime_;
  request.displayRate = kDisplayRate;
  request.waitForConvert = waitForConvert_;
  TVideoTake take = feed_->Take(drawer, request);
  if (!take.frame) return;  // nothing decoded yet: nothing this time

  const TSizeF content = ContentSize();
  // Scales framed clip pixels to the object's content size; a zero framed size gives 0 and skips
  // the picture, but the take is still given back.
  const double scaleX = frame_.bordered.width > 0 ? content.width / frame_.bordered.width : 0;
  const double scaleY = frame_.bordered.height > 0 ? content.height / frame_.bordered.height : 0;
  if (scaleX > 0 && scaleY > 0) {
    const TObjectFrame& objectFrame = Frame();
    const TPointF origin = RectOrigin();
    const TPoint3F xAxis = objectFrame.xAxis * float(scaleX), yAxis = objectFrame.yAxis * float(scaleY);
    const bool border = border_.enableBorder && frame_.border > 0;
    // The border is drawn on the object's axes at the content size, with its width scaled into
    // content units on each axis.
    if (border)
      drawer.DrawFrame({objectFrame.origin, objectFrame.xAxis, objectFrame.yAxis}, {-origin.x, -origin.y},
                       antialiasedBorder_, opacity, displayBorderColor_, content,
                       {float(frame_.border * scaleX), float(frame_.border * scaleY)});
    TImageDrawParams params;
    params.featherEdges = antialiasedBorder_;
    params.opacity = opacity;
    params.sourceRect = frame_.rect;
    // The middle of the frame's time range decides which field the current clip time falls in.
    const double middle = (take.rangeStart + take.rangeEnd) / 2;
    params.deinterlace = DeinterlaceField(deinterlace_, info_.interlaced, info_.topFieldFirst, videoTime_, middle);
    if (chromaEnable_) {
      // The key's RGB bytes become U and V in 0..1 through integer formulas; e.g. pure green
      // 0x00FF00 gives U 54/255 and V 34/255, and ChromaDelta 51 gives tolerance 0.2.
      const int r = int((chromaKey_ >> 16) & 0xFF), g = int((chromaKey_ >> 8) & 0xFF), b = int(chromaKey_ & 0xFF);
      params.chromaKey = true;
      params.chromaTolerance = chromaDelta_ / 255.0f;
      params.chromaKeyU = float(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128) / 255.0f;
      params.chromaKeyV = float(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128) / 255.0f;
    }
    grades_.Fill(Node(), nullptr, params);
    // The rect origin is converted back into clip pixels and the border width is added; the
    // negated sum becomes the view offset.
    const double left = origin.x / scaleX, top = origin.y / scaleY;
    const TPointF viewOffset{float(-(left + frame_.border)), float(-(top + frame_.border))};
    drawer.DrawVideo(*take.frame, objectFrame.origin, params, xAxis, yAxis, viewOffset);
  }
  // Recorded even when a zero scale drew nothing; once a frame was taken, it goes back to the pool
  // here.
  drawnFrame_ = take.frameIndex;
  feed_->GiveBack(take);
}

void TZolVideo::Dispose() {
  // Releasing the feed before the base disposal drops this object's hold on the shared clip and
  // its images.
  feed_ = nullptr;
  grades_.Clear();
  TZolObject::Dispose();
}

}  // namespace zol

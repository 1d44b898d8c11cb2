// TZolVideo: a show object that shows a video clip ("Video"): it reads the
// clip's parameters (or those of the "Tracks" clip it names), opens its
// feed through the installed video factory at its first geometry update,
// turns the slide's time into the clip's time, frames the video like a
// picture (border, crop, forced aspect, zoom) and hands the frame of that
// time to the drawer. Without a feed it draws nothing. Loaded on the slide
// loader's thread, then updated and drawn on the engine's.
#pragma once

#include <string>

#include "model/kinds/color_grades.h"
#include "model/kinds/image_frame_rect.h"
#include "model/kinds/video_clip2.h"
#include "model/kinds/zol_video_feed.h"
#include "model/objects/zol_object.h"

namespace zol {

enum class TDeinterlaceType : uint8_t { Auto = 0, Wave = 1, BobEven = 2, BobOdd = 3 };

// What decides the clip time of a video object.
struct TVideoTiming {
  double start = 0;       // s: show time the clip starts playing (ms)
  double multiplier = 1;  // f: "FPSMultiplier"
  double videoStart = 0;  // w: "StartVideoTime" (ms of the clip)
  double duration = 0;    // d: "Duration" (ms of the clip)
};

class TZolVideo : public TZolObject {
 public:
  // Frames per second the look-ahead assumes the show is drawn at.
  static constexpr double kDisplayRate = 60;

  using TZolObject::TZolObject;

  // The clip time at show time X on a slide starting at SLIDEBEGIN: the
  // first clip time until the clip starts, then F times as fast for D ms
  // of clip, then its last moment.
  static double VideoTime(const TVideoTiming& timing, double x, double slideBegin);
  // The field to show (0 whole frame, 1 first, 2 second) at clip time T of
  // a frame whose time range is centred on MIDDLE.
  static int DeinterlaceField(TDeinterlaceType type, bool interlaced, bool topFieldFirst, double t,
                              double middle);

  void ReadParams(TZolObjectProps& node) override;
  bool UpdateGeometry(bool recurse) override;
  void DrawSelf(TDeviceDrawer& drawer) override;
  TSizeF GetNaturalSize() override;
  bool IsChanged() override;
  void Commit(bool recurse) override;

  // Parameters and state (tests).
  const TVideoTiming& Timing() const { return timing_; }
  const std::string& FileName() const { return fileName_; }
  bool LoadFromDisk() const { return loadFromDisk_; }
  bool Mute() const { return mute_; }
  const std::string& ClipGuid() const { return clipGuid_; }
  TDeinterlaceType Deinterlace() const { return deinterlace_; }
  const TBorderParams& Border() const { return border_; }
  TVideoFeed* Feed() const { return feed_.get(); }
  // The clip time at the last update, and the frame last drawn.
  double CurrentVideoTime() const { return videoTime_; }
  int32_t DrawnFrame() const { return drawnFrame_; }

 protected:
  void Dispose() override;
  void UpdateKindGeometry() override;
  TRectF DrawRect() override { return frame_.rect; }

 private:
  void OpenFeed();
  TSizeF KindContentSize();
  // The width a frame pixel is shown at (anamorphic clips are widened).
  double PixelStretch() const;

  // Parameters.
  std::string clipGuid_;
  std::string fileName_;
  bool loadFromDisk_ = false;
  bool mute_ = false;
  TVideoTiming timing_;
  double startZolTime_ = 0;
  bool antialiasedBorder_ = true;
  TBorderParams border_;
  TDeinterlaceType deinterlace_ = TDeinterlaceType::Auto;
  bool waitForConvert_ = false;
  bool chromaEnable_ = false;
  uint32_t chromaKey_ = 0;
  float chromaDelta_ = 0;
  int32_t imageIndex_ = -2147483647;
  int clipStartSlide_ = 0;

  // State.
  bool needsFeed_ = true;
  TRef<TVideoFeed> feed_;
  TVideoFeedInfo info_;
  bool imagesAdded_ = false;
  TImageFrame frame_;
  double videoTime_ = 0;
  int32_t drawnFrame_ = -2;
  int32_t committedFrame_ = -2;
  uint32_t displayBorderColor_ = 0xFFFFFFFF;
  TColorGrades grades_;
};

}  // namespace zol

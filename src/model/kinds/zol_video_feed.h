// TVideoFeed: what a video object shows frames from: the frame source and
// extractor of one clip, shared by the objects of one slide that show the
// same file. The video module makes feeds and installs the factory at
// start-up (the model sits below it and never sees its classes); objects
// open a feed on the loader's thread and take frames on the drawing thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/ref.h"

namespace zol {

class TDeviceDrawer;
class TFileAccessor;
class T3DYUV;

struct TVideoFeedInfo {
  int width = 0, height = 0;
  double fps = 25;
  int32_t frameCount = 0;
  double totalLength = 0;  // ms
  bool interlaced = false;
  bool topFieldFirst = false;
  bool rgba = false;   // frames arrive as RGBA
  uint8_t aspect = 0;  // 0 none, 1 4:3, 2 16:9
};

// The frame a draw shows.
struct TVideoTake {
  TRef<T3DYUV> frame;  // none: nothing to show yet
  int32_t frameIndex = -2;
  int32_t wanted = -2;    // the frame the image was meant to be
  bool exact = false;     // it holds the frame of the time asked for
  double rangeStart = 0;  // the frame's time range, ms of video time
  double rangeEnd = 0;
};

struct TVideoTakeRequest {
  double videoTime = 0;    // ms
  double displayRate = 60; // frames per second the show is drawn at (look-ahead)
  bool waitForConvert = false;
};

class TVideoFeed : public TRefObject {
 public:
  virtual TVideoFeedInfo Info() = 0;
  // Asks DRAWER for COUNT video images of the clip's size for the pool
  // (the first time an object draws); false when the drawer makes none.
  virtual bool AddImages(TDeviceDrawer& drawer, int count) = 0;
  // The image of the frame for the request's video time (the frame index
  // formula), asking for the next one ahead.
  virtual TVideoTake Take(TDeviceDrawer& drawer, const TVideoTakeRequest& request) = 0;
  // After drawing: the image back into the pool.
  virtual void GiveBack(TVideoTake& take) = 0;
  // The frame index of a video time.
  virtual int32_t FrameIndexOf(double videoTime) = 0;
};

struct TVideoFeedRequest {
  TFileAccessor* accessor = nullptr;
  std::string fileName;
  bool loadFromDisk = false;
  const void* slide = nullptr;  // feeds are shared per file and slide
  bool loop = false;
};

using TVideoFeedFactory = std::function<TRef<TVideoFeed>(const TVideoFeedRequest& request)>;

// Installs FACTORY (process-wide) and returns the one it replaces.
TVideoFeedFactory SetVideoFeedFactory(TVideoFeedFactory factory);
// A feed for REQUEST; none without a factory or when the clip cannot be opened.
TRef<TVideoFeed> OpenVideoFeed(const TVideoFeedRequest& request);

}  // namespace zol

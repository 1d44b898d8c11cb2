#include "video/win_video_source.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/log.h"
#include "video/grey_table.h"

namespace zol {
namespace {

// Frame counts beyond this are no clip (a day at 120 frames per second).
constexpr int64_t kMaxFrameCount = int64_t(120) * 60 * 60 * 24;

bool Near(double a, double b) {
  return std::fabs(a - b) < 0.01;
}

std::string CodecNameOf(TVideoCodec codec) {
  switch (codec) {
    case TVideoCodec::Mpeg2:
      return "MPEG2";
    case TVideoCodec::Mpeg4:
      return "MPEG4";
    case TVideoCodec::H264:
      return "H264";
    case TVideoCodec::Xvid:
      return "XVID";
    default:
      return "OTHER";
  }
}

bool Contains(const std::string& list, const char* name) {
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = std::min(list.find(',', start), list.size());
    if (list.compare(start, end - start, name) == 0) return true;
    start = end + 1;
  }
  return false;
}

void CopyRows(const uint8_t* from, int fromStride, TPixelImage& to, int width, int height) {
  width = std::min(width, to.Width());
  height = std::min(height, to.Height());
  for (int y = 0; y < height; ++y) std::memcpy(to.ScanLine(y), from + ptrdiff_t(y) * fromStride, size_t(width));
}

}  // namespace

TWinVideoSource::TWinVideoSource(TRef<TMediaVideoFile> file, std::string name)
    : file_(std::move(file)), name_(std::move(name)) {}

void TWinVideoSource::Dispose() {
  file_ = nullptr;
  TFrameSource::Dispose();
}

TRef<TWinVideoSource> TWinVideoSource::Open(TRef<TStream> stream, const std::string& name, int decodeThreads) {
  std::string why;
  TRef<TMediaVideoFile> file = TMediaVideoFile::Open(std::move(stream), decodeThreads, &why);
  if (!file) {
    LogText("Video " + name + " not opened: " + why);
    return nullptr;
  }
  TRef<TWinVideoSource> source = MakeRef<TWinVideoSource>(std::move(file), name);
  if (!source->Setup()) return nullptr;
  return source;
}

bool TWinVideoSource::Setup() {
  const TMediaVideoInfo& info = file_->Info();
  width_ = info.width;
  height_ = info.height == 1088 ? 1080 : info.height;
  const std::string& format = info.formatName;
  const bool mpeg = Contains(format, "mpeg") || Contains(format, "mpegts") || Contains(format, "mpegvideo");
  // The time stamps an MPEG program stream shows after a seek lie up to two
  // frames away from those its frames have when it is read from the start,
  // so frames there are counted from the start instead.
  counted_ = Contains(format, "mpeg");
  int num = info.rateNum, den = info.rateDen;
  // MPEG containers state their field rate; the average is the frame rate.
  if (mpeg && info.avgRateNum > 0 && info.avgRateDen > 0 && double(info.avgRateNum) / info.avgRateDen <= 130) {
    num = info.avgRateNum;
    den = info.avgRateDen;
  }
  if (num <= 0 || den <= 0) {
    LogText("Video " + name_ + ": no frame rate");
    return false;
  }
  double rate = double(num) / den;
  if (Near(rate, 23.976)) num = 24000, den = 1001;
  else if (Near(rate, 29.97)) num = 30000, den = 1001;
  rate = double(num) / den;
  if (!(rate > 0.1) || rate > 1000) {
    LogText("Video " + name_ + ": frame rate " + std::to_string(rate) + " refused");
    return false;
  }
  file_->SetFrameRate(num, den);
  fps_ = rate;
  const int64_t count = int64_t(std::llround(double(info.duration) * rate / 1000000.0));
  if (count > kMaxFrameCount) {
    LogText("Video " + name_ + ": " + std::to_string(count) + " frames refused");
    return false;
  }
  frameCount_ = int32_t(std::max<int64_t>(count, 1));
  totalLength_ = double(info.duration) / 1000.0;
  interlaced_ = info.interlaced;
  topFieldFirst_ = info.topFieldFirst;
  codecName_ = CodecNameOf(info.codec);
  const double aspect = info.displayAspect;
  aspect_ = std::fabs(aspect - 4.0 / 3) < 0.02    ? TVideoAspect::Ratio4x3
            : std::fabs(aspect - 16.0 / 9) < 0.02 ? TVideoAspect::Ratio16x9
                                                  : TVideoAspect::None;
  // Streams whose time stamps say little about where a frame lies in the
  // file are always positioned by time.
  const bool avi = Contains(format, "avi");
  timeSeekOnly_ = double(info.rateNum) / std::max(info.rateDen, 1) > 100 ||
                  (avi && interlaced_ && info.codec == TVideoCodec::Mpeg4) ||
                  (Contains(format, "mpegts") && info.codec == TVideoCodec::H264 &&
                   double(info.avgRateNum) / std::max(info.avgRateDen, 1) >= 50);
  // The first frame tells where frame numbers start.
  if (!DecodeOne()) {
    LogText("Video " + name_ + ": no frame decodes");
    return false;
  }
  if (picture_.interlaced && !interlaced_) {
    interlaced_ = true;
    topFieldFirst_ = picture_.topFieldFirst;
  }
  return true;
}

bool TWinVideoSource::DecodeOne() {
  havePicture_ = file_->NextFrame(picture_);
  if (!havePicture_) return false;
  ++decoded_;
  // Frames without a time stamp (and every frame of a counted stream)
  // follow the one before.
  last_ = picture_.frameNumber >= 0 && !counted_ ? int32_t(std::min<int64_t>(picture_.frameNumber, INT32_MAX))
                                                 : last_ + 1;
  return true;
}

bool TWinVideoSource::DecodeForwardTo(int32_t index, int limit) {
  for (int i = 0; i < limit && (!havePicture_ || last_ < index); ++i)
    if (!DecodeOne()) return false;
  return havePicture_;
}

bool TWinVideoSource::Restart() {
  lastMove_ = TMove::Restart;
  file_->Flush();
  if (!file_->SeekFrame(0)) return false;
  last_ = -1;
  return DecodeOne();
}

bool TWinVideoSource::Position(int32_t index) {
  if (havePicture_ && index == last_) {
    lastMove_ = TMove::None;
    return true;
  }
  if (index == 0) return Restart() && DecodeForwardTo(0, kForwardReach + 1);
  if (havePicture_ && index > last_ && index < last_ + kShortJump) {
    lastMove_ = TMove::Forward;
    return DecodeForwardTo(index, index - last_ + kShortJump);
  }
  // Program streams are counted from the start: backward means from the
  // start again, forward means decoding on.
  if (counted_) {
    if (havePicture_ && index > last_) {
      lastMove_ = TMove::Forward;
      return DecodeForwardTo(index, index - last_);
    }
    return Restart() && DecodeForwardTo(index, index);
  }
  if (!timeSeekOnly_) {
    lastMove_ = TMove::Ladder;
    for (int attempt = 0; attempt < kLadderAttempts; ++attempt) {
      const int32_t target = index - attempt * kLadderStep;
      if (target < 0) return Restart() && DecodeForwardTo(index, kForwardReach + 1);
      file_->Flush();
      if (!file_->SeekFrame(target) || !DecodeOne()) continue;
      if (last_ > index) continue;  // landed after the frame: further back
      if (index - last_ <= kForwardReach) return DecodeForwardTo(index, kForwardReach + 1);
      break;
    }
  }
  // By time: the key frame before the frame, then forward to it (as far as
  // the key frames lie apart, within the clip).
  lastMove_ = TMove::TimeSeek;
  file_->Flush();
  if (!file_->SeekFrame(index) || !DecodeOne()) return false;
  return DecodeForwardTo(index, std::max(frameCount_, kForwardReach + 1));
}

bool TWinVideoSource::CopyInto(TVideoImage& image) {
  const TVideoPicture& p = picture_;
  switch (image.Path()) {
    case TVideoPath::Planes: {
      for (int plane = 0; plane < 3; ++plane) {
        TPixelImage* target = image.LockPlane(plane);
        if (!target) return false;
        const TSize size = image.PlaneSize(plane);
        const int w = plane == 0 ? p.width : (p.width + 1) / 2, h = plane == 0 ? p.height : (p.height + 1) / 2;
        CopyRows(p.planes[plane], p.strides[plane], *target, std::min(w, size.width), std::min(h, size.height));
        image.UnlockPlane(plane);
      }
      return true;
    }
    case TVideoPath::RGBA: {
      TPixelImage* target = image.LockPlane(0);
      if (!target) return false;
      bool done = false;
      if (target->Width() >= p.width && target->Height() >= p.height)
        done = file_->ConvertToBgra(p, target->ScanLine(0), target->Pitch());
      image.UnlockPlane(0);
      return done;
    }
    case TVideoPath::Greyscale: {
      TPixelImage* target = image.LockPlane(0);
      if (!target) return false;
      const std::array<uint16_t, 256>& grey = GreyTable();
      const int w = std::min(p.width, target->Width()), h = std::min(p.height, target->Height());
      for (int y = 0; y < h; ++y) {
        const uint8_t* from = p.planes[0] + ptrdiff_t(y) * p.strides[0];
        auto* to = reinterpret_cast<uint16_t*>(target->ScanLine(y));
        for (int x = 0; x < w; ++x) to[x] = grey[from[x]];
      }
      image.UnlockPlane(0);
      return true;
    }
  }
  return false;
}

void TWinVideoSource::LogFailure(int32_t index, const std::string& what) {
  // Once per clip: a damaged clip would otherwise log at every frame.
  if (failureLogged_) return;
  failureLogged_ = true;
  LogText(what.empty() ? "GetFrame " + std::to_string(index) + " of file " + name_ +
                             " Error= " + std::to_string(file_->DecodeErrors())
                       : what);
}

bool TWinVideoSource::GetFrame(int32_t index, TVideoImage& image) {
  index = std::clamp(index, 0, std::max(frameCount_ - 1, 0));
  if (!Position(index) || !havePicture_) {
    LogFailure(index, "");
    // Positioning ran past the end: the next call starts afresh.
    havePicture_ = false;
    return false;
  }
  if (!CopyInto(image)) {
    LogFailure(index, image.Path() == TVideoPath::RGBA ? "RGBA data not found" : "YUV data not found");
    return false;
  }
  return true;
}

bool TWinVideoSource::GetFrame24(int32_t index, TPixelImage& bitmap) {
  index = std::clamp(index, 0, std::max(frameCount_ - 1, 0));
  if (!Position(index) || !havePicture_ || BytesPerPixel(bitmap.Format()) != 4 ||
      bitmap.Width() < picture_.width || bitmap.Height() < picture_.height ||
      !file_->ConvertToBgra(picture_, bitmap.ScanLine(0), bitmap.Pitch())) {
    LogFailure(index, "GetFrame24 Error");
    havePicture_ = havePicture_ && last_ == index;
    return false;
  }
  return true;
}

}  // namespace zol

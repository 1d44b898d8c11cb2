/*
 * Decodes the best video stream of a TMediaInput into 4:2:0 planes with frame numbers. Open builds
 * the input, then OpenVideo checks the declared size, opens a decoder and fills TMediaVideoInfo.
 * NextFrame pulls one frame through Receive, which feeds video packets until the decoder yields
 * one; Fill then exposes its planes, converting other layouts into an owned buffer. Frame numbers
 * count from startPts at the given rate, which SetFrameRate may replace. SeekFrame turns a number
 * back into a time stamp and flushes.
 */
#include "media/media_video_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "foundation/log.h"
#include "media/media_input.h"

namespace zol {
namespace {

// Maps FFmpeg's codec id to the frame sources' numbering. MPEG-4 Part 2 is split by its fourcc
// tag, and every codec not listed becomes Other.
TVideoCodec CodecOf(const AVCodecParameters& p) {
  switch (p.codec_id) {
    case AV_CODEC_ID_MPEG2VIDEO:
      return TVideoCodec::Mpeg2;
    case AV_CODEC_ID_H264:
      return TVideoCodec::H264;
    case AV_CODEC_ID_MPEG4:
      // Xvid files carry their own tag; FFmpeg decodes them as MPEG-4.
      return p.codec_tag == MKTAG('X', 'V', 'I', 'D') || p.codec_tag == MKTAG('x', 'v', 'i', 'd')
                 ? TVideoCodec::Xvid
                 : TVideoCodec::Mpeg4;
    default:
      return TVideoCodec::Other;
  }
}

// The JPEG-range variant has the same plane layout, so both pass through without conversion.
bool Is420(int format) {
  return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P;
}

}  // namespace

struct TMediaVideoFile::TImpl {
  media::TMediaInput input;
  AVFormatContext* format = nullptr;  // the input's
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  SwsContext* toPlanes = nullptr;
  SwsContext* toBgra = nullptr;
  std::vector<uint8_t> converted;  // a frame not in 4:2:0 planes, converted
  TMediaVideoInfo info;
  AVRational rate{0, 1};     // frames per second frame numbers are counted in
  // The time stamp of frame 0: the first frame decoded from the start of
  // the file (containers disagree on whether the stream's start time is
  // that of the first frame shown or of the first packet stored).
  int64_t startPts = 0;
  // Set by the first decoded frame that has a time stamp. Flush and SeekFrame leave it set.
  bool originKnown = false;
  bool draining = false;     // the demuxer ended; the decoder gives its last frames
  bool ended = false;
  // Damaged frames plus failed packet sends. Once it passes 1000, Receive stops producing frames.
  int errors = 0;

  // input is declared first, so it is destroyed after this body runs: the decoder and scalers are
  // freed before the demuxer closes.
  ~TImpl() {
    if (toPlanes) sws_freeContext(toPlanes);
    if (toBgra) sws_freeContext(toBgra);
    if (codec) avcodec_free_context(&codec);
    if (packet) av_packet_free(&packet);
    if (frame) av_frame_free(&frame);
  }

  bool OpenVideo(int decodeThreads, std::string& why);
  bool Receive();
  bool Fill(TVideoPicture& picture);
};

TMediaVideoFile::TMediaVideoFile() : impl_(std::make_unique<TImpl>()) {}

void TMediaVideoFile::Dispose() {
  impl_.reset();
  TRefObject::Dispose();
}

bool TMediaVideoFile::TImpl::OpenVideo(int decodeThreads, std::string& why) {
  const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) {
    why = "no video stream";
    return false;
  }
  AVStream* stream = format->streams[index];
  const AVCodecParameters& p = *stream->codecpar;
  // The file's word on its size is checked before anything is made for it.
  if (p.width <= 0 || p.height <= 0 || p.width > kMaxSide || p.height > kMaxSide ||
      int64_t(p.width) * p.height > kMaxPixels) {
    why = "frame size " + std::to_string(p.width) + " x " + std::to_string(p.height) + " refused";
    return false;
  }
  const AVCodec* decoder = avcodec_find_decoder(p.codec_id);
  if (!decoder) {
    why = "no decoder for the video codec";
    return false;
  }
  codec = avcodec_alloc_context3(decoder);
  // Failures that do not set WHY leave Open's default reason in place.
  if (!codec || avcodec_parameters_to_context(codec, &p) < 0) return false;
  codec->pkt_timebase = stream->time_base;
  // Bounds what the decoder itself will allocate, even if the stream later signals a larger size.
  codec->max_pixels = kMaxPixels;
  // One clip may use every core; FFmpeg's frame threads need no more.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  // Example: decodeThreads 0 on a 24-core machine gives 16 threads; on 4 cores it gives 4.
  codec->thread_count = decodeThreads > 0 ? decodeThreads : int(std::min(cores, 16u));
  codec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
  if (avcodec_open2(codec, decoder, nullptr) < 0) {
    why = "the video decoder does not open";
    return false;
  }
  packet = av_packet_alloc();
  frame = av_frame_alloc();
  if (!packet || !frame) return false;

  info.videoStream = index;
  info.formatName = format->iformat && format->iformat->name ? format->iformat->name : "";
  info.rateNum = stream->r_frame_rate.num;
  // A denominator of zero or less becomes 1, so the stored ratio never divides by zero.
  info.rateDen = stream->r_frame_rate.den > 0 ? stream->r_frame_rate.den : 1;
  info.avgRateNum = stream->avg_frame_rate.num;
  info.avgRateDen = stream->avg_frame_rate.den > 0 ? stream->avg_frame_rate.den : 1;
  int64_t duration = format->duration;
  // The container's duration is preferred. Without one, the stream's duration is rescaled from its
  // time base to AV_TIME_BASE microseconds.
  if ((duration == AV_NOPTS_VALUE || duration <= 0) && stream->duration != AV_NOPTS_VALUE)
    duration = av_rescale_q(stream->duration, stream->time_base, AVRational{1, AV_TIME_BASE});
  info.duration = duration == AV_NOPTS_VALUE || duration < 0 ? 0 : duration;
  const int64_t start = format->start_time;
  info.startTime = start == AV_NOPTS_VALUE || start < 0 ? 0 : start;
  info.codec = CodecOf(p);
  info.width = p.width;
  info.height = p.height;
  for (unsigned i = 0; i < format->nb_streams; ++i)
    if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) ++info.audioStreams;
  AVRational sar = av_guess_sample_aspect_ratio(format, stream, nullptr);
  if (sar.num <= 0 || sar.den <= 0) sar = AVRational{1, 1};
  // Example: 720 x 576 with sample aspect 16:15 gives 720·16 / (576·15) = 1.333.
  info.displayAspect = double(p.width) * sar.num / (double(p.height) * sar.den);
  info.interlaced = p.field_order != AV_FIELD_PROGRESSIVE && p.field_order != AV_FIELD_UNKNOWN;
  info.topFieldFirst = p.field_order == AV_FIELD_TT || p.field_order == AV_FIELD_TB;
  // Without a stream frame rate, frames are counted at 25 per second.
  rate = info.rateNum > 0 ? AVRational{info.rateNum, info.rateDen} : AVRational{25, 1};
  // Only provisional: NextFrame replaces it with the first decoded frame's time stamp.
  startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
  return true;
}

TRef<TMediaVideoFile> TMediaVideoFile::Open(TRef<TStream> stream, int decodeThreads, std::string* why) {
  // Reported when the stream is null or the input does not open. OpenVideo overwrites it for its
  // own refusals.
  std::string reason = "not a media file we read";
  TRef<TMediaVideoFile> file;
  if (stream) {
    file = MakeRef<TMediaVideoFile>();
    TImpl& impl = *file->impl_;
    if (impl.input.Open(std::move(stream))) {
      impl.format = impl.input.Format();
      if (impl.OpenVideo(decodeThreads, reason)) return file;
    }
  }
  if (why) *why = reason;
  return nullptr;
}

const TMediaVideoInfo& TMediaVideoFile::Info() const {
  return impl_->info;
}

double TMediaVideoFile::FrameRate() const {
  return av_q2d(impl_->rate);
}

void TMediaVideoFile::SetFrameRate(int num, int den) {
  if (num > 0 && den > 0) impl_->rate = AVRational{num, den};
}

int TMediaVideoFile::DecodeErrors() const {
  return impl_->errors;
}

int64_t TMediaVideoFile::FrameNumberOf(int64_t pts) const {
  const TImpl& impl = *impl_;
  // -1 for a frame without a time stamp or when no video stream is open.
  if (pts == AV_NOPTS_VALUE || impl.info.videoStream < 0) return -1;
  const AVRational base = impl.format->streams[impl.info.videoStream]->time_base;
  // Time stamp to seconds to frames, to the nearest frame.
  const AVRational perFrame = av_mul_q(base, impl.rate);
  return av_rescale_rnd(pts - impl.startPts, perFrame.num, perFrame.den, AV_ROUND_NEAR_INF);
}

bool TMediaVideoFile::TImpl::Receive() {
  for (;;) {
    // Frames the decoder already holds are taken before any new packet is read.
    const int received = avcodec_receive_frame(codec, frame);
    if (received == 0) return true;
    if (received == AVERROR_EOF) {
      ended = true;
      return false;
    }
    if (received != AVERROR(EAGAIN)) {
      // A damaged frame: counted, and the decoder goes on.
      ++errors;
      if (errors > 1000) return false;
      continue;
    }
    // EAGAIN after the null packet means the decoder has nothing left.
    if (draining) return false;
    int read = 0;
    // Packets of other streams are released unread until a video packet or the end arrives.
    while ((read = av_read_frame(format, packet)) >= 0 && packet->stream_index != info.videoStream)
      av_packet_unref(packet);
    // At end of input or on a read error, a null packet puts the decoder into draining, so it
    // hands out its buffered frames.
    if (read < 0) {
      draining = true;
      avcodec_send_packet(codec, nullptr);
      continue;
    }
    const int sent = avcodec_send_packet(codec, packet);
    av_packet_unref(packet);
    if (sent < 0 && sent != AVERROR(EAGAIN)) {
      ++errors;
      if (errors > 1000) return false;
    }
  }
}

bool TMediaVideoFile::TImpl::Fill(TVideoPicture& picture) {
  const int w = frame->width, h = frame->height;
  // The frame size is checked again because a decoded frame's size can differ from the one checked
  // at open.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
  picture.width = w;
  picture.height = h;
  picture.frameNumber = -1;
  picture.interlaced = frame->interlaced_frame != 0;
  picture.topFieldFirst = frame->top_field_first != 0;
  // 4:2:0 frames are passed without copying. The planes point into the decoder's frame, which
  // NextFrame unrefs on its next call.
  if (Is420(frame->format)) {
    for (int i = 0; i < 3; ++i) {
      picture.planes[i] = frame->data[i];
      picture.strides[i] = frame->linesize[i];
    }
    return true;
  }
  // Other layouts (4:2:2, 4:4:4, RGB, 10-bit ...) become 8-bit 4:2:0.
  toPlanes = sws_getCachedContext(toPlanes, w, h, AVPixelFormat(frame->format), w, h, AV_PIX_FMT_YUV420P,
                                  SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!toPlanes) return false;
  // Chroma sizes round up. Example: a 1921 x 1081 frame gets 961 x 541 chroma planes.
  const int cw = (w + 1) / 2, ch = (h + 1) / 2;
  // resize never shrinks capacity, so same-sized frames reuse one allocation.
  converted.resize(size_t(w) * h + 2 * size_t(cw) * ch);
  uint8_t* planes[4] = {converted.data(), converted.data() + size_t(w) * h,
                        converted.data() + size_t(w) * h + size_t(cw) * ch, nullptr};
  int strides[4] = {w, cw, cw, 0};
  if (sws_scale(toPlanes, frame->data, frame->linesize, 0, h, planes, strides) <= 0) return false;
  for (int i = 0; i < 3; ++i) {
    picture.planes[i] = planes[i];
    picture.strides[i] = strides[i];
  }
  return true;
}

bool TMediaVideoFile::NextFrame(TVideoPicture& picture) {
  TImpl& impl = *impl_;
  if (!impl.codec) return false;
  // Releases the previous frame's buffers first, which invalidates earlier pictures.
  av_frame_unref(impl.frame);
  if (impl.ended || !impl.Receive()) return false;
  if (!impl.Fill(picture)) return false;
  const int64_t pts = impl.frame->best_effort_timestamp;
  // From here on, the first decoded frame's time stamp counts as frame 0 for the rest of the
  // object's life.
  if (!impl.originKnown && pts != AV_NOPTS_VALUE) {
    impl.startPts = pts;
    impl.originKnown = true;
  }
  picture.frameNumber = FrameNumberOf(pts);
  return true;
}

bool TMediaVideoFile::SeekFrame(int64_t number) {
  TImpl& impl = *impl_;
  if (!impl.codec) return false;
  // Negative frame numbers seek to frame 0.
  number = std::max<int64_t>(number, 0);
  const AVRational base = impl.format->streams[impl.info.videoStream]->time_base;
  const AVRational perFrame = av_mul_q(base, impl.rate);
  // Frame number to time stamp: number / rate / base.
  const int64_t target = impl.startPts + av_rescale_rnd(number, perFrame.den, perFrame.num, AV_ROUND_DOWN);
  // A backward seek looks for a key frame at or before target. The fallback accepts any time stamp
  // up to target.
  int sought = av_seek_frame(impl.format, impl.info.videoStream, target, AVSEEK_FLAG_BACKWARD);
  if (sought < 0)
    sought = avformat_seek_file(impl.format, impl.info.videoStream, INT64_MIN, target, target, 0);
  // The decoder is flushed even when both seeks fail.
  Flush();
  return sought >= 0;
}

void TMediaVideoFile::Flush() {
  TImpl& impl = *impl_;
  if (!impl.codec) return;
  avcodec_flush_buffers(impl.codec);
  av_frame_unref(impl.frame);
  // Clearing both flags lets decoding resume after the end was reached.
  impl.draining = false;
  impl.ended = false;
}

bool TMediaVideoFile::ConvertToBgra(const TVideoPicture& picture, uint8_t* out, ptrdiff_t pitch) {
  TImpl& impl = *impl_;
  // Each row needs width·4 bytes; e.g. 1920 pixels wide needs a pitch of at least 7680.
  if (!out || picture.width <= 0 || picture.height <= 0 || pitch < ptrdiff_t(picture.width) * 4) return false;
  impl.toBgra = sws_getCachedContext(impl.toBgra, picture.width, picture.height, AV_PIX_FMT_YUV420P,
                                     picture.width, picture.height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr,
                                     nullptr, nullptr);
  if (!impl.toBgra) return false;
  uint8_t* planes[4] = {out, nullptr, nullptr, nullptr};
  int strides[4] = {int(pitch), 0, 0, 0};
  // BGRA is one packed plane, so only the first destination plane and stride are set.
  return sws_scale(impl.toBgra, picture.planes, picture.strides, 0, picture.height, planes, strides) > 0;
}

}  // namespace zol

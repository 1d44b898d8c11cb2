#include "media/media_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "foundation/log.h"
#include "media/media_input.h"

namespace zol {
namespace {

constexpr int64_t kSeekPreRollMs = 200;

}  // namespace

struct TMediaFile::TImpl {
  media::TMediaInput input;
  AVFormatContext* format = nullptr;  // the input's
  AVCodecContext* codec = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int audioIndex = -1;
  int outChannels = 0;
  int rate = 0;
  bool ended = false;
  int64_t skipUntilSample = -1;  // after a seek: samples before this one are dropped
  // The time stamp of the first decoded frame: where sample 0 of what we
  // deliver lies on the stream's clock (ASF, for one, starts after 0).
  int64_t firstPts = AV_NOPTS_VALUE;
  int64_t nextSample = -1;       // where the next frame starts, in samples
  std::vector<uint8_t> pending;  // decoded PCM not handed out yet
  size_t pendingOffset = 0;

  ~TImpl() { CloseAudio(); }

  void CloseAudio() {
    if (codec) avcodec_free_context(&codec);
    if (resampler) swr_free(&resampler);
    if (packet) av_packet_free(&packet);
    if (frame) av_frame_free(&frame);
    audioIndex = -1;
    pending.clear();
    pendingOffset = 0;
  }

  // Decodes until some PCM is pending; false at the end.
  bool DecodeMore();
  bool ConvertFrame();
};

TMediaFile::TMediaFile() : impl_(std::make_unique<TImpl>()) {}

void TMediaFile::Dispose() {
  impl_.reset();
  TRefObject::Dispose();
}

TRef<TMediaFile> TMediaFile::Open(TRef<TStream> stream) {
  if (!stream) return nullptr;
  TRef<TMediaFile> file = MakeRef<TMediaFile>();
  if (!file->impl_->input.Open(std::move(stream))) return nullptr;
  file->impl_->format = file->impl_->input.Format();
  return file;
}

std::string TMediaFile::FormatName() const {
  return impl_->format && impl_->format->iformat ? impl_->format->iformat->name : "";
}

int64_t TMediaFile::Duration() const {
  const int64_t d = impl_->format ? impl_->format->duration : 0;
  return d == AV_NOPTS_VALUE || d < 0 ? 0 : d;
}

int64_t TMediaFile::StartTime() const {
  const int64_t s = impl_->format ? impl_->format->start_time : 0;
  return s == AV_NOPTS_VALUE || s < 0 ? 0 : s;
}

int TMediaFile::AudioStreamCount() const {
  int count = 0;
  for (unsigned i = 0; impl_->format && i < impl_->format->nb_streams; ++i)
    if (impl_->format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) ++count;
  return count;
}

bool TMediaFile::OpenAudioStream(int number) {
  TImpl& impl = *impl_;
  impl.CloseAudio();
  if (!impl.format) return false;
  int index = -1;
  for (unsigned i = 0, seen = 0; i < impl.format->nb_streams; ++i)
    if (impl.format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && int(seen++) == number) {
      index = int(i);
      break;
    }
  if (index < 0) return false;
  const AVCodecParameters* parameters = impl.format->streams[index]->codecpar;
  const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
  if (!decoder || parameters->sample_rate <= 0 || parameters->ch_layout.nb_channels <= 0) return false;
  impl.codec = avcodec_alloc_context3(decoder);
  if (!impl.codec || avcodec_parameters_to_context(impl.codec, parameters) < 0) return false;
  impl.codec->thread_count = 1;
  impl.codec->pkt_timebase = impl.format->streams[index]->time_base;
  if (avcodec_open2(impl.codec, decoder, nullptr) < 0) {
    impl.CloseAudio();
    return false;
  }
  const int channels = impl.codec->ch_layout.nb_channels;
  impl.outChannels = channels == 1 || channels == 2 || channels == 6 ? channels : 2;
  impl.rate = impl.codec->sample_rate;
  impl.packet = av_packet_alloc();
  impl.frame = av_frame_alloc();
  if (!impl.packet || !impl.frame) {
    impl.CloseAudio();
    return false;
  }
  impl.audioIndex = index;
  impl.ended = false;
  impl.firstPts = AV_NOPTS_VALUE;
  // Decoding the first frame now tells where the stream's audio starts.
  impl.DecodeMore();
  return true;
}

std::optional<TMediaAudioInfo> TMediaFile::GetAudioInfo() const {
  if (impl_->audioIndex < 0) return std::nullopt;
  return TMediaAudioInfo{impl_->rate, int16_t(impl_->outChannels), 16};
}

bool TMediaFile::TImpl::ConvertFrame() {
  if (!resampler || frame->sample_rate != rate) {
    if (resampler) swr_free(&resampler);
    AVChannelLayout out{};
    av_channel_layout_default(&out, outChannels);
    AVChannelLayout in{};
    if (av_channel_layout_copy(&in, &frame->ch_layout) < 0 || in.nb_channels <= 0) return false;
    const int made = swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_S16, rate, &in,
                                         AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    if (made < 0 || swr_init(resampler) < 0) return false;
  }
  const int capacity = swr_get_out_samples(resampler, frame->nb_samples);
  if (capacity <= 0) return true;
  const size_t frameBytes = size_t(outChannels) * 2;
  std::vector<uint8_t> out(size_t(capacity) * frameBytes);
  uint8_t* outPlanes[1] = {out.data()};
  const int made = swr_convert(resampler, outPlanes, capacity,
                               const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
  if (made < 0) return false;
  if (firstPts == AV_NOPTS_VALUE && frame->pts != AV_NOPTS_VALUE) firstPts = frame->pts;
  // Frames a packet splits into may carry no time stamp: they follow on.
  int64_t first = nextSample;
  if (frame->pts != AV_NOPTS_VALUE)
    first = av_rescale_q(frame->pts, format->streams[audioIndex]->time_base, AVRational{1, rate});
  nextSample = first >= 0 ? first + made : -1;
  size_t skip = 0;
  if (skipUntilSample >= 0 && first >= 0) {
    // A frame wholly before the target is dropped and the target kept.
    if (first + made <= skipUntilSample) return true;
    if (first < skipUntilSample) skip = size_t(skipUntilSample - first);
  }
  skipUntilSample = -1;
  pending.insert(pending.end(), out.begin() + ptrdiff_t(skip * frameBytes),
                 out.begin() + ptrdiff_t(size_t(made) * frameBytes));
  return true;
}

bool TMediaFile::TImpl::DecodeMore() {
  while (pendingOffset >= pending.size()) {
    pending.clear();
    pendingOffset = 0;
    const int received = avcodec_receive_frame(codec, frame);
    if (received == 0) {
      const bool converted = ConvertFrame();
      av_frame_unref(frame);
      if (!converted) return false;
      continue;
    }
    if (received != AVERROR(EAGAIN) || ended) return false;
    // Feed the next packet of our stream; at the end drain the decoder.
    int read = 0;
    while ((read = av_read_frame(format, packet)) >= 0 && packet->stream_index != audioIndex)
      av_packet_unref(packet);
    if (read < 0) {
      ended = true;
      avcodec_send_packet(codec, nullptr);
      continue;
    }
    const int sent = avcodec_send_packet(codec, packet);
    av_packet_unref(packet);
    // A damaged packet is skipped; the decoder goes on with the next one.
    if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) return false;
  }
  return true;
}

size_t TMediaFile::GetNextAudioFrame(uint8_t* buffer, size_t capacity) {
  TImpl& impl = *impl_;
  if (impl.audioIndex < 0 || !buffer) return 0;
  if (!impl.DecodeMore()) return 0;
  const size_t frameBytes = size_t(impl.outChannels) * 2;
  size_t n = std::min(impl.pending.size() - impl.pendingOffset, std::min(capacity, kAudioBufferSize));
  n -= n % frameBytes;
  std::memcpy(buffer, impl.pending.data() + impl.pendingOffset, n);
  impl.pendingOffset += n;
  return n;
}

bool TMediaFile::SeekAudio(int64_t ms) {
  TImpl& impl = *impl_;
  if (impl.audioIndex < 0) return false;
  ms = std::max<int64_t>(ms, 0);
  const AVStream* stream = impl.format->streams[impl.audioIndex];
  const int64_t start = impl.firstPts != AV_NOPTS_VALUE        ? impl.firstPts
                        : stream->start_time == AV_NOPTS_VALUE ? 0
                                                               : stream->start_time;
  const int64_t target = av_rescale_q(ms, AVRational{1, 1000}, stream->time_base) + start;
  // Land a little early: transform codecs need one frame of overlap before
  // their output is right, and the samples before the target are dropped.
  int64_t early =
      av_rescale_q(std::max<int64_t>(ms - kSeekPreRollMs, 0), AVRational{1, 1000}, stream->time_base) + start;
  // WAV holds block codecs (ADPCM) whose positions the demuxer can only
  // guess from the byte rate: there we decode from the start and count.
  if (std::strcmp(impl.format->iformat->name, "wav") == 0) early = start;
  const int sought = av_seek_frame(impl.format, impl.audioIndex, early, AVSEEK_FLAG_BACKWARD);
  if (sought < 0 && avformat_seek_file(impl.format, impl.audioIndex, INT64_MIN, early, early, 0) < 0)
    return false;
  avcodec_flush_buffers(impl.codec);
  impl.pending.clear();
  impl.pendingOffset = 0;
  impl.ended = false;
  impl.skipUntilSample = av_rescale_q(target, stream->time_base, AVRational{1, impl.rate});
  impl.nextSample = -1;
  if (impl.resampler) swr_free(&impl.resampler);
  return true;
}

void TMediaFile::CloseAudioStream() {
  impl_->CloseAudio();
}

}  // namespace zol

/*
 * Lets FFmpeg read one of our streams and nothing else. ReadPacket and SeekStream adapt TStream to
 * an AVIOContext. Open wires that context into a format context that refuses every nested open and
 * every protocol, and accepts only the listed containers. The destructor tears both down. Opens
 * and closes share one process-wide mutex, and FFmpeg's warnings and errors go to our log.
 */
#include "media/media_input.h"

#include <algorithm>
#include <string>

#include "foundation/log.h"

namespace zol::media {
namespace {

// Containers of audio and video that hold their media themselves. Demuxers
// that follow names to other files (hls, dash, concat, image2, ...) are left
// out, so a show file can never make FFmpeg read anything but its own bytes.
constexpr const char* kAllowedFormats =
    "wav,w64,asf,mp3,ogg,flac,aac,mov,matroska,avi,flv,mpeg,mpegts,mpegvideo,aiff,au,caf,ac3,eac3,"
    "amr,ape,wv,dts,mp2,m4a,tta,voc,xwma";
constexpr int kIoBufferSize = 32768;

void LogFromFfmpeg(void* context, int level, const char* format, va_list args) {
  // FFmpeg's levels grow as messages get less severe, so only warnings and worse pass.
  if (level > AV_LOG_WARNING) return;
  char line[512];
  int prefix = 1;
  av_log_format_line2(context, level, format, args, line, sizeof line, &prefix);
  std::string text = line;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  LogText("FFmpeg: " + text);
}

int ReadPacket(void* opaque, uint8_t* buffer, int size) {
  auto* stream = static_cast<TStream*>(opaque);
  try {
    const size_t n = stream->Read(buffer, size_t(std::max(size, 0)));
    // A read of 0 bytes is reported as end of file. A stream exception becomes an I/O error,
    // because exceptions must not unwind through FFmpeg's C code.
    return n == 0 ? AVERROR_EOF : int(n);
  } catch (...) {
    return AVERROR(EIO);
  }
}

int64_t SeekStream(void* opaque, int64_t offset, int whence) {
  auto* stream = static_cast<TStream*>(opaque);
  try {
    // AVSEEK_FORCE is masked off, so a forced seek is handled like a plain one. AVSEEK_SIZE asks
    // only for the length and moves nothing.
    switch (whence & ~AVSEEK_FORCE) {
      case AVSEEK_SIZE:
        return stream->GetSize();
      case SEEK_SET:
        return stream->Seek(offset, TSeekOrigin::Beginning);
      case SEEK_CUR:
        return stream->Seek(offset, TSeekOrigin::Current);
      case SEEK_END:
        return stream->Seek(offset, TSeekOrigin::End);
      default:
        return AVERROR(EINVAL);
    }
  } catch (...) {
    return AVERROR(EIO);
  }
}

// Every nested open (a playlist entry, a referenced file) is refused.
int RefuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
  return AVERROR(EPERM);
}

}  // namespace

std::mutex& OpenCloseLock() {
  static std::mutex lock;
  return lock;
}

void InstallFfmpegLog() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_callback(&LogFromFfmpeg); });
}

TMediaInput::~TMediaInput() {
  std::lock_guard<std::mutex> guard(OpenCloseLock());
  if (format_) avformat_close_input(&format_);
  if (io_) {
    av_freep(&io_->buffer);
    avio_context_free(&io_);
  }
}

bool TMediaInput::Open(TRef<TStream> stream) {
  if (!stream || format_) return false;
  InstallFfmpegLog();
  stream_ = std::move(stream);
  try {
    stream_->SetPosition(0);
  } catch (...) {
    return false;
  }
  std::lock_guard<std::mutex> guard(OpenCloseLock());
  auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
  if (!buffer) return false;
  // Write flag 0 makes the context read-only. The raw stream pointer travels as FFmpeg's opaque
  // value, so stream_ keeps the stream alive for as long as io_ exists.
  io_ = avio_alloc_context(buffer, kIoBufferSize, 0, stream_.get(), &ReadPacket, nullptr, &SeekStream);
  if (!io_) {
    av_free(buffer);
    return false;
  }
  AVFormatContext* format = avformat_alloc_context();
  if (!format) return false;
  format->pb = io_;
  // With CUSTOM_IO set, closing the input leaves pb alone, so the destructor must free io_ and its
  // buffer itself.
  format->flags |= AVFMT_FLAG_CUSTOM_IO;
  format->io_open = &RefuseOpen;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "format_whitelist", kAllowedFormats, 0);
  av_dict_set(&options, "protocol_whitelist", "none", 0);
  const int opened = avformat_open_input(&format, "", nullptr, &options);
  av_dict_free(&options);
  if (opened < 0) return false;  // avformat_open_input freed the context
  format_ = format;
  // format_ is kept even when stream info fails, so the destructor still closes it.
  return avformat_find_stream_info(format_, nullptr) >= 0;
}

}  // namespace zol::media

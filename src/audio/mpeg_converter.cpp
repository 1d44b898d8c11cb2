/*
 * Decodes MPEG audio by feeding libmpg123 in feed mode. Open takes the probe's frame offset and
 * sizes. Read pulls a block of stream bytes, strips anything between frame headers and feeds the
 * decoder. Convert drains decoded 16-bit PCM into the converter's output. Seek rebuilds the
 * decoder, starts up to 100 ms before the target, then decodes that span and discards it. Restart
 * builds a new handle on every open and seek, and every library call, including init and delete,
 * runs under one process-wide mutex.
 */
#include "audio/mpeg_converter.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "audio/mpeg_frame_header.h"
#include "audio/stream_wrapper.h"

namespace zol {
namespace {

// Function-local static, so the mutex exists before the first decoder is built or destroyed,
// whatever the order of static initialization.
std::mutex& DecoderLock() {
  static std::mutex lock;
  return lock;
}

// Bytes of PCM asked of mpg123_read per call; Convert loops until the decoder wants more input.
constexpr size_t kDecodeBlock = 8192;

}  // namespace

struct TMpegConverter::TDecoder {
  mpg123_handle* handle = nullptr;
  // Deleting the handle also takes the library lock, so a converter dying on one thread never
  // races a read on another.
  ~TDecoder() {
    std::lock_guard<std::mutex> guard(DecoderLock());
    if (handle) mpg123_delete(handle);
  }
};

TMpegConverter::TMpegConverter(TRef<TStream> stream) : TWavConverter(std::move(stream)) {}
TMpegConverter::~TMpegConverter() = default;

bool TMpegConverter::Restart() {
  // The old decoder goes first, so if building the new one fails, decoder_ stays empty and Read
  // and Convert return false.
  decoder_.reset();
  auto decoder = std::make_unique<TDecoder>();
  std::lock_guard<std::mutex> guard(DecoderLock());
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
  int error = 0;
  decoder->handle = mpg123_new(nullptr, &error);
  if (!decoder->handle) return false;
  mpg123_param(decoder->handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // Clearing every format and then allowing only the probe's rate, channel count and signed 16-bit
  // output makes the decoder produce exactly the format that SetDecodedFormat announced.
  mpg123_format_none(decoder->handle);
  if (mpg123_format(decoder->handle, long(info_.format.samplesPerSec),
                    info_.format.channels == 1 ? MPG123_MONO : MPG123_STEREO,
                    MPG123_ENC_SIGNED_16) != MPG123_OK ||
      mpg123_open_feed(decoder->handle) != MPG123_OK)
    return false;
  decoder_ = std::move(decoder);
  return true;
}

bool TMpegConverter::Open(const TMediaInfo& info) {
  info_ = info;
  const TMpegProbeData& mpeg = info.mpeg;
  if (!stream_ || info.format.samplesPerSec == 0 || mpeg.frameLength < 4) return false;
  // A constant bit rate reads six frames at a time, capped at 4096 bytes; for example, 417-byte
  // frames give 2502. Variable rate frames differ in size, so the cap is used.
  inputBlock_ = mpeg.variableBitRate ? 4096 : size_t(std::min(6 * mpeg.frameLength, 4096));
  dataEnd_ = mpeg.frameOffset + mpeg.audioBytes;
  if (!SetDecodedFormat(info.format)) return false;
  if (!Restart()) return false;
  // Seek rebuilds the decoder and positions the stream at the first frame, so the result depends
  // on that second rebuild.
  Seek(0);
  return decoder_ != nullptr;
}

void TMpegConverter::WalkFrames() {
  // walk_ can end past Count when the last frame is only partly read; the loop then stops and the
  // next Read resumes the walk.
  while (walk_ + 4 <= input_.Count()) {
    const auto header = TMpegFrameHeader::Parse(input_.Data() + walk_);
    if (header) {
      walk_ += size_t(header->frameLength);
      continue;
    }
    // Stray bytes: drop them up to the next valid header; without one, keep
    // the last three bytes, which may begin a header the next read completes.
    size_t next = walk_ + 1;
    while (next + 4 <= input_.Count() && !TMpegFrameHeader::Parse(input_.Data() + next)) ++next;
    const bool found = next + 4 <= input_.Count();
    // When no header is found, next stops at Count-3, so at least one byte is dropped. For
    // example, with Count 10 and walk_ 4, bytes 4 to 6 go and the last three stay.
    const size_t dropEnd = found ? next : input_.Count() - 3;
    input_.Erase(walk_, dropEnd - walk_);
    if (!found) return;
  }
}

bool TMpegConverter::Read() {
  fed_ = false;
  if (!stream_ || !decoder_) return false;
  TStreamWrapperClass& wrapper = TStreamWrapperClass::Instance();
  // Reads never go past the probe's audio end, which keeps a trailing tag out of the decoder.
  const int64_t left = dataEnd_ - wrapper.Position(*stream_);
  if (left <= 0) return false;
  const size_t want = size_t(std::min<int64_t>(left, int64_t(inputBlock_)));
  const size_t got = wrapper.Read(*stream_, input_.Reserve(want), want);
  if (got == 0) return false;
  input_.Commit(got);
  WalkFrames();
  // At the end of the data even a partial header is handed over: the
  // decoder drops what it cannot use.
  const bool atEnd = wrapper.Position(*stream_) >= dataEnd_;
  // Before the end, only bytes up to the expected header are fed. If walk_ lies past the buffer,
  // all of it goes: a 417-byte frame at 2919 in a 3000-byte buffer gives walk_ 3336, feeds 3000,
  // and leaves walk_ 336 into the next read.
  const size_t feed = atEnd ? input_.Count() : std::min(walk_, input_.Count());
  if (feed > 0) {
    std::lock_guard<std::mutex> guard(DecoderLock());
    mpg123_feed(decoder_->handle, input_.Data(), feed);
  }
  input_.Consume(feed);
  walk_ = walk_ > feed ? walk_ - feed : 0;
  fed_ = true;
  return true;
}

bool TMpegConverter::Convert() {
  if (!decoder_) return false;
  bool decoded = false;
  std::vector<uint8_t> block(kDecodeBlock);
  for (;;) {
    size_t done = 0;
    int result;
    {
      std::lock_guard<std::mutex> guard(DecoderLock());
      result = mpg123_read(decoder_->handle, block.data(), block.size(), &done);
    }
    if (done > 0) {
      Deliver(block.data(), done);
      decoded = true;
    }
    // A format change yields no samples but is not the end, so reading goes on.
    if (result == MPG123_NEW_FORMAT || (result == MPG123_OK && done > 0)) continue;
    break;  // needs more input, or the data is finished or broken
  }
  // Returning true when bytes were fed but nothing was decoded yet keeps the caller calling Read
  // until the decoder has enough input.
  return decoded || fed_;
}

int64_t TMpegConverter::FindStart(double target, double& correction) {
  const TMpegProbeData& mpeg = info_.mpeg;
  TStreamWrapperClass& wrapper = TStreamWrapperClass::Instance();
  correction = 0;
  // Starting at the first frame, which can be the Xing frame, lets the decoder see it from the
  // beginning.
  if (target <= 0) return mpeg.frameOffset;
  uint8_t bytes[4];
  if (mpeg.variableBitRate) {
    // Walk the frame headers until their time reaches the target.
    int64_t at = mpeg.audioStart;
    double walked = 0;
    while (at + 4 <= dataEnd_ && wrapper.Seek(*stream_, at, 0) == at &&
           wrapper.Read(*stream_, bytes, 4) == 4) {
      const auto header = TMpegFrameHeader::Parse(bytes);
      if (!header) break;
      const double frameMs = header->samplesPerFrame * 1000.0 / header->sampleRate;
      if (walked + frameMs > target) break;
      walked += frameMs;
      at += header->frameLength;
    }
    // The walk stops at the frame holding the target, so the correction is zero or negative. With
    // 26.12 ms frames and a target of 100 it walks three frames to 78.37 ms, giving -21.63.
    correction = walked - target;
    return at;
  }
  // Bytes per ms of audio, so the guess assumes a uniform bit rate.
  const double perMs = info_.duration > 0 ? double(mpeg.audioBytes) / info_.duration : 0;
  const int64_t guess = mpeg.audioStart + int64_t(perMs * target);
  // Forward to the next pair of valid headers.
  std::vector<uint8_t> window(size_t(std::max(mpeg.frameLength, 4) * 4 + 4));
  if (wrapper.Seek(*stream_, guess, 0) != guess) return mpeg.frameOffset;
  window.resize(wrapper.Read(*stream_, window.data(), window.size()));
  for (size_t i = 0; i + 4 <= window.size(); ++i) {
    const auto h = TMpegFrameHeader::Parse(&window[i]);
    if (!h) continue;
    const size_t next = i + size_t(h->frameLength);
    // A header counts only when the header one frame further on also parses, or lies beyond the
    // window.
    if (next + 4 <= window.size() && !TMpegFrameHeader::Parse(&window[next])) continue;
    // The match is i bytes after the guess, so the start lies i/perMs ms later; no match keeps the
    // guess with correction 0.
    correction = perMs > 0 ? double(i) / perMs : 0;
    return guess + int64_t(i);
  }
  return guess;
}

void TMpegConverter::Seek(int32_t ms) {
  ResetBuffers();
  walk_ = 0;
  const double t = std::max(ms, 0);
  position_ = t;
  if (!stream_ || !Restart()) return;
  // The priming span is the target itself when under 100 ms. For example, 50 gives FindStart(0)
  // and the first frame; 5000 starts near 4900.
  const double prime = std::min(t, 100.0);
  double correction = 0;
  const int64_t start = FindStart(t - prime, correction);
  TStreamWrapperClass::Instance().Seek(*stream_, start, 0);
  // Decode the priming span so the bit reservoir is filled, then drop it.
  size_t primeBytes = size_t(ByteOfMs(std::max(prime - correction, 0.0)));
  // Read from the middle, the decoder cannot trim the encoder's delay as it
  // does from the first frame: drop it here, so both paths agree.
  if (start != info_.mpeg.frameOffset) primeBytes += size_t(info_.mpeg.gaplessDelay) * kInternalFrameBytes;
  // At most 100 Read and Convert rounds, so a stream that stops yielding output cannot stall the
  // seek.
  for (int round = 0; round < 10 * 10 && output_.Count() < primeBytes; ++round)
    if (!Read() || !Convert()) break;
  output_.Consume(primeBytes);
  position_ = t;
}

}  // namespace zol

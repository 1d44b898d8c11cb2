/*
 * Implements the converter base and plain PCM decoding. Open sizes the read block and picks a
 * resampler. Seek moves the stream to a frame boundary and clears all buffers. Fill repeats Read
 * then Convert until the output holds N bytes or the source stops. Convert passes the raw input to
 * Deliver, which appends it as is or through the resampler, carrying split frames across calls,
 * and advances the position by the output produced. Subclasses override Read and Convert but share
 * Deliver, the buffers and the position.
 */
#include "audio/wav_converter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/stream_wrapper.h"

namespace zol {
namespace {
// Rounds of reading that gave no output before a source counts as ended.
constexpr int kMaxIdleRounds = 64;
}  // namespace

TWavConverter::TWavConverter(TRef<TStream> stream) : stream_(std::move(stream)) {}

bool TWavConverter::SetDecodedFormat(const TWaveFormat& format) {
  // Cleared first, so a source already in the internal layout keeps no resampler from an earlier
  // Open.
  resampler_.reset();
  if (format.SameLayout(kInternalFormat)) return true;
  TPcmResampler resampler;
  if (!resampler.Setup(format, kInternalFormat)) return false;
  resampler_ = resampler;
  return true;
}

void TWavConverter::ResetBuffers() {
  input_.Clear();
  output_.Clear();
  carry_.Clear();
  if (resampler_) resampler_->Reset();
}

bool TWavConverter::Open(const TMediaInfo& info) {
  info_ = info;
  const TWaveFormat& f = info.format;
  if (f.blockAlign == 0 || f.avgBytesPerSec == 0 || f.channels == 0) return false;
  const size_t block = f.bitsPerSample == 24 ? 12288 : 4096;
  // Rounded down to whole frames. For example, 24 bits with blockAlign 6 gives 12288, and 16-bit
  // stereo gives 4096. The max keeps one frame when blockAlign exceeds the block.
  inputBlock_ = std::max<size_t>(block - block % f.blockAlign, f.blockAlign);
  if (!SetDecodedFormat(f)) return false;
  Seek(0);
  return true;
}

void TWavConverter::Seek(int32_t ms) {
  const TWaveFormat& f = info_.format;
  // For example, 1500 ms at 176400 bytes per second gives 264600 bytes. Negative ms counts as 0,
  // and the result is then aligned to a frame and capped at the data size.
  int64_t byte = std::llround(std::max(ms, 0) / 1000.0 * f.avgBytesPerSec);
  if (f.blockAlign) byte -= byte % f.blockAlign;
  byte = std::min(byte, info_.dataSize);
  if (stream_) TStreamWrapperClass::Instance().Seek(*stream_, info_.dataOffset + byte, 0);
  ResetBuffers();
  position_ = std::max(ms, 0);
}

bool TWavConverter::Read() {
  if (!stream_) return false;
  TStreamWrapperClass& wrapper = TStreamWrapperClass::Instance();
  const int64_t end = info_.dataOffset + info_.dataSize;
  const int64_t left = end - wrapper.Position(*stream_);
  if (left <= 0) return false;
  const size_t want = size_t(std::min<int64_t>(left, int64_t(inputBlock_)));
  const size_t got = wrapper.Read(*stream_, input_.Reserve(want), want);
  input_.Commit(got);
  return got > 0;
}

bool TWavConverter::Convert() {
  Deliver(input_.Data(), input_.Count());
  input_.Clear();
  return true;
}

void TWavConverter::Deliver(const uint8_t* pcm, size_t bytes) {
  const size_t before = output_.Count();
  if (!resampler_) {
    output_.Append(pcm, bytes);
  } else {
    // Whole frames only; a split frame waits for its rest.
    const size_t frame = resampler_->Input().FrameBytes();
    if (carry_.Count()) {
      const size_t need = std::min(frame - carry_.Count(), bytes);
      carry_.Append(pcm, need);
      pcm += need;
      bytes -= need;
      if (carry_.Count() == frame) {
        resampler_->Convert(carry_.Data(), frame, output_);
        carry_.Clear();
      }
    }
    const size_t whole = bytes - bytes % frame;
    resampler_->Convert(pcm, whole, output_);
    carry_.Append(pcm + whole, bytes - whole);
  }
  // Counted in output bytes of the internal rate, not input consumed: 17640 output bytes add 100
  // ms.
  position_ += double(output_.Count() - before) * 1000.0 / double(kInternalBytesPerSecond);
}

bool TWavConverter::Fill(uint8_t* out, size_t n) {
  int idle = 0;
  while (output_.Count() < n && idle < kMaxIdleRounds) {
    const size_t before = output_.Count();
    bool more = false;
    try {
      more = Read() && Convert();
    } catch (...) {
      more = false;  // a decoder that raises counts as producing nothing
    }
    if (!more) break;
    // Only rounds with no new output count as idle, and any output resets the count. A decoder
    // that keeps succeeding without output ends the loop after 64 rounds.
    idle = output_.Count() == before ? idle + 1 : 0;
  }
  const size_t have = std::min(output_.Count(), n);
  if (have > 0) std::memcpy(out, output_.Data(), have);
  // Whatever the source could not supply becomes silence, so OUT always gets N bytes.
  std::memset(out + have, 0, n - have);
  output_.Consume(have);
  return have > 0;
}

}  // namespace zol

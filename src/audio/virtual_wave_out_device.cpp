/*
 * Mixes the attached buffers in slices of at most kSliceFrames frames, and only when the owner
 * advances. Frames from firstFrame on go to the WAV writer and, when asked, to the capture vector.
 * The frame count reached is the time the virtual clock channel reads.
 */
#include "audio/virtual_wave_out_device.h"

#include <algorithm>
#include <cmath>

#include "audio/virtual_timer_channel.h"

namespace zol {
namespace {
constexpr int64_t kSliceFrames = 441;  // 10 ms
}  // namespace

TVirtualWaveOutDevice::TVirtualWaveOutDevice(const std::string& wavPath, bool capture, int64_t firstFrame)
    : mixer_(kSliceFrames), capture_(capture), firstFrame_(std::max<int64_t>(firstFrame, 0)), slice_(kSliceFrames * 2) {
  if (!wavPath.empty()) writer_ = std::make_unique<TWavFileWriter>(wavPath);
}

TRef<TWaveOutBuffer> TVirtualWaveOutDevice::CreateBuffer() {
  return MakeRef<TWaveOutBuffer>(this, false);
}

TRef<TTimerChannel> TVirtualWaveOutDevice::CreateClockChannel() {
  return MakeRef<TVirtualTimerChannel>(TRef<TVirtualWaveOutDevice>(this));
}

void TVirtualWaveOutDevice::Attach(TWaveOutBuffer& buffer) {
  std::lock_guard<std::mutex> guard(lock_);
  mixer_.Add(&buffer);
}

void TVirtualWaveOutDevice::Detach(TWaveOutBuffer& buffer) {
  std::lock_guard<std::mutex> guard(lock_);
  mixer_.Remove(&buffer);
}

void TVirtualWaveOutDevice::AdvanceTo(double ms) {
  // There are 44.1 frames per ms, so AdvanceTo(1000) targets frame 44100. The small epsilon keeps
  // a product that lands a hair below a whole frame from flooring one frame short.
  AdvanceToFrame(int64_t(std::floor(ms * 44.1 + 1e-6)));
}

void TVirtualWaveOutDevice::AdvanceToFrame(int64_t target) {
  std::lock_guard<std::mutex> guard(lock_);
  // A target at or below the frames already consumed does nothing. Going from 0 to frame 1441
  // takes three slices of 441 frames and one of 118, each preceded by a refill of every buffer.
  while (frames_ < target) {
    const int64_t n = std::min(kSliceFrames, target - frames_.load());
    for (TWaveOutBuffer* buffer : mixer_.Buffers()) buffer->Refill();
    mixer_.Mix(slice_.data(), size_t(n));
    // The part of the slice at or after the first kept frame.
    const int64_t skip = std::clamp<int64_t>(firstFrame_ - frames_.load(), 0, n);
    if (skip < n) {
      const int16_t* kept = slice_.data() + skip * 2;
      if (writer_) writer_->Write(kept, size_t(n - skip));
      if (capture_) captured_.insert(captured_.end(), kept, kept + (n - skip) * 2);
    }
    frames_ += n;
  }
}

std::vector<int16_t> TVirtualWaveOutDevice::Captured() {
  std::lock_guard<std::mutex> guard(lock_);
  return captured_;
}

void TVirtualWaveOutDevice::FinishWav() {
  std::lock_guard<std::mutex> guard(lock_);
  if (writer_) writer_->Close();
}

void TVirtualWaveOutDevice::Dispose() {
  FinishWav();
  TWaveOutDevice::Dispose();
}

}  // namespace zol

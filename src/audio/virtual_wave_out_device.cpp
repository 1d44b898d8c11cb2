#include "audio/virtual_wave_out_device.h"

#include <cmath>

#include "audio/virtual_timer_channel.h"

namespace zol {
namespace {
constexpr int64_t kSliceFrames = 441;  // 10 ms
}  // namespace

TVirtualWaveOutDevice::TVirtualWaveOutDevice(const std::string& wavPath, bool capture)
    : mixer_(kSliceFrames), capture_(capture), slice_(kSliceFrames * 2) {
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
  AdvanceToFrame(int64_t(std::floor(ms * 44.1 + 1e-6)));
}

void TVirtualWaveOutDevice::AdvanceToFrame(int64_t target) {
  std::lock_guard<std::mutex> guard(lock_);
  while (frames_ < target) {
    const int64_t n = std::min(kSliceFrames, target - frames_.load());
    for (TWaveOutBuffer* buffer : mixer_.Buffers()) buffer->Refill();
    mixer_.Mix(slice_.data(), size_t(n));
    if (writer_) writer_->Write(slice_.data(), size_t(n));
    if (capture_) captured_.insert(captured_.end(), slice_.begin(), slice_.begin() + n * 2);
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

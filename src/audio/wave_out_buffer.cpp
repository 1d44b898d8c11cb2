/*
 * Runs a ring buffer addressed by two byte counters that only grow: written_ and consumed_, taken
 * modulo kSize, give the slots. Start writes the first fill and then attaches to the device.
 * Refill tops up at most half the buffer per call, first rewriting the unplayed tail with the stop
 * callback when a stop was asked. MixInto reads between the counters and advances consumed_. Close
 * clears the callbacks under the fill lock, detaches, and joins the fill thread.
 */
#include "audio/wave_out_buffer.h"

#include <algorithm>
#include <cmath>

#include "audio/wave_out_device.h"

namespace zol {
namespace {
// The stop fill rewrites from this far past the play position (25 ms).
constexpr uint64_t kStopMargin = 4408;
}  // namespace

TWaveOutBuffer::TWaveOutBuffer(TWaveOutDevice* device, bool ownFillThread)
    : device_(device), ownFillThread_(ownFillThread), data_(new uint8_t[kSize]()) {}

void TWaveOutBuffer::SetFillCallbacks(FillCallback first, FillCallback stop, FillCallback regular) {
  std::lock_guard<std::mutex> guard(fillLock_);
  first_ = std::move(first);
  stop_ = std::move(stop);
  regular_ = std::move(regular);
}

void TWaveOutBuffer::SetVolume(float volume) {
  volume_ = volume;
  // For example, volume 0.5 gives 600 × log2(0.5) = -600 hundredths of a dB, so the gain is
  // 10^(-0.3) ≈ 0.50. Zero or less becomes -10000, which gives gain 0.
  long attenuation = volume <= 0 ? -10000 : std::lround(600.0 * std::log2(double(volume)));
  attenuation = std::clamp(attenuation, -10000L, 0L);
  gain_ = attenuation <= -10000 ? 0.0f : float(std::pow(10.0, attenuation / 2000.0));
}

void TWaveOutBuffer::Region(uint64_t from, uint64_t to, const FillCallback& fill) {
  // Splits at the wrap: 352000 to 353600 fills 800 bytes at the end, then 800 at the start. A null
  // callback writes silence.
  while (from < to) {
    const size_t offset = size_t(from % kSize);
    const size_t n = size_t(std::min<uint64_t>(to - from, kSize - offset));
    if (fill) {
      fill(data_.get() + offset, n);
    } else {
      std::fill_n(data_.get() + offset, n, 0);
    }
    from += n;
  }
}

void TWaveOutBuffer::Start() {
  {
    std::lock_guard<std::mutex> guard(fillLock_);
    if (started_ || closed_) return;
    started_ = true;
    // 264600 bytes, three quarters of the buffer, written before Attach so the device finds data
    // at once.
    const uint64_t n = FirstFillSize();
    Region(0, n, first_);
    // The release store pairs with MixInto's acquire load, so the device sees these bytes before
    // it sees the new count.
    written_.store(n, std::memory_order_release);
  }
  device_->Attach(*this);
  if (ownFillThread_) fillThread_ = std::thread(&TWaveOutBuffer::FillThread, this);
}

void TWaveOutBuffer::RequestStop() {
  stopRequested_ = true;
  std::lock_guard<std::mutex> guard(wakeLock_);
  wake_ = true;
  wakeChanged_.notify_one();
}

void TWaveOutBuffer::Refill() {
  std::lock_guard<std::mutex> guard(fillLock_);
  if (closed_ || !started_) return;
  const uint64_t consumed = consumed_.load(std::memory_order_acquire);
  uint64_t written = written_.load(std::memory_order_relaxed);
  // The exchange clears the request, so each stop rewrites the tail once.
  if (stopRequested_.exchange(false)) {
    // Rewrite what is written but not played yet, so the fade-out starts now.
    const uint64_t from = consumed + kStopMargin;
    // Starts kStopMargin past the play position, leaving bytes the device may be reading now
    // untouched. With less than that queued, nothing is rewritten.
    if (from < written) Region(from, written, stop_);
  }
  const uint64_t free = kSize - (written - consumed);
  // Capped at half the buffer and rounded down to whole frames; for example, 100002 free gives
  // 100000. Every write stays a multiple of 4, like kSize, so no frame straddles the wrap.
  const uint64_t n = std::min<uint64_t>(kSize / 2, free) / 4 * 4;
  if (n == 0) return;
  Region(written, written + n, regular_);
  written_.store(written + n, std::memory_order_release);
}

size_t TWaveOutBuffer::MixInto(int32_t* acc, size_t frames) {
  const uint64_t consumed = consumed_.load(std::memory_order_relaxed);
  const uint64_t written = written_.load(std::memory_order_acquire);
  const size_t n = size_t(std::min<uint64_t>(frames, (written - consumed) / 4));
  const float gain = gain_.load(std::memory_order_relaxed);
  const uint8_t* data = data_.get();
  for (size_t f = 0; f < n; ++f) {
    const size_t at = size_t((consumed + f * 4) % kSize);
    // Samples are little-endian 16-bit, left then right.
    const int16_t left = int16_t(data[at] | data[at + 1] << 8);
    const int16_t right = int16_t(data[at + 2] | data[at + 3] << 8);
    if (gain == 1.0f) {
      acc[2 * f] += left;
      acc[2 * f + 1] += right;
    } else {
      acc[2 * f] += int32_t(std::lround(left * gain));
      acc[2 * f + 1] += int32_t(std::lround(right * gain));
    }
  }
  // After this store, Refill can count the read bytes as free space.
  consumed_.store(consumed + n * 4, std::memory_order_release);
  return n;
}

void TWaveOutBuffer::FillThread() {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(wakeLock_);
      // Wakes on RequestStop or Close, or after kRefillIntervalMs to refill anyway.
      wakeChanged_.wait_for(lock, std::chrono::milliseconds(kRefillIntervalMs),
                            [this] { return wake_ || quit_; });
      if (quit_) return;
      wake_ = false;
    }
    Refill();
  }
}

void TWaveOutBuffer::Close() {
  {
    std::lock_guard<std::mutex> guard(fillLock_);
    if (closed_) return;
    closed_ = true;
    first_ = stop_ = regular_ = nullptr;
  }
  // Detached before the thread is joined, so the device stops reading first.
  if (started_) device_->Detach(*this);
  {
    std::lock_guard<std::mutex> guard(wakeLock_);
    quit_ = true;
    wakeChanged_.notify_one();
  }
  if (fillThread_.joinable()) fillThread_.join();
}

void TWaveOutBuffer::Dispose() {
  Close();
  TRefObject::Dispose();
}

}  // namespace zol

// TWaveOutBuffer: one looping buffer of two seconds of the internal format,
// written by its playback instance's fill callbacks and read by the device.
// The fill work (first fill, refills, the rewrite of the unplayed tail when
// a stop is asked) runs under the fill lock, on the buffer's own fill thread
// (SDL device) or on the thread that advances the virtual device. The
// device reads without locks: it only moves the consumed counter, and the
// writer only writes where the reader is not.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "foundation/ref.h"

namespace zol {

class TWaveOutDevice;

class TWaveOutBuffer : public TRefObject {
 public:
  // A region to write: its start and its byte count.
  using FillCallback = std::function<void(uint8_t* data, size_t bytes)>;

  // Two seconds of the internal format.
  static constexpr size_t kSize = 352800;
  // A fill thread refills every this many ms, or at once when woken.
  static constexpr int kRefillIntervalMs = 100;

  // OWNFILLTHREAD: refills run on a thread of the buffer's own; otherwise
  // the device calls Refill itself.
  TWaveOutBuffer(TWaveOutDevice* device, bool ownFillThread);

  void SetFillCallbacks(FillCallback first, FillCallback stop, FillCallback regular);
  float GetVolume() const { return volume_.load(); }
  // 0..1, applied as DirectSound attenuation: 600 x log2(x) hundredths of a
  // decibel, at most 100 dB.
  void SetVolume(float volume);
  // First fill, then the device starts adding this buffer.
  void Start();
  // The unplayed tail is rewritten (by the stop fill) at the next refill.
  void RequestStop();
  size_t FirstFillSize() const { return kSize * 3 / 4 / 4 * 4; }
  // Written but not yet consumed.
  size_t BytesQueued() const { return size_t(written_.load() - consumed_.load()); }
  // ms of audio the device consumed from this buffer.
  double Position() const { return double(consumed_.load()) * 1000.0 / 176400.0; }
  bool Started() const { return started_; }
  // Stops the device reading, ends the fill thread and releases the device.
  void Close();

  // --- device side
  void Refill();
  // Adds up to FRAMES frames, scaled by the volume, to ACC (two int32 per
  // frame) and consumes them; returns how many there were. Never blocks.
  size_t MixInto(int32_t* acc, size_t frames);

 protected:
  void Dispose() override;

 private:
  void Region(uint64_t from, uint64_t to, const FillCallback& fill);
  void FillThread();

  TWaveOutDevice* device_;  // outlives its buffers: the mixer frees channels first
  const bool ownFillThread_;
  std::unique_ptr<uint8_t[]> data_;
  std::atomic<uint64_t> written_{0};   // bytes ever written (end of data)
  std::atomic<uint64_t> consumed_{0};  // bytes ever consumed by the device
  std::atomic<float> volume_{1.0f};
  std::atomic<float> gain_{1.0f};
  std::atomic<bool> stopRequested_{false};
  bool started_ = false;

  std::mutex fillLock_;  // guards the callbacks, closed_ and the writing
  FillCallback first_, stop_, regular_;
  bool closed_ = false;

  std::thread fillThread_;
  std::mutex wakeLock_;  // guards wake_ and quit_
  std::condition_variable wakeChanged_;
  bool wake_ = false;
  bool quit_ = false;
};

}  // namespace zol

// TMusicChannel: one playback instance of a mixer channel: a decoder
// feeding one output buffer from a start position, with the fade-in at play
// and the fade-out at stop applied as the buffer is filled. Owned by its
// TChannelMusic (under the channel's lock) and, once its sound ended, by
// the channel killer. The fill callbacks run on the buffer's fill thread
// under the buffer's fill lock; the gain state has a lock of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/media_info.h"
#include "audio/wav_converter.h"
#include "audio/wave_out_buffer.h"
#include "foundation/ref.h"

namespace zol {

class TChannelMusic;
class TMusicPlayerClass;

enum class TInstanceState : uint8_t { Ready = 0, Playing = 1, Stopping = 2 };

class TMusicChannel : public TRefObject {
 public:
  TMusicChannel(TChannelMusic* owner, TMusicPlayerClass* mixer);

  // Opens the stream and the converter for NAME; false when it cannot.
  bool Open(const std::string& name, const TMediaInfo& info);
  // Decodes the first-fill block from T ms (state Ready only).
  void Prefill(int32_t t);
  void Play(int32_t fadeMs);
  void Stop(int32_t fadeMs);
  TInstanceState State() const { return state_.load(); }
  // ms of the file the device has reached.
  double Position() const;
  void SetGain(float gain);
  // Killer side: how long after the hand-over to wait, and the freeing.
  int32_t KillDelay() const { return killDelay_.load(); }
  // The channel is going: the instance lives on alone until the killer.
  void Orphan() { owner_ = nullptr; }
  // Hands the instance to the killer with DELAY ms (once).
  void HandOver(int32_t delay);
  void Kill();

 protected:
  void Dispose() override;

 private:
  void FirstFill(uint8_t* data, size_t n);
  void StopFill(uint8_t* data, size_t n);
  void RegularFill(uint8_t* data, size_t n);
  void ApplyGain(uint8_t* data, size_t n);
  void End(size_t bytesPastEnd);
  void Release();

  std::atomic<TChannelMusic*> owner_;  // none once the channel is gone
  TMusicPlayerClass* mixer_;           // outlives its channels
  TRef<TWaveOutBuffer> buffer_;
  TRef<TStream> stream_;
  std::unique_ptr<TWavConverter> converter_;
  std::atomic<TInstanceState> state_{TInstanceState::Ready};
  std::atomic<int32_t> startOffset_{0};
  std::vector<uint8_t> prefilled_;
  bool prefilledDone_ = false;
  bool converterEnded_ = false;
  std::atomic<int32_t> killDelay_{-1};
  std::atomic<bool> handedToKiller_{false};

  std::mutex gainLock_;  // guards the fade state below
  double gain_ = 1;
  double step_ = 0;
  bool fadingIn_ = false;
  bool fadingOut_ = false;
  bool faded_ = false;  // a fade-out reached 0: only silence from here
};

}  // namespace zol

/*
 * Runs one playback instance: Open builds the stream, converter and output buffer. Prefill decodes
 * the first block from a start time, and Play and Stop set up a linear fade that ApplyGain applies
 * as the buffer's fill callbacks run. When the decoder ends or a fade-out reaches zero, End hands
 * the instance to the mixer's killer once, which later calls Kill to detach it and release
 * everything.
 */
#include "audio/music_channel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/channel_killer.h"
#include "audio/channel_music.h"
#include "audio/composite_converter.h"
#include "audio/converter_factory.h"
#include "audio/music_player_class.h"
#include "foundation/assertion.h"

namespace zol {

TMusicChannel::TMusicChannel(TChannelMusic* owner, TMusicPlayerClass* mixer) : owner_(owner), mixer_(mixer) {}

bool TMusicChannel::Open(const std::string& name, const TMediaInfo& info) {
  if (info.type == TMediaType::Composite) {
    // A composite opens its own streams through the mixer's callbacks, so stream_ stays empty.
    converter_ = std::make_unique<TCompositeConverter>(name, mixer_->OpenStreamCallback(),
                                                       mixer_->FreeStreamCallback());
  } else {
    stream_ = OpenSourceStream(name, mixer_->OpenStreamCallback(), info);
    if (!stream_) return false;
    converter_ = CreateConverter(stream_, name, info);
  }
  if (!converter_ || !converter_->Open(info)) {
    converter_.reset();
    // Release frees a stream that was opened before the converter failed.
    Release();
    return false;
  }
  buffer_ = mixer_->Device().CreateBuffer();
  buffer_->SetFillCallbacks([this](uint8_t* p, size_t n) { FirstFill(p, n); },
                            [this](uint8_t* p, size_t n) { StopFill(p, n); },
                            [this](uint8_t* p, size_t n) { RegularFill(p, n); });
  return true;
}

void TMusicChannel::Prefill(int32_t t) {
  ZOL_CHECK(state_ == TInstanceState::Ready && buffer_, "Assertion failure");
  // Position adds this offset to the buffer's own position, which counts from the prefilled start.
  startOffset_ = std::max(t, 0);
  converter_->Seek(std::max(t, 0));
  prefilled_.resize(buffer_->FirstFillSize());
  // A converter that ends inside the first block marks the instance ended, and FirstFill then
  // hands it over.
  converterEnded_ = !converter_->Fill(prefilled_.data(), prefilled_.size());
  prefilledDone_ = true;
}

void TMusicChannel::Play(int32_t fadeMs) {
  if (!buffer_) return;
  if (!prefilledDone_) Prefill(0);
  {
    std::lock_guard<std::mutex> guard(gainLock_);
    // Frames at 44100 per second: a 500 ms fade takes 22050 frames, with a step of 1/22050; zero
    // ms still gives one frame.
    const int frames = std::max(fadeMs * 44100 / 1000, 1);
    gain_ = 0;
    step_ = 1.0 / frames;
    fadingIn_ = true;
    fadingOut_ = false;
  }
  state_ = TInstanceState::Playing;
  buffer_->Start();
}

void TMusicChannel::Stop(int32_t fadeMs) {
  if (!buffer_) return;
  {
    std::lock_guard<std::mutex> guard(gainLock_);
    const int frames = std::max(fadeMs * 44100 / 1000, 1);
    // The fade-out starts from wherever the gain is.
    step_ = std::max(gain_, 1e-9) / frames;
    fadingIn_ = false;
    fadingOut_ = true;
  }
  state_ = TInstanceState::Stopping;
  buffer_->RequestStop();
}

double TMusicChannel::Position() const {
  return (buffer_ ? buffer_->Position() : 0) + startOffset_.load();
}

void TMusicChannel::SetGain(float gain) {
  if (buffer_) buffer_->SetVolume(gain);
}

void TMusicChannel::FirstFill(uint8_t* data, size_t n) {
  const size_t have = std::min(n, prefilled_.size());
  if (have > 0) std::memcpy(data, prefilled_.data(), have);
  // A prefill shorter than the buffer's first block is padded with silence, and the prefill memory
  // is then freed.
  std::memset(data + have, 0, n - have);
  prefilled_.clear();
  prefilled_.shrink_to_fit();
  ApplyGain(data, n);
  if (converterEnded_) End(0);
}

void TMusicChannel::RegularFill(uint8_t* data, size_t n) {
  if (converterEnded_ || faded_) {
    std::memset(data, 0, n);
    // Silent blocks written after the end are passed as bytes past the end, so the kill waits for
    // them too.
    if (converterEnded_) End(n);
    return;
  }
  converterEnded_ = !converter_->Fill(data, n);
  ApplyGain(data, n);
  if (converterEnded_) End(0);
}

void TMusicChannel::StopFill(uint8_t* data, size_t n) {
  // The region already holds the sound; rewrite it through the fade-out.
  ApplyGain(data, n);
}

void TMusicChannel::ApplyGain(uint8_t* data, size_t n) {
  bool reachedZero = false;
  {
    std::lock_guard<std::mutex> guard(gainLock_);
    if (faded_) {
      std::memset(data, 0, n);
      return;
    }
    if (!fadingIn_ && !fadingOut_) return;
    auto* samples = reinterpret_cast<int16_t*>(data);
    // Samples are treated as stereo 16-bit frames of four bytes each. The ramp moves one step per
    // frame and stops mid-block once it reaches 1 or 0.
    const size_t frames = n / 4;
    size_t f = 0;
    for (; f < frames && (fadingIn_ || fadingOut_); ++f) {
      samples[2 * f] = int16_t(std::lround(samples[2 * f] * gain_));
      samples[2 * f + 1] = int16_t(std::lround(samples[2 * f + 1] * gain_));
      if (fadingIn_) {
        gain_ += step_;
        if (gain_ >= 1) gain_ = 1, fadingIn_ = false;
      } else {
        gain_ -= step_;
        if (gain_ <= 0) gain_ = 0, fadingOut_ = false, faded_ = true;
      }
    }
    if (faded_) {
      std::memset(samples + 2 * f, 0, (frames - f) * 4);
      reachedZero = true;
    }
  }
  // End is called after the gain lock is released.
  if (reachedZero) End(0);
}

void TMusicChannel::End(size_t bytesPastEnd) {
  if (handedToKiller_.exchange(true)) return;
  const size_t queued = buffer_ ? buffer_->BytesQueued() : 0;
  // Queued bytes are converted to ms at 176400 bytes per second: 88200 bytes give 500, so
  // killDelay_ is 520. Nothing queued gives 2020.
  int32_t delay = int32_t((queued + bytesPastEnd) * 1000 / 176400);
  if (delay <= 0) delay += 2000;
  killDelay_ = delay + 20;
  mixer_->Killer().Add(TRef<TMusicChannel>(this));
}

void TMusicChannel::HandOver(int32_t delay) {
  if (handedToKiller_.exchange(true)) return;
  killDelay_ = delay;
  mixer_->Killer().Add(TRef<TMusicChannel>(this));
}

void TMusicChannel::Kill() {
  // An orphaned instance has no owner to remove it from, so only its resources are freed.
  if (TChannelMusic* owner = owner_.load()) owner->RemoveInstance(this);
  Release();
}

void TMusicChannel::Release() {
  // The buffer closes before the converter and stream are dropped.
  if (buffer_) {
    buffer_->Close();
    buffer_.reset();
  }
  converter_.reset();
  if (stream_) TStreamWrapperClass::Instance().Free(std::move(stream_), mixer_->FreeStreamCallback());
}

void TMusicChannel::Dispose() {
  Release();
  TRefObject::Dispose();
}

}  // namespace zol

// THeadlessEngine: a show played without a window on a virtual clock, the
// way -render plays it: the real engine on a headless output of the frame
// size, its music on a virtual audio device that consumes sound only as the
// clock advances (mixed into a WAV file when asked), slides loaded in step
// with the clock. Every run of the same show gives the same frames and the
// same sound. Times are ms of the virtual clock since the show started
// (show times while nothing pauses or seeks). One thread: the caller's.
#pragma once

#include <memory>
#include <string>

#include "audio/virtual_wave_out_device.h"
#include "engine/engine_options.h"
#include "engine/zol_engine.h"
#include "foundation/ini_file.h"
#include "foundation/ref.h"
#include "package/file_accessor.h"
#include "render/geometry.h"
#include "render/pixel_image.h"

namespace zol {

struct THeadlessSetup {
  TSize size;                 // the frames' size
  std::string audioPath;      // the WAV file of the mix; "" for none
  int64_t audioFirstFrame = 0;  // the mix (file and capture) begins at this frame of the clock
  bool captureAudio = false;  // keep the mix in memory too (Audio().Captured())
  TZolSourceSetup sourceSetup;
  bool cover = false;
  TOverlayFactory overlay;
  bool slideEndActions = true;
  // Where the show starts, ms.
  double position = 0;
  // Each step loads the loader's whole window (else one slide per 10 ms).
  bool fillLoaderWindow = true;
};

class THeadlessEngine {
 public:
  // PROJECT (read through ACCESSOR) opened at SETUP.position and set
  // running. None, with MESSAGE, when no graphics device can be made; the
  // show's own failures ("ZeroSize of Presentation!", "Incorrect time")
  // pass as exceptions.
  static std::unique_ptr<THeadlessEngine> Open(TRef<TFileAccessor> accessor, TRef<TIniFile> project,
                                               const THeadlessSetup& setup, std::string& message);
  ~THeadlessEngine();
  THeadlessEngine(const THeadlessEngine&) = delete;
  THeadlessEngine& operator=(const THeadlessEngine&) = delete;

  // Plays on until the virtual clock reads MS and returns the frame of that
  // moment; none when it could not be drawn. Times before the clock's
  // current reading give the current frame.
  TRef<TPixelImage> RunTo(double ms) { return engine_->RunTo(ms); }
  // Plays on until MS without drawing (events are posted between the two).
  void AdvanceTo(double ms) { engine_->AdvanceTo(ms); }
  // Draws the frame of the clock's current reading without reading it back.
  bool DrawNow() { return engine_->DrawNow(); }
  double Now() const { return engine_->VirtualNow(); }

  TZolEngine& Engine() const { return *engine_; }
  TVirtualWaveOutDevice& Audio() const { return *audio_; }
  // Ends the WAV file with the sound played so far.
  void FinishAudio() { audio_->FinishWav(); }

  // An ENGINE on a virtual clock whose music plays on AUDIO (use Open).
  THeadlessEngine(TRef<TZolEngine> engine, TRef<TVirtualWaveOutDevice> audio)
      : engine_(std::move(engine)), audio_(std::move(audio)) {}

 private:
  TRef<TZolEngine> engine_;
  TRef<TVirtualWaveOutDevice> audio_;
};

}  // namespace zol

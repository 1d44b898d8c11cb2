// TEngineOptions: how an engine is set up: where its music plays, the
// settings of the shows it opens, the overlay it draws above the slides,
// and whether it runs on its own thread against the real clock or is
// stepped by its owner on a virtual clock (headless runs). Plain value,
// given to the engine's constructor.
#pragma once

#include <functional>
#include <optional>

#include "audio/wave_out_device.h"
#include "engine/engine_overlay.h"
#include "model/objects/slide_host.h"
#include "model/show/zol_source.h"
#include "render/geometry.h"

namespace zol {

struct TEngineOptions {
  // The output each new music player plays on; none: the registered audio
  // output. A virtual clock needs a TVirtualWaveOutDevice.
  std::function<TRef<TWaveOutDevice>()> audioOutput;
  // The settings every opened show is read with (the seed of transition choice).
  TZolSourceSetup sourceSetup;
  // The "cover" command-line option: slides fill the output, cropped.
  bool cover = false;
  // The primary screen's size, the output of a full-screen show; none: asked
  // of the desktop when the engine is made.
  std::optional<TSize> screenSize;
  // Makes the overlay of each opened show; none: no overlay, letterbox bars.
  TOverlayFactory overlay;
  // Paints the transitions' "EffectResource" pictures (may be none).
  TPictureGenerator effectResources;

  // --- the virtual clock (headless runs)
  // The owner steps the engine (AdvanceTo, RunTo) on its own thread; time
  // passes only as the engine's steps pause, and frames are drawn only when
  // asked for, so a run is the same every time.
  bool virtualClock = false;
  // Each step loads the loader's whole window at once (else one slide per
  // 10 ms of the virtual clock, as the loader thread does).
  bool fillLoaderWindow = true;
  // The show time follows the music clock exactly; the real clock's jitter
  // that the frame interpolator smooths does not exist on the virtual one.
  bool smoothVirtualClock = false;
};

}  // namespace zol

// TShowFrameRenderer: draws frames of one show without a window, at any show
// time and in any order, the way the engine composes them: it keeps the
// slide cache around the time asked for (the whole window loaded before a
// frame is drawn, so every frame is complete and the same on every run),
// picks the slide or the transition that plays then, draws it through the
// scene drawer on a headless output and reads the frame back. It owns the
// output, the drawer, the producer and the cache; one thread at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/slide_cache.h"
#include "engine/slide_producer.h"
#include "engine/timing.h"
#include "foundation/ref.h"
#include "model/show/zol_source.h"
#include "render/device_drawer.h"
#include "render/draw_device.h"
#include "render/pixel_image.h"
#include "shell/render_frame_root.h"

namespace zol {

class TShowFrameRenderer {
 public:
  // SOURCE's slides drawn by the scene drawer on a new headless output of
  // SIZE (COVER: the slides fill it). None, with MESSAGE, when no graphics
  // device can be made.
  static std::unique_ptr<TShowFrameRenderer> Open(TRef<TZolSource> source, TSize size, bool cover,
                                                  std::string& message);
  // SOURCE's slides fitted into an output of SIZE (COVER fills it), drawn by
  // DRAWER, which must be open on DEVICE, an output of that size.
  TShowFrameRenderer(TRef<TZolSource> source, TSize size, bool cover, TRef<TDrawDevice> device,
                     TRef<TDeviceDrawer> drawer);
  ~TShowFrameRenderer();
  TShowFrameRenderer(const TShowFrameRenderer&) = delete;
  TShowFrameRenderer& operator=(const TShowFrameRenderer&) = delete;

  // The frame at show time TIME (ms from the show's start; after the end of
  // a show that does not repeat, its last moment). None when the device
  // could not draw it or read it back.
  TRef<TPixelImage> RenderAt(double time);

  // Fills the frame root for TIME without drawing: the cache is brought to
  // the time and the slides that play then are updated.
  void ComposeAt(double time);

  const TRenderFrameRoot& Root() const { return *root_; }
  const TSlideCache& Cache() const { return *cache_; }
  const TSlideProducer& Producer() const { return *producer_; }
  TSize Size() const { return size_; }

 private:
  // Prepares the slides the cache loaded since the last frame for the
  // drawer, and releases the device resources of those it dropped.
  void SyncPreparedSlides();

  TRef<TZolSource> source_;
  TSize size_;
  TRef<TDrawDevice> device_;
  TRef<TDeviceDrawer> drawer_;
  TRef<TTiming> timing_;
  TRef<TSlideProducer> producer_;
  TRef<TSlideCache> cache_;
  TRef<TRenderFrameRoot> root_;
  // The containers whose slides were prepared for the drawer.
  std::vector<TRef<TDrawContainer>> prepared_;
};

}  // namespace zol

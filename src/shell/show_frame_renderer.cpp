/*
 * Draws one show's frames off screen. Open installs the GL engine and the render transitions,
 * makes a headless device and a scene drawer, and checks that the drawer can draw; the constructor
 * then wires a producer, a timing and a slide cache to the show. For each frame, ComposeAt brings
 * the cache fully up to the time. It keeps the prepared slides equal to the cache's containers and
 * puts the playing slide or transition into the frame root. RenderAt draws the root, clipped to
 * the slide rectangle, and captures the pixels. The destructor releases every prepared slide
 * before it closes the drawer.
 */
#include "shell/show_frame_renderer.h"

#include <algorithm>
#include <cmath>

#include "foundation/assertion.h"
#include "foundation/log.h"
#include "render/drawer/t3d_drawer.h"
#include "render/gl/gl_engine.h"
#include "render/headless_draw_device.h"
#include "shell/render_transitions.h"

namespace zol {
namespace {

// Packs the colour as 0xRRGGBB, leaving the top byte zero.
uint32_t Rgb(TRgbColor colour) {
  return uint32_t(colour.red) << 16 | uint32_t(colour.green) << 8 | uint32_t(colour.blue);
}

// Membership is decided by pointer identity, not by equal contents.
bool Holds(const std::vector<TRef<TDrawContainer>>& list, const TDrawContainer* container) {
  return std::any_of(list.begin(), list.end(),
                     [container](const TRef<TDrawContainer>& c) { return c.get() == container; });
}

}  // namespace

std::unique_ptr<TShowFrameRenderer> TShowFrameRenderer::Open(TRef<TZolSource> source, TSize size, bool cover,
                                                             std::string& message) {
  InstallGLEngine();
  InstallRenderTransitions();
  TRef<TDrawDevice> device = MakeRef<THeadlessDrawDevice>(size.width, size.height);
  TRef<T3DDrawer> drawer = MakeRef<T3DDrawer>();
  // A frame shows every picture it holds: nothing waits for a later frame's upload.
  drawer->SetUploadBudget(-1);
  drawer->Open(device.get());
  // A drawer that fails its device check is closed before returning, and the new device is dropped
  // with it.
  if (!drawer->TestDevice() || !drawer->IsReady()) {
    drawer->Close();
    message = "No graphics device to draw on: OpenGL 3.3 through EGL (Mesa) is needed";
    return nullptr;
  }
  return std::make_unique<TShowFrameRenderer>(std::move(source), size, cover, std::move(device),
                                              std::move(drawer));
}

TShowFrameRenderer::TShowFrameRenderer(TRef<TZolSource> source, TSize size, bool cover,
                                       TRef<TDrawDevice> device, TRef<TDeviceDrawer> drawer)
    : source_(std::move(source)),
      size_(size),
      device_(std::move(device)),
      drawer_(std::move(drawer)),
      timing_(MakeRef<TTiming>()),
      root_(MakeRef<TRenderFrameRoot>()) {
  ZOL_CHECK(source_ && drawer_, "Frame renderer without show or drawer");
  producer_ = MakeRef<TSlideProducer>(source_);
  producer_->SetTiming(timing_);
  producer_->SetOutput(size_, cover);
  // The cache loads slides through the producer, with the largest window it allows.
  cache_ = MakeRef<TSlideCache>(producer_, TSlideCache::kMaxWindow);
  root_->SetBackgroundColor(Rgb(source_->BackgroundColor()));
  root_->SetSharpenAmount(float(source_->UnsharpAmount()));
}

TShowFrameRenderer::~TShowFrameRenderer() {
  // The order matters: the root lets go of its slides, then each prepared slide releases its
  // resources on the still-open drawer, then the cache is emptied, and the drawer closes last.
  root_->Clear();
  for (const TRef<TDrawContainer>& container : prepared_)
    if (TZolSlide* slide = container->Slide()) slide->ReleaseDevice(*drawer_);
  prepared_.clear();
  cache_->Clear();
  drawer_->Close();
}

void TShowFrameRenderer::ComposeAt(double time) {
  // A show that does not repeat stands still at its end.
  if (!source_->Repeats()) time = std::min(time, source_->ShowLength());
  // For example, 90000 ms in a 60000 ms show that does not repeat composes the 60000 ms frame; the
  // timing and the cache see the clamped time.
  timing_->SetTime(time);
  // The loader fills the window one slide per step; a frame waits for all of it.
  while (cache_->Update(time)) {
  }
  // This must follow the cache update, so that newly loaded slides are prepared before they can be
  // drawn.
  SyncPreparedSlides();

  // The latest slide that has begun plays; while the one before it has not
  // ended and the latest one has a transition, the transition runs.
  const std::vector<TRef<TDrawContainer>>& containers = cache_->Containers();
  // Searching from the back finds the last container that begins at or before TIME; this relies on
  // the containers being in begin order.
  auto current = std::find_if(containers.rbegin(), containers.rend(),
                              [time](const TRef<TDrawContainer>& c) { return c->Timing().begin <= time; });
  // Before the first slide begins, the root shows nothing.
  if (current == containers.rend()) {
    root_->ShowSlide(nullptr);
    return;
  }
  TDrawContainer& incoming = **current;
  TDrawContainer* outgoing = std::next(current) != containers.rend() ? std::next(current)->get() : nullptr;
  // For example, with the outgoing slide ending at 5000, the incoming one beginning at 4000 and a
  // transition set, both slides are updated at 4500 and the transition shows; at 5000 only the
  // incoming slide shows.
  if (outgoing && time < outgoing->Timing().end && incoming.Transition()) {
    outgoing->Update(std::min(time, outgoing->Timing().end));
    incoming.Update(time);
    root_->ShowTransition(TRef<TZolSlide>(outgoing->Slide()), TRef<TZolSlide>(incoming.Slide()),
                          TRef<TZolFilter>(incoming.Transition()));
    return;
  }
  incoming.Update(time);
  root_->ShowSlide(TRef<TZolSlide>(incoming.Slide()));
}

TRef<TPixelImage> TShowFrameRenderer::RenderAt(double time) {
  ComposeAt(time);
  drawer_->SetClipRect(producer_->GetSlideRect());
  const bool drawn = drawer_->DrawItem(*root_);
  // The slides stay with the cache only, so it alone decides what is held.
  root_->Clear();
  // A failed draw logs the time rounded to whole ms and returns none; the root has been cleared in
  // either case.
  if (!drawn) {
    LogText("Frame at " + std::to_string(std::llround(time)) + " ms not drawn");
    return nullptr;
  }
  return drawer_->Capture();
}

void TShowFrameRenderer::SyncPreparedSlides() {
  const std::vector<TRef<TDrawContainer>>& held = cache_->Containers();
  // The first pass drops the containers the cache let go and releases their slides; the second
  // pass prepares the new ones, so each held container is prepared only once.
  for (auto it = prepared_.begin(); it != prepared_.end();) {
    if (Holds(held, it->get())) {
      ++it;
      continue;
    }
    if (TZolSlide* slide = (*it)->Slide()) slide->ReleaseDevice(*drawer_);
    it = prepared_.erase(it);
  }
  for (const TRef<TDrawContainer>& container : held) {
    if (Holds(prepared_, container.get())) continue;
    if (TZolSlide* slide = container->Slide()) slide->PrepareDevice(*drawer_);
    prepared_.push_back(container);
  }
}

}  // namespace zol

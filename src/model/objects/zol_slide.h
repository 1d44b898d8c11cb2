// TZolSlide: the root object of a slide: owns the root animation node, knows
// the slide's place on the show's time line and its show's host, reads the
// slide's background and tree from the project text (rescaling key frames
// designed for other timings), sets the depth factor of its tree, runs the
// one-time largest-displayed-size pre-scan, draws its background before its
// objects and turns mouse events into actions. The slide producer makes
// slides; built on the loader thread, then updated and drawn on the engine
// thread, one thread at a time.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "foundation/ini_list.h"
#include "model/catalog/zol_filter.h"
#include "model/keyframes/object_timing.h"
#include "model/objects/slide_background.h"
#include "model/objects/slide_background_pictures.h"
#include "model/objects/slide_background_tiling.h"
#include "model/objects/slide_host.h"
#include "model/objects/slide_mouse_event.h"
#include "model/objects/zol_object.h"

namespace zol {

// The project-text lists a slide is read from; any may be missing.
struct TSlideSections {
  const TIniList* main = nullptr;   // the show's "Main" section
  const TIniList* own = nullptr;    // the slide's own section
  const TIniList* times = nullptr;  // the show's "Times" section
};

// A slide's place on the show's time line, in milliseconds of show time.
struct TSlideTimes {
  double begin = 0;      // the transition into the slide starts
  double nextBegin = 0;  // the transition to the next slide starts
  double incoming = 0;   // length of the transition into the slide
  double outgoing = 0;   // length of the transition to the next slide
};

enum class TSlideContent : uint8_t {
  Everything,      // background and objects
  BackgroundOnly,  // the lead-in before the first slide
};

struct TSlideReadOptions {
  // Work on copies of the sections, so later changes of the shared project
  // text do not reach the slide.
  bool keepCopies = false;
  // Honour "ScaleMode"; slides made for transitions keep their times as read.
  bool scaleTimes = true;
  TSlideContent content = TSlideContent::Everything;
};

class TZolSlide : public TZolObject {
 public:
  // The "ScaleMode" values: key frames kept, or stretched so that the
  // designed slide (mode 1) or the designed part before the outgoing
  // transition (mode 2) fills the real one.
  enum class TScaleMode : int32_t { None = 0, WholeSlide = 1, BeforeOutgoing = 2 };

  // A slide of HOST's show with an empty tree; PRODUCER (may be none) is
  // whoever made it, kept alive with the slide.
  static TRef<TZolSlide> Create(TRef<TZolSlideHost> host, TRef<TRefObject> producer = nullptr);

  TZolSlide(TZolObject* parent, TRef<TZolObjectProps> root, TRef<TZolSlideHost> host,
            TRef<TRefObject> producer = nullptr);

  // --- reading (zol_slide_reader.cpp)
  // Reads show slide SLIDENUMBER: its times from SECTIONS.times
  // ("opt_synchpos"), the transition lengths INCOMING and OUTGOING, then the
  // background and the tree.
  void Read(const TSlideSections& sections, int slideNumber, double incoming, double outgoing,
            TSlideReadOptions options = {});
  // Reads a slide that is no show slide (lead-in, transition slide, dialog)
  // at TIMES.
  void ReadAt(const TSlideSections& sections, const TSlideTimes& times, TSlideReadOptions options = {});
  // Reads the tree below SECTION's "Root" object (an empty one when the
  // section has none) with TIMING and builds the runtime objects.
  void ReadObjects(const TIniList& section, const TObjectTiming& timing);
  // The factor key frames designed for DESIGN ("ScaleTimes": slide end,
  // incoming end, outgoing length) are stretched by to fit REAL; 0 when
  // they are kept.
  static double TimeScaleFactor(TScaleMode mode, const TObjectTiming& real, const TObjectTiming& design);

  // --- time line
  // Show times in milliseconds: the transition into the slide starts at
  // BEGIN and lasts INCOMING; the one to the next slide starts at NEXTBEGIN
  // and lasts OUTGOING.
  void SetTimes(double begin, double nextBegin, double incoming, double outgoing);
  void SetTimes(const TSlideTimes& times) {
    SetTimes(times.begin, times.nextBegin, times.incoming, times.outgoing);
  }
  double Begin() const { return begin_; }
  double NextBegin() const { return nextBegin_; }
  double IncomingDuration() const { return incoming_; }
  double OutgoingDuration() const { return outgoing_; }
  // The same relative to the slide start, as the object tree reads it.
  TObjectTiming TreeTiming() const;
  double GetAnchorTime(TTimeAnchor anchor) override;

  // --- what the producer sets
  // The design size of the show; the slide's content size.
  void SetDesignSize(TSizeF size) { SetContentSize(size); }
  // Where the slide's centre lies on the canvas.
  void SetCameraCentre(TPointF centre) { cameraCentre_ = centre; }
  TPointF CameraCentre() const { return cameraCentre_; }
  // The show's slide number; -1 for slides that are not show slides.
  int SlideNumber() const { return slideNumber_; }
  void SetSlideNumber(int number) { slideNumber_ = number; }
  // The scale that maps the design size onto the output, percent.
  void SetOutputScale(float scaleX, float scaleY);
  // The slide's transition: its effect and the drawing filter made from it.
  void SetTransition(TRef<TZolFilter> transition) { transition_ = std::move(transition); }
  TZolFilter* Transition() const { return transition_.get(); }
  TRefObject* Producer() const { return producer_.get(); }
  // The sections the slide was read from: the kept copies, or the shared
  // lists when no copies were asked for (none before the first read).
  const TSlideSections& Sections() const { return sections_; }

  // --- background
  const TSlideBackground& Background() const { return background_; }
  // Transition slides change their background piece by piece; colours are
  // 0xRRGGBB as stored and converted through the host.
  void SetBackgroundStyle(TBackgroundStyle style);
  void SetBackgroundPicture(std::string name);
  void SetBackgroundSize(float size);
  void SetBackgroundColor1(uint32_t rgb);
  void SetBackgroundColor2(uint32_t rgb);
  // The background pictures fetched so far (at most two).
  const TSlideBackgroundPictures& BackgroundPictures() const { return backgroundPictures_; }

  // --- transition slides
  // A transition slide shows the objects and backgrounds of the two slides
  // of its transition: the incoming ones blended over the outgoing ones by
  // BlendFraction. The transition driver sets these; the slide keeps them.
  bool IsTransitionSlide() const { return transitionSlide_; }
  void SetTransitionSlide(bool transitionSlide) { transitionSlide_ = transitionSlide; }
  // Borrows the objects (the top-level children) of OUTGOING and INCOMING
  // (either may be none).
  void SetBorrowedObjects(TZolSlide* outgoing, TZolSlide* incoming);
  const std::vector<TRef<TZolObject>>& BorrowedOutgoing() const { return borrowedOutgoing_; }
  const std::vector<TRef<TZolObject>>& BorrowedIncoming() const { return borrowedIncoming_; }
  // The background the incoming side is blended with, and how far.
  const TSlideBackground& BlendBackground() const { return blend_; }
  void SetBlendBackground(const TSlideBackground& background) { blend_ = background; }
  float BlendFraction() const { return blendFraction_; }
  void SetBlendFraction(float fraction) { blendFraction_ = fraction; }

  // --- capture into transition buffers
  // While the slide is rendered into a transition buffer it updates every frame.
  void SetCapturing(bool capturing) { capturing_ = capturing; }
  bool Capturing() const { return capturing_; }
  // In the drawer's slide-capture pass: leave the background out and draw
  // only the children after BOUNDARY (all when none).
  void SetCaptureWithoutBackground(bool withoutBackground) { captureWithoutBackground_ = withoutBackground; }
  bool CaptureWithoutBackground() const { return captureWithoutBackground_; }
  void SetCaptureBoundary(TZolObject* boundary) { captureBoundary_ = TRef<TZolObject>(boundary); }

  // --- drawing (zol_slide_draw.cpp)
  // Called after the background, before the objects.
  void SetAfterDraw(std::function<void(TDeviceDrawer&)> afterDraw) { afterDraw_ = std::move(afterDraw); }
  // The background (unless captured without it), the after-draw call, then
  // every child through the drawer.
  void Draw(TDeviceDrawer& drawer) override;
  // Once per drawer: geometry, background picture, children, and the
  // drawing filter of a transition that is itself a slide.
  void PrepareDevice(TDeviceDrawer& drawer) override;
  void ReleaseDevice(TDeviceDrawer& drawer) override;
  // The four corners of the slide on the canvas (top left, top right,
  // bottom right, bottom left) after the last geometry update.
  std::array<TPointF, 4> CanvasCorners();

  // --- mouse (zol_slide_mouse.cpp)
  // Turns a mouse event at POINT (canvas pixels) into the object under it
  // and, for a completed click, that object's action.
  TSlideMouseResult MouseEvent(uint8_t modifiers, TPointF point, TMouseEventKind kind, TMouseButton button);
  void SetMouseEnabled(bool enabled) { mouseEnabled_ = enabled; }
  bool MouseEnabled() const { return mouseEnabled_; }

  // --- tree
  // The slide's opacity, percent (dialogs fade).
  virtual float SlideOpacity() { return 100; }
  // Depth scale of the tree: z components of every object frame are
  // multiplied by it so that depth keeps its proportion to the slide height.
  float DepthFactor() const { return depthFactor_; }
  // Milliseconds from the slide start at the last evaluation.
  double SlideTime() const { return slideTime_; }
  bool PrescanDone() const { return prescanDone_; }

  TZolSlideHost* GetHost() override { return host_.get(); }
  TZolSlide& GetSlide() override { return *this; }
  TObjectFrame GetParentFrame() override;
  bool Evaluate(bool recurse, double showTime) override;
  // Skipped when nothing can have moved: same time, not capturing, unchanged.
  void Update(bool recurse, double showTime) override;
  bool UpdateGeometry(bool recurse) override;

 protected:
  void Dispose() override;
  // The background of step one of drawing (zol_slide_draw.cpp).
  void DrawBackground(TDeviceDrawer& drawer, const TSlideBackground& background);

 private:
  // Reading the sections once the times are set (zol_slide_reader.cpp).
  void ReadSections(const TSlideSections& sections, const TSlideReadOptions& options);
  // Reads the tree below SECTION's "Root" (an empty root without one) at
  // DESIGN, rescaled by FACTOR to REAL when FACTOR is positive.
  void ReadTreeOf(const TIniList* section, const TObjectTiming& design, const TObjectTiming& real,
                  double factor);
  // The size pre-scan (slide_size_prescan.cpp).
  void RunSizePrescan();
  // The holder of the current background picture, fetched on first use.
  // DRAWER (may be none) releases the textures of a picture dropped for it.
  TSlideBackgroundPicture* BackgroundPicture(TDeviceDrawer* drawer);
  // How PICTURE tiles the slide's canvas rectangle at SIZE percent.
  std::optional<TBackgroundTiling> Tiling(const TSlideBackgroundPicture& picture, float size);

  TRef<TZolSlideHost> host_;
  TRef<TRefObject> producer_;
  // Copies of the sections, when asked to keep them, and what is read.
  TRef<TIniList> mainCopy_, ownCopy_, timesCopy_;
  TSlideSections sections_;
  double slideTime_ = 0;
  TDeviceDrawer* preparedDrawer_ = nullptr;  // compared only, never called through
  bool prescanDone_ = false;
  TSlideBackground background_;
  TSlideBackground blend_;
  float blendFraction_ = 0;
  TSlideBackgroundPictures backgroundPictures_;
  double lastUpdate_ = std::numeric_limits<double>::quiet_NaN();
  TPointF cameraCentre_;
  float depthFactor_ = 0.5f;
  int slideNumber_ = -1;
  double begin_ = 0;
  double nextBegin_ = 0;
  double incoming_ = 0;
  double outgoing_ = 0;
  TRef<TZolFilter> transition_;
  bool transitionSlide_ = false;
  bool capturing_ = false;
  bool captureWithoutBackground_ = false;
  bool prescanRunning_ = false;
  bool mouseEnabled_ = true;
  TRef<TZolObject> captureBoundary_;  // one of the children, or none
  std::vector<TRef<TZolObject>> borrowedOutgoing_;
  std::vector<TRef<TZolObject>> borrowedIncoming_;
  std::function<void(TDeviceDrawer&)> afterDraw_;
};

}  // namespace zol

// TSlideProducer: turns the slide sections of one show into slides sized for
// the output: it fits the show's design size into the output (fit or cover,
// or the design size itself when fixed), makes the show's slide host with
// the camera and transition-buffer size of that output, builds show slides,
// the lead-in, transition slides and dialogs, and finds the slides that play
// at a show time. One per opened show, owned by the slide loader and used on
// its thread; the host's callbacks may be asked from any thread.
#pragma once

#include <memory>
#include <string_view>

#include "engine/timing_reader.h"
#include "foundation/ini_section.h"
#include "foundation/ref.h"
#include "model/objects/slide_host.h"
#include "model/objects/zol_dialog.h"
#include "model/objects/zol_slide.h"
#include "model/show/zol_source.h"
#include "render/geometry.h"

namespace zol {

// The two slides that play at a show time: FIRST, and SECOND when the
// transition from FIRST to the next slide runs (else the same index).
struct TSlidePair {
  int first = -1;
  int second = -1;
  friend bool operator==(const TSlidePair&, const TSlidePair&) = default;
};

class TSlideProducer : public TRefObject {
 public:
  // The default end of a transition slide's own animation, ms ("CustomEffTime").
  static constexpr double kDefaultCustomEffectTime = 2000;

  // SOURCE must exist. HOST: the show's host; none makes one over the
  // source's file accessor with this producer's camera, transition-buffer
  // size and section look-up. EFFECTRESOURCES (may be none) paints the
  // transitions' "EffectResource" pictures of the host made here.
  explicit TSlideProducer(TRef<TZolSource> source, TRef<TZolSlideHost> host = nullptr,
                          TPictureGenerator effectResources = nullptr);

  // --- output geometry
  // Fits the slides into an output of OUTPUT pixels: COVER fills it
  // (cropping), otherwise the slide fits inside; the slide takes
  // WIDTHPERCENT x HEIGHTPERCENT of the output. An internal-check failure
  // "ZeroSize of Presentation!" when the show's design height is not positive.
  void SetOutput(TSize output, bool cover, double widthPercent = 100, double heightPercent = 100);
  // The displayed slide inside the output, centred; empty when they do not meet.
  TRect GetSlideRect() const;
  TSize OutputSize() const { return output_; }
  TPointF OutputCentre() const { return centre_; }
  TSize DesignSize() const { return design_; }
  TSize DisplayedSize() const { return displayed_; }
  // Width / height of the slides; 0 while unknown.
  double SlideAspect() const { return aspect_; }
  bool Cover() const { return cover_; }
  bool FixedSize() const { return fixedSize_; }
  // Where the camera looks from: the output's centre, as far in front as the
  // output is tall (for the slide's share of it).
  TPoint3F CameraPosition() const;

  // --- slides
  // Show slide INDEX (wrapped into the slide count), read from its section,
  // sized for the output and with its transition. -1 and -2 give the
  // lead-in: the first slide's background before show time 0. None when the
  // section is missing or the slide fails to read. An internal-check
  // failure "No Slides in Presentation" for a show without slides.
  TRef<TZolSlide> CreateSlide(int index);
  // A transition slide read from SECTION: it lasts "CustomEffTime" ms and
  // fills the displayed slide.
  TRef<TZolSlide> CreateCustomSlide(const TIniSection& section);
  // The dialog NAME ("help": the first dialog marked as the help dialog);
  // none when the show has no such dialog.
  TRef<TZolDialog> CreateDialog(std::string_view name);
  // Work on copies of the project text's sections (for slides whose text
  // may change while they live).
  void SetKeepSectionCopies(bool keep) { keepCopies_ = keep; }

  // --- time line
  // The slides that play at show time TIME (rounded to whole ms), searched
  // from the slide found last time.
  TSlidePair FindSlidesAt(double time);

  TZolSource& Source() const { return *source_; }
  TZolSlideHost& Host() const { return *host_; }
  // The current show time, for the slides' containers (none until set).
  TTimingReader* Timing() const { return timing_.get(); }
  void SetTiming(TRef<TTimingReader> timing) { timing_ = std::move(timing); }

 protected:
  void Dispose() override;

 private:
  struct TOutputState;

  void ComputeDisplayedSize();
  // Scales SLIDE's root so its content fills the displayed size.
  void FitToOutput(TZolSlide& slide) const;
  TRef<TZolSlide> CreateLeadIn();
  // The end of a slide's show time at INDEX + STEPS, for the search.
  double EndOf(int index) const;
  double BeginOf(int index) const;
  TSlideSections SectionsFor(const TIniList* own) const;

  TRef<TZolSource> source_;
  TSize output_;
  TPointF centre_;
  TSize design_;
  double aspect_ = 0;
  bool cover_ = false;
  double widthPercent_ = 100;
  double heightPercent_ = 100;
  TSize displayed_;
  bool fixedSize_ = false;
  TRef<TZolSlideHost> host_;
  TRef<TTimingReader> timing_;
  int lastFound_ = -1;
  bool keepCopies_ = false;
  // What the host's callbacks read; shared, so a host that outlives the
  // producer still answers.
  std::shared_ptr<TOutputState> state_;
};

}  // namespace zol

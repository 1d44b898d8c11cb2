/*
 * Builds the show's slides, its lead-in, custom transition slides and dialogs from the source's
 * sections, and places them on the output. SetOutput must run before slides are made: it sets the
 * aspect, the displayed size, the centre and the camera. It also copies the camera and the buffer
 * size into a mutex-guarded state that the host's callbacks read. Each slide is sized, centred and
 * read, then scaled by FitToOutput to the displayed size. FindSlidesAt walks from the last index
 * found to the slides playing at a time.
 */
#include "engine/slide_producer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <string>

#include "foundation/assertion.h"
#include "foundation/case_fold.h"
#include "foundation/ini_value.h"
#include "foundation/log.h"
#include "image/color_management.h"
#include "render/device_drawer.h"

namespace zol {
namespace {

// Sizes stay far inside the int range whatever the percentages ask for.
constexpr double kMaxSide = 1 << 20;

// Zero, negative and NaN give 0, since NaN fails the comparison. Larger values are capped at
// kMaxSide before rounding, e.g. 2.5 gives 3.
int32_t RoundSide(double value) {
  if (!(value > 0)) return 0;
  return int32_t(std::round(std::min(value, kMaxSide)));
}

// A percentage that is no number or not positive counts as the whole.
double Percent(double value) {
  // E.g. -5 and NaN give 100, 1e9 gives 1e6, and 50 stays 50.
  return std::isfinite(value) && value > 0 ? std::clamp(value, 0.01, 1e6) : 100.0;
}

}  // namespace

struct TSlideProducer::TOutputState {
  std::mutex lock;  // guards the two below
  TPoint3F camera = TZolSlideHost::kDefaultCamera;
  TSize bufferSize;
};

TSlideProducer::TSlideProducer(TRef<TZolSource> source, TRef<TZolSlideHost> host,
                               TPictureGenerator effectResources)
    : source_(std::move(source)), state_(std::make_shared<TOutputState>()) {
  ZOL_CHECK(source_, "SlideProducer without Source");
  const TMainSettings& main = source_->Main();
  design_ = {main.DesignWidth(), main.DesignHeight()};
  fixedSize_ = main.FullFixedSize();
  // A host that is passed in is used as it is. None of the callbacks, folder, count or colour
  // converter below are set on it, and the effect resources are not used.
  if (host) {
    host_ = std::move(host);
    return;
  }
  TRef<TFileAccessor> accessor(source_->FileAccessor());
  host_ = MakeRef<TZolSlideHost>(accessor);
  // The callbacks capture the shared state, not this producer, so they stay valid however long the
  // host lives.
  std::shared_ptr<TOutputState> state = state_;
  host_->SetCameraCallback([state] {
    std::lock_guard guard(state->lock);
    return state->camera;
  });
  host_->SetBufferSizeCallback([state] {
    std::lock_guard guard(state->lock);
    return state->bufferSize;
  });
  host_->SetSectionLookup(
      [tree = TRef<TIniFile>(&source_->Tree())](std::string_view name) { return tree->Section(name); });
  host_->SetButtonFolder(main.Text("PathToButtons", ""));
  host_->SetSlideCount(source_->SlideCount());
  host_->SetDesignSize(design_);
  // Colours are converted only when there is an accessor and colour management is on. The alpha
  // byte is forced opaque for the conversion and stripped from the result.
  if (accessor && !TColorManagement::Process().ManagementOff())
    host_->SetColorConverter([accessor](uint32_t rgb) {
      return TColorManagement::Process().ToDisplay(0xFF000000u | rgb, &accessor->Source()) & 0xFFFFFFu;
    });
  if (effectResources)
    host_->SetPictureGenerator(TGeneratedPicture::EffectResource, std::move(effectResources));
}

void TSlideProducer::SetOutput(TSize output, bool cover, double widthPercent, double heightPercent) {
  const TMainSettings& main = source_->Main();
  // Newer projects take the design's ratio and fail on a zero design height, e.g. 1920x1080 gives
  // about 1.778.
  if (main.MinorVersion() > 12) {
    ZOL_CHECK(design_.height > 0, "ZeroSize of Presentation!");
    aspect_ = double(design_.width) / design_.height;
  } else {
    // Old projects take the output's shape unless they name a ratio.
    if (output.height != 0) aspect_ = double(output.width) / output.height;
    if (const std::optional<double> ratio = main.ScreenRatio(); ratio && std::isfinite(*ratio))
      aspect_ = *ratio;
  }
  // Negative output sides count as 0.
  output_ = {std::max(output.width, 0), std::max(output.height, 0)};
  centre_ = {output_.width / 2.0f, output_.height / 2.0f};
  cover_ = cover;
  widthPercent_ = Percent(widthPercent);
  heightPercent_ = Percent(heightPercent);
  ComputeDisplayedSize();

  // Locked so the host's callbacks always read a camera and a buffer size of the same output.
  std::lock_guard guard(state_->lock);
  state_->camera = CameraPosition();
  state_->bufferSize = GetSlideRect().Size();
}

void TSlideProducer::ComputeDisplayedSize() {
  if (fixedSize_) {
    // A fixed-size show fits its design size into the output; the percentages and cover play no
    // part.
    displayed_ = TDeviceDrawer::FitInside(design_, output_);
    return;
  }
  // The area the percentages refer to, e.g. an output width of 1000 at 50 % gives 2000.
  const double available = std::round(output_.width / widthPercent_ * 100);
  const double availableHeight = std::round(output_.height / heightPercent_ * 100);
  double width = 0, height = 0;
  // Height starts as the whole available height and width follows the aspect. A zero or non-finite
  // aspect leaves both at 0, so the displayed size is 0.
  if (aspect_ > 0 && std::isfinite(aspect_)) {
    width = std::min(std::round(availableHeight * aspect_), kMaxSide);
    height = availableHeight;
  }
  if (width > 0 && height > 0) {
    const double fitX = available / width, fitY = availableHeight / height;
    // Contain uses the smaller factor, cover the larger. E.g. available 1920x1080 at aspect 4/3
    // gives width 1440, with fitX 1.333 and fitY 1. Contain keeps 1440x1080; cover scales to
    // 1920x1440.
    const double factor = cover_ ? std::max(fitX, fitY) : std::min(fitX, fitY);
    if (factor != 1) {
      width = std::round(width * factor);
      height = std::round(height * factor);
    }
  }
  // The percentages then take their share, e.g. 1440 at 50 % gives 720.
  displayed_ = {RoundSide(width * widthPercent_ / 100), RoundSide(height * heightPercent_ / 100)};
  // Odd sides would put the slide's centre between two pixels: grown to even
  // unless the side already fills the output.
  if (displayed_.width % 2 != 0 && displayed_.width < output_.width) ++displayed_.width;
  if (displayed_.height % 2 != 0 && displayed_.height < output_.height) ++displayed_.height;
}

TRect TSlideProducer::GetSlideRect() const {
  TRect rect;
  // Centred on the output and clipped to it. E.g. output 1920x1080 with displayed 1920x1440 gives
  // top max(0, round(540 - 720)) = 0 and bottom min(1080, 1440) = 1080.
  rect.left = std::max(0, int32_t(std::round(centre_.x - displayed_.width / 2.0)));
  rect.top = std::max(0, int32_t(std::round(centre_.y - displayed_.height / 2.0)));
  rect.right = std::min(output_.width, rect.left + displayed_.width);
  rect.bottom = std::min(output_.height, rect.top + displayed_.height);
  // An empty rectangle comes back as a default TRect.
  return rect.IsEmpty() ? TRect{} : rect;
}

TPoint3F TSlideProducer::CameraPosition() const {
  // The camera sits in front of the centre at a distance of the available height, e.g. an output
  // height of 1080 at 50 % gives z = -2160.
  return {centre_.x, centre_.y, float(-output_.height / heightPercent_ * 100)};
}

void TSlideProducer::FitToOutput(TZolSlide& slide) const {
  const TSizeF content = slide.ContentSize();
  slide.SetCameraCentre(centre_);
  // The scale is a percentage of the content size, e.g. 960 displayed for content 1920 gives 50. A
  // side with no content gets 0.
  slide.SetOutputScale(content.width > 0 ? float(100.0 * displayed_.width / content.width) : 0,
                       content.height > 0 ? float(100.0 * displayed_.height / content.height) : 0);
}

TSlideSections TSlideProducer::SectionsFor(const TIniList* own) const {
  return {source_->MainSection(), own, source_->TimesSection()};
}

TRef<TZolSlide> TSlideProducer::CreateSlide(int index) {
  const int32_t count = source_->SlideCount();
  ZOL_CHECK(count > 0, "No Slides in Presentation");
  // Negative indices give the lead-in.
  if (index < 0) return CreateLeadIn();
  // Indices past the count wrap round for repetitions, e.g. with 5 slides, index 7 reads slide 2.
  const int number = index % count;
  const TIniSection* section = source_->SlideSection(number);
  // A missing section gives no slide, and nothing is logged.
  if (!section) return nullptr;
  TRef<TZolSlide> slide;
  try {
    slide = TZolSlide::Create(host_, TRef<TRefObject>(this));
    slide->SetDesignSize({float(design_.width), float(design_.height)});
    slide->SetCameraCentre(centre_);
    const TSlideTiming timing = source_->GetSlideTiming(number);
    TSlideReadOptions options;
    options.keepCopies = keepCopies_;
    slide->Read(SectionsFor(section), number, timing.incoming, timing.outgoing, options);
    FitToOutput(*slide);
    // The catalog gives the transition's designed length; the time line cut
    // it to the slide it brings in, and a transition running longer than
    // that would still be running when the slide is gone.
    TSlideEffect effect = source_->EffectForSlide(number);
    effect.duration = timing.incoming;
    if (!(effect.duration > 0)) {
      effect.effect.reset();
      effect.duration = 0;
    }
    // Every slide gets a filter, even one with no effect.
    slide->SetTransition(MakeRef<TZolFilter>(std::move(effect)));
    return slide;
  } catch (const std::exception& e) {
    LogText("Slide " + std::to_string(number) + " not loaded: " + e.what());
    return nullptr;
  }
}

TRef<TZolSlide> TSlideProducer::CreateLeadIn() {
  TRef<TZolSlide> slide;
  try {
    slide = TZolSlide::Create(host_, TRef<TRefObject>(this));
    slide->SetDesignSize({float(design_.width), float(design_.height)});
    slide->SetCameraCentre(centre_);
    const TSlideTiming timing = source_->GetSlideTiming(-1);
    TSlideReadOptions options;
    options.keepCopies = keepCopies_;
    // The lead-in reads only the first slide's background, at its own unscaled times, and its
    // filter has no effect.
    options.scaleTimes = false;
    options.content = TSlideContent::BackgroundOnly;
    slide->ReadAt(SectionsFor(source_->SlideSection(0)),
                  {timing.begin, timing.nextBegin, timing.incoming, timing.outgoing}, options);
    FitToOutput(*slide);
    slide->SetTransition(MakeRef<TZolFilter>(TSlideEffect{}));
    return slide;
  } catch (const std::exception& e) {
    LogText(std::string("Lead-in not loaded: ") + e.what());
    return nullptr;
  }
}

TRef<TZolSlide> TSlideProducer::CreateCustomSlide(const TIniSection& section) {
  TRef<TZolSlide> slide = TZolSlide::Create(host_, TRef<TRefObject>(this));
  // The design size here is the available area (the displayed size before the percentages), unlike
  // regular slides, which take the show's design size.
  slide->SetDesignSize(
      {float(displayed_.width / widthPercent_ * 100), float(displayed_.height / heightPercent_ * 100)});
  slide->SetCameraCentre(centre_);
  const double end = AsReal(section.Find("CustomEffTime"), kDefaultCustomEffectTime);
  TSlideReadOptions options;
  options.keepCopies = keepCopies_;
  options.scaleTimes = false;
  // Runs from 0 to CustomEffTime, or to the default when that value is missing or not finite, with
  // no transition lengths.
  slide->ReadAt(SectionsFor(&section), {0, std::isfinite(end) ? end : kDefaultCustomEffectTime, 0, 0},
                options);
  FitToOutput(*slide);
  return slide;
}

TRef<TZolDialog> TSlideProducer::CreateDialog(std::string_view name) {
  const TIniFile& tree = source_->Tree();
  const TIniSection* section = nullptr;
  // A name is looked up first among the main section's custom_dialogN entries, where N picks
  // section dialog_N_, and then as section dialog_NAME. "help" takes the first numbered dialog
  // section whose help key is true.
  if (!EqualNoCase(name, "help")) {
    const TMainSettings& main = source_->Main();
    // The custom dialog count is capped at the section count, so a huge count cannot make the loop
    // run on and on.
    const int32_t count = std::min(main.CustomDialogsCount(), tree.SectionCount());
    for (int32_t i = 1; i <= count && !section; ++i)
      if (EqualNoCase(main.Text("custom_dialog" + std::to_string(i), ""), name))
        section = tree.Section("dialog_" + std::to_string(i) + "_");
    if (!section) section = tree.Section("dialog_" + std::string(name));
  } else {
    // No show has more dialogs than sections.
    for (int n = 1; n <= tree.SectionCount() && !section; ++n) {
      const TIniSection* candidate = tree.Section("dialog_" + std::to_string(n) + "_");
      if (candidate && AsBool(candidate->Find("help"), false)) section = candidate;
    }
  }
  if (!section) return nullptr;

  TRef<TZolDialog> dialog = TZolDialog::Create(host_, TRef<TRefObject>(this));
  dialog->SetDesignSize(
      {float(displayed_.width / widthPercent_ * 100), float(displayed_.height / heightPercent_ * 100)});
  dialog->SetCameraCentre(centre_);
  // Dialogs pause the show unless DialogPause turns that off.
  dialog->SetPausesShow(AsBool(section->Find("DialogPause"), true));
  dialog->SetDialogName(std::string(name));
  // Starts at opacity 0 and gets one forced Update at time 0 before it is handed out.
  dialog->SetOpacity(0);
  TSlideReadOptions options;
  options.keepCopies = keepCopies_;
  options.scaleTimes = false;
  dialog->ReadAt(SectionsFor(section), {}, options);
  FitToOutput(*dialog);
  dialog->Update(true, 0);
  return dialog;
}

double TSlideProducer::EndOf(int index) const {
  return source_->GetSlideTiming(index).end;
}

double TSlideProducer::BeginOf(int index) const {
  return source_->GetSlideTiming(index).begin;
}

TSlidePair TSlideProducer::FindSlidesAt(double time) {
  // Times are rounded to whole ms; NaN and infinities count as 0.
  const double t = std::isfinite(time) ? std::round(time) : 0;
  const int32_t count = source_->SlideCount();
  // A positive show length means the slides repeat, so the index may run past the count.
  const bool endless = source_->ShowLength() > 0;
  constexpr int kLast = std::numeric_limits<int>::max() - 1;
  // The walk starts from the last index found, never below -2.
  int index = std::max(lastFound_, -2);
  // Far from the last slide (a seek, a jump through many repetitions) the
  // time line's own search comes closer than walking slide by slide.
  const int hint = source_->SlideAtTime(t);
  // E.g. with 10 slides, last found 3 and hint 40, the two are more than 12 apart, so the walk
  // starts at 40.
  if (std::llabs(int64_t(hint) - index) > int64_t(count) + 2) index = hint;
  while (index > -2 && t < EndOf(index - 1)) --index;
  while (index < kLast && EndOf(index) < t && (endless || index + 1 < count)) ++index;
  // Kept so that a call at a nearby time walks only a few steps.
  lastFound_ = index;

  TSlidePair pair{index, index};
  if (index < kLast) {
    const TSlideTiming next = source_->GetSlideTiming(index + 1);
    // The pair holds the next slide as well while the time falls inside that slide's span;
    // otherwise both members are INDEX.
    if (t >= next.begin && t <= next.end) pair.second = index + 1;
  }
  return pair;
}

void TSlideProducer::Dispose() {
  // The host keeps answering from the shared output state.
  host_ = nullptr;
  timing_ = nullptr;
  source_ = nullptr;
  TRefObject::Dispose();
}

}  // namespace zol

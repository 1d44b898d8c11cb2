// Reading a slide from the project text (TZolSlide::Read): its times, its
// background and its tree, with key frames rescaled for "ScaleMode".
#include <cmath>
#include <string>
#include <vector>

#include "foundation/case_fold.h"
#include "foundation/ini_object.h"
#include "foundation/ini_value.h"
#include "model/objects/zol_slide.h"

namespace zol {
namespace {

// Integer milliseconds of the "Times" section.
double SyncPosition(const TIniList* times, int number, double fallback) {
  if (!times) return fallback;
  return AsInt(times->Find("opt_synchpos" + std::to_string(number)), int32_t(std::round(fallback)));
}

// "ScaleTimes": the slide end, the end of the incoming transition and the
// outgoing transition's length the key frames were designed for.
TObjectTiming DesignTiming(const TIniList& own) {
  const std::vector<std::string> parts = AsList(own.Find("ScaleTimes"));
  auto part = [&parts](size_t i) -> int32_t {
    return i < parts.size() ? TextToInt(parts[i]).value_or(0) : 0;
  };
  const int64_t end = int64_t(part(0)) + part(2);
  const int32_t slideEnd = end > 2147483647 ? 2147483647 : end < -2147483647 ? -2147483647 : int32_t(end);
  return {slideEnd, part(1), part(2)};
}

TRef<TIniList> CopyOf(const TIniList* list) {
  if (!list) return nullptr;
  TRef<TIniItem> copy = list->Clone();
  return TRef<TIniList>(dynamic_cast<TIniList*>(copy.get()));
}

}  // namespace

double TZolSlide::TimeScaleFactor(TScaleMode mode, const TObjectTiming& real, const TObjectTiming& design) {
  // DESIGN.slideEnd already holds t0 + t2.
  const double t0 = double(design.slideEnd) - design.outgoingDuration;
  double factor = 0;
  switch (mode) {
    case TScaleMode::WholeSlide:
      if (design.slideEnd != 0) factor = double(real.slideEnd) / design.slideEnd;
      break;
    case TScaleMode::BeforeOutgoing:
      if (t0 != 0) factor = (double(real.slideEnd) - real.outgoingDuration) / t0;
      break;
    case TScaleMode::None:
      break;
  }
  // Designed times that run backwards scale nothing sensibly.
  return std::isfinite(factor) && factor > 0 ? factor : 0;
}

void TZolSlide::Read(const TSlideSections& sections, int slideNumber, double incoming, double outgoing,
                     TSlideReadOptions options) {
  const int32_t count = sections.times ? AsInt(sections.times->Find("opt_slidescount"), 0) : 0;
  const int a = slideNumber;
  const double begin = a <= 0 || count < a ? 0.0 : SyncPosition(sections.times, a, 0);
  const double nextBegin =
      a < 0 || a >= count ? begin : SyncPosition(sections.times, a + 1, std::round(begin));
  slideNumber_ = slideNumber;
  ReadAt(sections, {begin, nextBegin, incoming, outgoing}, options);
}

void TZolSlide::ReadAt(const TSlideSections& sections, const TSlideTimes& times, TSlideReadOptions options) {
  SetTimes(times);
  if (options.keepCopies) {
    mainCopy_ = CopyOf(sections.main);
    ownCopy_ = CopyOf(sections.own);
    timesCopy_ = CopyOf(sections.times);
    sections_ = {mainCopy_.get(), ownCopy_.get(), timesCopy_.get()};
  } else {
    mainCopy_ = ownCopy_ = timesCopy_ = nullptr;
    sections_ = sections;
  }
  ReadSections(sections_, options);
}

void TZolSlide::ReadSections(const TSlideSections& sections, const TSlideReadOptions& options) {
  const TObjectTiming real = TreeTiming();
  TObjectTiming design = real;
  double factor = 0;
  if (options.scaleTimes && sections.own) {
    const int32_t mode = AsInt(sections.own->Find("ScaleMode"), 0);
    if (mode == int32_t(TScaleMode::WholeSlide) || mode == int32_t(TScaleMode::BeforeOutgoing)) {
      const TObjectTiming designed = DesignTiming(*sections.own);
      factor = TimeScaleFactor(TScaleMode(mode), real, designed);
      if (factor > 0) design = designed;
    }
  }

  background_ = ReadSlideBackground(sections.main, sections.own, host_.get());
  backgroundPictures_.Clear();
  preparedDrawer_ = nullptr;

  ReadTreeOf(options.content == TSlideContent::Everything ? sections.own : nullptr, design, real, factor);
  // Fetched here, on the loader's thread, rather than at the first frame.
  if (background_.style == TBackgroundStyle::Picture) BackgroundPicture(nullptr);
}

void TZolSlide::ReadObjects(const TIniList& section, const TObjectTiming& timing) {
  ReadTreeOf(&section, timing, timing, 0);
}

void TZolSlide::ReadTreeOf(const TIniList* section, const TObjectTiming& design, const TObjectTiming& real,
                           double factor) {
  TRef<TIniObject> root;
  if (section)
    for (int i = 0; i < section->ObjectCount() && !root; ++i)
      if (EqualNoCase(section->ObjectAt(i)->Type(), "Root")) root = TRef<TIniObject>(section->ObjectAt(i));
  // A slide without objects reads an empty root; the shared project text is
  // left as it is.
  if (!root) root = MakeRef<TIniObject>("Container", "Root");
  prescanDone_ = false;
  Node().ReadTree(std::move(root), design);
  if (factor > 0) Node().RescaleTimes(real, true, factor);
  SetName(Node().Name());
  CreateChildren();
  MarkChanged();
}

}  // namespace zol

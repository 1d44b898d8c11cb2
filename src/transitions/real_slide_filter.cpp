/*
 * Plays a whole slide as the transition. The constructor puts the slide into capturing mode.
 * AttachBuffers points its marked pictures at the effecter's capture textures and records them, so
 * ReleaseTextures can unhook them again. SetSlides copies backgrounds and lends objects according
 * to the background mode, and SetProgress maps the progress onto the slide's own timeline.
 * DetachBuffers and Dispose undo the textures and the borrowed objects; Dispose then drops the
 * slide before the base class's own cleanup.
 */
#include "transitions/real_slide_filter.h"

#include <algorithm>
#include <cmath>

#include "foundation/assertion.h"
#include "model/kinds/zol_image.h"
#include "transitions/custom_d3d_effecter.h"

namespace zol {
namespace {

// Visits every descendant depth first, each before its own children; the object passed in is not
// visited itself.
template <class Visit>
void ForEachObject(TZolObject& object, Visit&& visit) {
  for (const TRef<TZolObject>& child : object.Children()) {
    visit(*child);
    ForEachObject(*child, visit);
  }
}

// The look of SOURCE's background, given to SLIDE piece by piece.
void TakeBackground(TZolSlide& slide, const TSlideBackground& source) {
  // Only the picture, its size, both colours and the style are taken.
  slide.SetBackgroundPicture(source.pictureName);
  slide.SetBackgroundSize(source.pictureSize);
  slide.SetBackgroundColor1(source.color1);
  slide.SetBackgroundColor2(source.color2);
  slide.SetBackgroundStyle(source.style);
}

}  // namespace

// A mode outside 1 - 3 falls back to Own while rawMode_ keeps it as given: 7 gives Own with raw 7.
TRealSlideFilter::TRealSlideFilter(TRef<TZolSlide> slide, bool transparentBackground, int32_t backgroundMode)
    : slide_(std::move(slide)),
      rawMode_(backgroundMode),
      mode_(backgroundMode >= 1 && backgroundMode <= 3 ? TBackgroundMode(backgroundMode)
                                                       : TBackgroundMode::Own) {
  ZOL_CHECK(slide_, "RealSlideFilter without slide");
  transparentBackground_ = transparentBackground;
  // Drawn over the captures every frame: its buffer pictures are the blank
  // transition buffers the captures stand in for.
  slide_->SetCapturing(true);
}

void TRealSlideFilter::ReleaseTextures() {
  for (const TRef<TZolImage>& image : attached_) image->SetEffectTexture(nullptr);
  attached_.clear();
}

void TRealSlideFilter::AttachBuffers(TCustomD3DEffecter& effecter) {
  // Earlier attachments are released first, so attaching twice leaves no picture on a previous
  // call's buffer.
  ReleaseTextures();
  ForEachObject(*slide_, [&](TZolObject& object) {
    auto* image = dynamic_cast<TZolImage*>(&object);
    if (!image) return;
    // Value 1 takes the outgoing capture and 2 the incoming one; any other value, or a missing
    // capture, leaves the picture untouched and unrecorded.
    TCustomTexture* buffer = image->ReplaceWithEffectBuffer() == 1   ? effecter.OutgoingCapture()
                             : image->ReplaceWithEffectBuffer() == 2 ? effecter.IncomingCapture()
                                                                     : nullptr;
    if (!buffer) return;
    image->SetEffectTexture(buffer);
    attached_.emplace_back(image);
  });
}

void TRealSlideFilter::DetachBuffers() {
  ReleaseTextures();
  // The borrowed objects belong to slides the cache may free before this
  // one: they are taken again every frame, never kept.
  slide_->SetBorrowedObjects(nullptr, nullptr);
}

void TRealSlideFilter::PrepareDevice(TDeviceDrawer& drawer) {
  slide_->PrepareDevice(drawer);
}

void TRealSlideFilter::SetProgress(double p) {
  // Non-finite progress counts as 0 and the rest is held to 0 .. 1, so the time stays within begin
  // and NextBegin: begin 2, NextBegin 6 and p 0.25 give time 3.
  if (!std::isfinite(p)) p = 0;
  p = std::clamp(p, 0.0, 1.0);
  // Kept for SetSlides, which uses it as the blend fraction in Blended mode.
  lastProgress_ = p;
  const double begin = slide_->Begin(), end = slide_->NextBegin();
  slide_->Update(true, begin + (end - begin) * p);
}

void TRealSlideFilter::SetSlides(TDrawItem* outgoing, TDrawItem* incoming) {
  auto* from = dynamic_cast<TZolSlide*>(outgoing);
  auto* to = dynamic_cast<TZolSlide*>(incoming);
  // A non-null item must be a slide; a null item just gives no background for that side.
  ZOL_CHECK((!outgoing || from) && (!incoming || to), "SetSlides with items that are not slides");
  switch (mode_) {
    case TBackgroundMode::Outgoing:
      if (from) TakeBackground(*slide_, from->Background());
      // Only the outgoing slide is lent; the incoming side gets null.
      slide_->SetBorrowedObjects(from, nullptr);
      break;
    case TBackgroundMode::Incoming:
      if (to) TakeBackground(*slide_, to->Background());
      slide_->SetBorrowedObjects(nullptr, to);
      break;
    case TBackgroundMode::Blended:
      if (from) TakeBackground(*slide_, from->Background());
      if (to) slide_->SetBlendBackground(to->Background());
      slide_->SetBlendFraction(float(lastProgress_));
      slide_->SetBorrowedObjects(from, to);
      break;
    case TBackgroundMode::Own:
      // Own keeps the transition slide's own background and objects.
      break;
  }
}

void TRealSlideFilter::Dispose() {
  // Detaching first, while slide_ still exists, lets DetachBuffers clear the borrowed objects on
  // it.
  DetachBuffers();
  slide_ = nullptr;
  TSlideEffFilter::Dispose();
}

}  // namespace zol

/*
 * Supplies the values of the text macros: the slide index and count, and the name, size, Exif and
 * IPTC fields of the slide's main picture. That picture is the first plain image with an image
 * index found depth-first. Metadata is read from the picture file through the host's file accessor
 * and kept in a small most-recently-used list shared under a lock. Expand hands Value to a
 * TMTParser for one line.
 */
#include "effects/text_macro_values.h"

#include <exception>

#include "effects/tmt_parser.h"
#include "foundation/log.h"
#include "model/kinds/zol_button.h"
#include "model/kinds/zol_image.h"
#include "model/kinds/zol_text.h"
#include "model/objects/slide_host.h"
#include "model/objects/zol_slide.h"
#include "package/file_accessor.h"

namespace zol {
namespace {

// Texts and buttons are images too, so they are excluded before the image test.
bool IsPlainImage(TZolObject& object) {
  if (dynamic_cast<TZolText*>(&object) || dynamic_cast<TZolButton*>(&object)) return false;
  return dynamic_cast<TZolImage*>(&object) != nullptr;
}

}  // namespace

TZolImage* FindMainPicture(TZolObject& root) {
  for (const TRef<TZolObject>& child : root.Children()) {
    // Pre-order search: a child is checked before its own children, and earlier children win.
    if (IsPlainImage(*child)) {
      auto& image = static_cast<TZolImage&>(*child);
      if (image.HasImageIndex()) return &image;
    }
    if (TZolImage* found = FindMainPicture(*child)) return found;
  }
  return nullptr;
}

TPictureMetadata TTextMacroValues::Metadata(TZolSlideHost& host, const std::string& name) {
  // The key joins the accessor's address and the file name, so the same name under two accessors
  // is cached separately.
  const std::string key = std::to_string(reinterpret_cast<uintptr_t>(host.Accessor())) + "|" + name;
  {
    std::lock_guard guard(lock_);
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
      if (it->first == key) {
        // A hit moves to the front, so the back holds the least recently used entry and is the one
        // dropped.
        kept_.splice(kept_.begin(), kept_, it);
        return kept_.front().second;
      }
  }
  // The lock is released while the file is read.
  TPictureMetadata metadata;
  try {
    if (TFileAccessor* accessor = host.Accessor())
      if (TRef<TStream> stream = accessor->OpenStream(name)) metadata = ReadPictureMetadata(*stream);
  } catch (const std::exception& e) {
    // Unreadable metadata shows as empty values.
    LogText("Text macros: no metadata from \"" + name + "\": " + e.what());
  }
  // A failed read is cached as empty metadata, so it is not retried while it stays in the list.
  std::lock_guard guard(lock_);
  kept_.emplace_front(key, metadata);
  if (kept_.size() > kKeptFiles) kept_.pop_back();
  return metadata;
}

std::string TTextMacroValues::Value(TZolText& text, std::string_view macro) {
  TZolSlideHost* host = text.GetHost();
  // Slide numbers count from 0, but the macro shows them from 1.
  if (macro == "<%SlideIndex%>") return std::to_string(text.GetSlide().SlideNumber() + 1);
  if (macro == "<%SlidesCount%>") return std::to_string(host ? host->SlideCount() : 0);

  TZolImage* main = FindMainPicture(text.GetSlide());
  // Without a main picture, every picture macro is empty.
  if (!main) return {};
  if (macro == "<%MainImg.PathNameExt%>") return main->ImageName();
  if (macro == "<%MainImg.Width%>") return main->Picture() ? std::to_string(main->PictureWidth()) : std::string();
  if (macro == "<%MainImg.Height%>") return main->Picture() ? std::to_string(main->PictureHeight()) : std::string();
  if (!host || main->ImageName().empty()) return {};

  const TPictureMetadata metadata = Metadata(*host, main->ImageName());
  if (macro == "<%MainImg.Exif.Comment%>") return metadata.exif.userComment;
  if (macro == "<%MainImg.Exif.Description%>") return metadata.exif.imageDescription;
  // Date and Time both give the full Exif date-time text.
  if (macro == "<%MainImg.Exif.Date%>" || macro == "<%MainImg.Exif.Time%>") return metadata.exif.dateTime;
  static const std::pair<std::string_view, int> kIptc[] = {
      {"<%MainImg.IPTC.DocumentTitle%>", kIptcObjectName},
      {"<%MainImg.IPTC.SpecialInstructions%>", kIptcSpecialInstructions},
      {"<%MainImg.IPTC.AuthorByline%>", kIptcByline},
      {"<%MainImg.IPTC.AuthorTitle%>", kIptcBylineTitle},
      {"<%MainImg.IPTC.City%>", kIptcCity},
      {"<%MainImg.IPTC.Sublocation%>", kIptcSublocation},
      {"<%MainImg.IPTC.ProvinceState%>", kIptcProvinceState},
      {"<%MainImg.IPTC.Country%>", kIptcCountry},
      {"<%MainImg.IPTC.OTR%>", kIptcTransmissionReference},
      {"<%MainImg.IPTC.Headline%>", kIptcHeadline},
      {"<%MainImg.IPTC.Credits%>", kIptcCredit},
      {"<%MainImg.IPTC.Source%>", kIptcSource},
      {"<%MainImg.IPTC.Copyright%>", kIptcCopyrightNotice},
      {"<%MainImg.IPTC.CaptionDescription%>", kIptcCaption},
      {"<%MainImg.IPTC.CaptionWriter%>", kIptcCaptionWriter},
  };
  for (const auto& [name, dataset] : kIptc)
    if (macro == name) return metadata.iptc.Value(dataset);
  // A macro not recognised here expands to nothing.
  return {};
}

std::string TTextMacroValues::Expand(TZolText& text, std::string_view line) {
  const TRef<TMTParser> parser =
      MakeRef<TMTParser>([this, &text](std::string_view macro) { return Value(text, macro); });
  return parser->ExpandMacros(line);
}

}  // namespace zol

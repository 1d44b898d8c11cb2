// The values the text macros show, found for one text object: its slide's
// number and the show's slide count, and the facts of the slide's main
// picture (the first image with an "ImageIndex", depth first): its name,
// size, and the EXIF and IPTC fields read from its file. Metadata of a file
// is read once and kept (a few files, by name). TTextMacroValues is owned by
// the installed expander; its lock guards the kept metadata. Called on the
// threads that render texts.
#pragma once

#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "image/picture_metadata.h"

namespace zol {

class TZolImage;
class TZolObject;
class TZolSlideHost;
class TZolText;

// The slide's main picture: the first object below ROOT, depth first in
// child order, that is exactly an image (not a text or button) and has an
// "ImageIndex"; none without one.
TZolImage* FindMainPicture(TZolObject& root);

class TTextMacroValues {
 public:
  static constexpr size_t kKeptFiles = 16;

  // The value of MACRO for TEXT ("" when it cannot be had).
  std::string Value(TZolText& text, std::string_view macro);
  // The expansion of LINE for TEXT.
  std::string Expand(TZolText& text, std::string_view line);

 private:
  TPictureMetadata Metadata(TZolSlideHost& host, const std::string& name);

  std::mutex lock_;  // guards kept_
  std::list<std::pair<std::string, TPictureMetadata>> kept_;  // newest first
};

}  // namespace zol

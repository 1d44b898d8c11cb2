/*
 * Expands text macros. Each listed macro is found in any letter case and replaced by the
 * provider's value, which is asked for once per macro and only when the macro occurs. The path
 * macros (file name, path without extension, folder) and the date and time halves are not asked of
 * the provider under their own names. They are cut from one lazy fetch of
 * "<%MainImg.PathNameExt%>" or from the Exif date and time values. Init must be called before
 * ExpandMacros.
 */
#include "effects/tmt_parser.h"

#include <optional>

#include "foundation/assertion.h"

namespace zol {
namespace {

// Replaced in this order, before the derived macros further down; the provider always gets the
// exact spelling listed here, whatever case the line uses.
constexpr std::string_view kProvided[] = {
    "<%SlideIndex%>",
    "<%SlidesCount%>",
    "<%MainImg.Width%>",
    "<%MainImg.Height%>",
    "<%MainImg.Exif.Comment%>",
    "<%MainImg.Exif.Description%>",
    "<%MainImg.PathNameExt%>",
    "<%MainImg.IPTC.DocumentTitle%>",
    "<%MainImg.IPTC.SpecialInstructions%>",
    "<%MainImg.IPTC.AuthorByline%>",
    "<%MainImg.IPTC.AuthorTitle%>",
    "<%MainImg.IPTC.City%>",
    "<%MainImg.IPTC.Sublocation%>",
    "<%MainImg.IPTC.ProvinceState%>",
    "<%MainImg.IPTC.Country%>",
    "<%MainImg.IPTC.OTR%>",
    "<%MainImg.IPTC.Headline%>",
    "<%MainImg.IPTC.Credits%>",
    "<%MainImg.IPTC.Source%>",
    "<%MainImg.IPTC.Copyright%>",
    "<%MainImg.IPTC.CaptionDescription%>",
    "<%MainImg.IPTC.CaptionWriter%>",
};

// Lowers only ASCII A to Z, so every other byte must match exactly.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Plain scan starting at FROM. Returns npos for an empty pattern, for a text shorter than the
// pattern, or for a FROM past the end; e.g. "ab<%slideindex%>" with "<%SlideIndex%>" from 0 gives
// 2.
size_t FindNoCase(std::string_view text, std::string_view pattern, size_t from) {
  if (pattern.empty() || text.size() < pattern.size()) return std::string_view::npos;
  for (size_t i = from; i + pattern.size() <= text.size(); ++i) {
    size_t j = 0;
    while (j < pattern.size() && Lower(text[i + j]) == Lower(pattern[j])) ++j;
    if (j == pattern.size()) return i;
  }
  return std::string_view::npos;
}

// Replaces every MACRO in TEXT by the value VALUE gives (asked once, and
// only when the macro occurs). The search goes on after each inserted
// value, so a value that itself contains the macro cannot loop.
template <class Value>
void ReplaceAll(std::string& text, std::string_view macro, Value&& value) {
  size_t at = FindNoCase(text, macro, 0);
  if (at == std::string::npos) return;
  const std::string replacement = value();
  while (at != std::string::npos) {
    text.replace(at, macro.size(), replacement);
    // With macro "<%X%>" and replacement "a<%X%>", the next search starts just past the inserted
    // seven bytes, so the copy inside the replacement stays as it is.
    at = FindNoCase(text, macro, at + replacement.size());
  }
}

// Both kinds of slash count as a separator.
size_t LastSeparator(std::string_view path) {
  return path.find_last_of("\\/");
}

std::string FileNameExt(std::string_view path) {
  const size_t slash = LastSeparator(path);
  // For "C:\pics\a.jpg" this gives "a.jpg"; a path without a separator is returned whole.
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// PATH without its extension (a dot in a folder name is no extension).
std::string WithoutExtension(std::string_view path) {
  const size_t slash = LastSeparator(path);
  // For "C:\my.dir\photo" the only dot lies before the last slash, so the path stays whole;
  // "a.b.jpg" gives "a.b".
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::string(path);
  return std::string(path.substr(0, dot));
}

std::string FolderPath(std::string_view path) {
  const size_t slash = LastSeparator(path);
  // Keeps the trailing separator: "C:\pics\a.jpg" gives "C:\pics\", and a bare file name gives "".
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string FolderName(std::string_view path) {
  const size_t last = LastSeparator(path);
  if (last == std::string_view::npos) return {};
  const std::string_view before = path.substr(0, last);
  const size_t previous = LastSeparator(before);
  // The last folder name before the file: "C:\pics\a.jpg" and "pics/a.jpg" both give "pics"; a
  // bare file name gives "".
  return std::string(previous == std::string_view::npos ? before : before.substr(previous + 1));
}

}  // namespace

void TMTParser::Init(TProvider provider) {
  provider_ = std::move(provider);
  // Ready only when the provider holds a callable; an empty function leaves ExpandMacros failing
  // its check.
  ready_ = bool(provider_);
}

std::span<const std::string_view> TMTParser::ProvidedMacros() {
  return kProvided;
}

std::string TMTParser::ExpandMacros(std::string_view line) const {
  if (!ready_) ZOL_CHECK_FAILED("TMTParser not Initialized");
  std::string text(line);
  // Nothing to do for a line without any macro opening.
  if (text.find("<%") != std::string::npos) {
    // The provider is asked with the canonical spelling held in kProvided, not with the case found
    // in the line.
    for (std::string_view macro : kProvided) ReplaceAll(text, macro, [&] { return provider_(macro); });

    // The path is fetched at most once and shared by the five path macros; it is never fetched
    // when none of them occurs.
    std::optional<std::string> path;
    auto pathValue = [&]() -> const std::string& {
      if (!path) path = provider_("<%MainImg.PathNameExt%>");
      return *path;
    };
    ReplaceAll(text, "<%MainImg.FileName%>", [&] { return WithoutExtension(FileNameExt(pathValue())); });
    ReplaceAll(text, "<%MainImg.PathName%>", [&] { return WithoutExtension(pathValue()); });
    ReplaceAll(text, "<%MainImg.FileNameExt%>", [&] { return FileNameExt(pathValue()); });
    ReplaceAll(text, "<%MainImg.FolderPath%>", [&] { return FolderPath(pathValue()); });
    ReplaceAll(text, "<%MainImg.FolderName%>", [&] { return FolderName(pathValue()); });

    ReplaceAll(text, "<%MainImg.Exif.Date%>", [&] {
      const std::string when = provider_("<%MainImg.Exif.Date%>");
      // The part before the first space of the provider's value, or the whole value when there is
      // no space; e.g. "A B" gives "A".
      return when.substr(0, when.find(' '));
    });
    ReplaceAll(text, "<%MainImg.Exif.Time%>", [&] {
      const std::string when = provider_("<%MainImg.Exif.Time%>");
      const size_t space = when.find(' ');
      // The part after the first space, or "" when the value has no space; e.g. "A B" gives "B".
      return space == std::string::npos ? std::string() : when.substr(space + 1);
    });
  }
  if (text.empty()) text = " ";
  return text;
}

}  // namespace zol

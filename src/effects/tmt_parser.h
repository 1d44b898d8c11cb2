// TMTParser: replaces the macros of a text line ("<%SlideIndex%>",
// "<%MainImg.FileName%>", ...) by the values its provider gives, in the
// fixed order the macros are listed, matching them in any letter case. A
// text object owns one; used on the thread that renders the text.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/ref.h"

namespace zol {

class TMTParser : public TRefObject {
 public:
  // The value of one macro (the canonical spelling, e.g. "<%SlidesCount%>").
  using TProvider = std::function<std::string(std::string_view macro)>;

  TMTParser() = default;
  explicit TMTParser(TProvider provider) { Init(std::move(provider)); }
  void Init(TProvider provider);

  // LINE with every macro replaced; an empty result is one space. Raises
  // the internal-check failure "TMTParser not Initialized" before Init.
  std::string ExpandMacros(std::string_view line) const;

  // The macros the provider is asked for, in the order they are replaced.
  static std::span<const std::string_view> ProvidedMacros();

 private:
  TProvider provider_;
  bool ready_ = false;
};

}  // namespace zol

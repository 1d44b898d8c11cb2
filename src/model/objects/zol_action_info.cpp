#include "model/objects/zol_action_info.h"

#include <array>
#include <utility>

#include "foundation/ini_value.h"

namespace zol {
namespace {

// Keywords are plain ASCII; comparing them letter by letter keeps a folded
// non-ASCII character from passing for one of their letters.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (size_t i = 0; i < lowerPrefix.size(); ++i)
    if (Lower(text[i]) != lowerPrefix[i]) return false;
  return true;
}

bool EqualsNoCase(std::string_view text, std::string_view lowerKeyword) {
  return text.size() == lowerKeyword.size() && StartsWithNoCase(text, lowerKeyword);
}

constexpr std::array<std::pair<std::string_view, TActionCode>, 11> kWholeKeywords = {{
    {"exit", TActionCode::Exit},
    {"nextslide", TActionCode::NextSlide},
    {"prevslide", TActionCode::PrevSlide},
    {"help", TActionCode::Help},
    {"gotofirstslide", TActionCode::GotoSlide},
    {"pause", TActionCode::Pause},
    {"print", TActionCode::Print},
    {"stop", TActionCode::Stop},
    {"closedialog", TActionCode::CloseDialog},
    {"saveslide", TActionCode::SaveSlide},
    {"changeprinter", TActionCode::ChangePrinter},
}};

// Longer prefixes first, so "runappandexit(" is not taken for "runapp(".
constexpr std::array<std::pair<std::string_view, TActionCode>, 7> kQuotedKeywords = {{
    {"openwebsite(", TActionCode::OpenWebsite},
    {"writeemail(", TActionCode::WriteEmail},
    {"runappandexit(", TActionCode::RunAppAndExit},
    {"runapp(", TActionCode::RunApp},
    {"runpresentationandreturn(", TActionCode::RunPresentationAndReturn},
    {"runpresentation(", TActionCode::RunPresentation},
    {"opendialog(", TActionCode::OpenDialog},
}};

}  // namespace

TZolActionInfo ParseAction(std::string_view text) {
  TZolActionInfo action;
  for (const auto& [keyword, code] : kWholeKeywords)
    if (EqualsNoCase(text, keyword)) {
      action.code = code;  // "gotofirstslide" keeps number 0
      return action;
    }
  constexpr std::string_view kGotoSlide = "gotoslide(";
  if (StartsWithNoCase(text, kGotoSlide)) {
    // Everything up to the closing parenthesis: a slide number or a slide id.
    const std::string_view argument = text.substr(kGotoSlide.size(), text.size() - kGotoSlide.size() - 1);
    action.code = TActionCode::GotoSlide;
    if (const std::optional<int32_t> number = TextToInt(argument)) {
      action.number = *number;
    } else {
      action.number = -1;
      action.text = std::string(argument);
    }
    return action;
  }
  for (const auto& [keyword, code] : kQuotedKeywords)
    if (StartsWithNoCase(text, keyword)) {
      // The argument sits in double quotes inside the parentheses: one
      // character after the parenthesis and two before the end are dropped.
      action.code = code;
      const size_t first = keyword.size() + 1;
      if (text.size() >= first + 2) action.text = std::string(text.substr(first, text.size() - first - 2));
      return action;
    }
  return action;
}

}  // namespace zol

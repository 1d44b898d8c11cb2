/*
 * Parses skin values. Lists are split into trimmed parts, numbers are read strictly with a
 * fallback, and button bounds are built from a four-part list read as x, y, width, height.
 */
#include "overlay/skin_values.h"

#include <charconv>

#include "foundation/assertion.h"

namespace zol {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::vector<std::string> SplitSkinList(std::string_view text) {
  std::vector<std::string> parts;
  // Blank text yields no parts; any other text yields at least one. For example, "a,,b," gives a,
  // an empty part, b and a final empty part. Quote characters stay in the parts.
  if (Trim(text).empty()) return parts;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] == '"') quoted = !quoted;
    if (i == text.size() || (text[i] == ',' && !quoted)) {
      parts.emplace_back(Trim(text.substr(start, i - start)));
      start = i + 1;
    }
  }
  return parts;
}

int32_t SkinInt(std::string_view text, int32_t fallback) {
  text = Trim(text);
  // from_chars rejects a leading plus, so it is dropped first. Trailing text such as "12px", or a
  // value beyond int32, returns FALLBACK.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return fallback;
  return value;
}

TRect SkinButtonBounds(std::string_view text) {
  const std::vector<std::string> parts = SplitSkinList(text);
  if (parts.size() != 4)
    ZOL_CHECK_FAILED(
        "Bounds should contains 4 values. For example: BtnTextureNormalBounds=0,0,20,20. But ZOL found only " +
        std::to_string(parts.size()) + " values.");
  // Example: "10, 5, 20, 30" gives the rectangle 10,5 .. 30,35.
  const int32_t x = SkinInt(parts[0]), y = SkinInt(parts[1]), w = SkinInt(parts[2]), h = SkinInt(parts[3]);
  return {x, y, x + w, y + h};
}

}  // namespace zol

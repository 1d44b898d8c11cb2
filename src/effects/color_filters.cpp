/*
 * Implements the per-pixel colour filters. Each Prepare reads its parameters and precomputes what
 * ApplyPixel needs: slopes and offsets for the linear kinds, a 256-entry table for Levels, and
 * 256ths for the colourisations and HSL. ApplyPixel then maps one pixel from that state alone and
 * returns it opaque. The colourisations share one ApplyPixel that moves each channel toward a
 * kind-specific Target. ParamInfo lists the editable parameters of the kinds that override it, and
 * ParseFilterColor reads the Color item.
 */
#include "effects/color_filters.h"

#include <cmath>
#include <numbers>

#include "effects/hsl_color.h"
#include "foundation/ini_value.h"

namespace zol {
namespace {

// I = 0 is blue, 1 green and 2 red, matching the blue-first arrays below.
int Channel(uint32_t argb, int i) {
  return int((argb >> (8 * i)) & 0xFF);
}

uint32_t Pack(const std::array<int, 3>& bgr) {
  // Alpha is always set to opaque, so every filter drops the input's alpha.
  return 0xFF000000u | (uint32_t(bgr[2]) << 16) | (uint32_t(bgr[1]) << 8) | uint32_t(bgr[0]);
}

int RoundHalfEven(double v) {
  // Under the default rounding mode, ties go to the even neighbour: 0.5 gives 0 and 1.5 gives 2.
  return int(std::nearbyint(v));
}

}  // namespace

// Only spaces are trimmed. The '#' form needs exactly six hex digits, read as RRGGBB, so "#FF8000"
// gives 0xFF8000.
std::optional<uint32_t> ParseFilterColor(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  if (text.front() == '#') {
    if (text.size() != 7) return std::nullopt;
    uint32_t value = 0;
    for (char c : text.substr(1)) {
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return std::nullopt;
      value = value * 16 + uint32_t(digit);
    }
    return value;
  }
  // Each part is clamped to a byte and shifted in red first, so "255,128,0" gives 0xFF8000. Fewer
  // than three parts fail, and any text after the third part is not read.
  if (text.find(',') != std::string_view::npos) {
    uint32_t value = 0;
    int parts = 0;
    size_t pos = 0;
    while (pos <= text.size() && parts < 3) {
      size_t comma = text.find(',', pos);
      if (comma == std::string_view::npos) comma = text.size();
      const std::optional<int32_t> part = TextToInt(text.substr(pos, comma - pos));
      if (!part) return std::nullopt;
      value = (value << 8) | uint32_t(ClampByte(*part));
      ++parts;
      pos = comma + 1;
    }
    return parts == 3 ? std::optional<uint32_t>(value) : std::nullopt;
  }
  // A plain number keeps its low 24 bits, so 16744448 gives 0xFF8000.
  if (std::optional<int64_t> number = TextToInt64(text)) return uint32_t(*number) & 0xFFFFFFu;
  return std::nullopt;
}

// Linear.
uint32_t TLinearGenerator::ApplyPixel(uint32_t argb) const {
  std::array<int, 3> out;
  for (int i = 0; i < 3; ++i) {
    const double v = Channel(argb, i) * k_[size_t(i)] + d_[size_t(i)];
    // Clamping before truncation keeps the int64 conversion in range; NaN or infinity gives 0.
    out[size_t(i)] = std::isfinite(v) ? ClampByte(int64_t(std::trunc(std::clamp(v, -1e6, 1e6)))) : 0;
  }
  return Pack(out);
}

bool TLinearGenerator::Prepare() {
  const double k = Number("k", 1, -1e4, 1e4);
  // D is a fraction of full scale, so 0.5 adds 127.5 to every channel.
  const double d = Number("d", 0, -1e4, 1e4) * 255;
  k_.fill(k);
  d_.fill(d);
  return true;
}

bool TBrightContrastGenerator::Prepare() {
  const int b = int(Number("Bright", 0, -100, 100));
  const int c = int(Number("Contrast", 0, -100, 100));
  // The slope is the cotangent of (100 - Contrast) * pi / 400 radians. Contrast 0 gives pi/4 and
  // slope 1, and 50 gives pi/8 and slope 2.414. Contrast 100 gives angle 0, taken as slope 10000,
  // and -100 gives pi/2, a slope near 0.
  const float angle = float((100 - c) * std::numbers::pi * 0.0025);
  double k;
  if (std::fabs(angle) <= 0.001f) {
    k = 10000;
  } else {
    k = std::min(10000.0, std::max(0.0, 1 / std::tan(double(angle))));
    // The single-precision angle misses a quarter turn by a hair; a contrast
    // of 0 must leave the slope exactly 1, or every level above the middle
    // would lose one step to the truncation.
    if (std::fabs(k - 1) < 1e-6) k = 1;
  }
  // The offset pivots the slope about 127.5 and then adds Bright in levels: with Bright 0 and
  // slope 2.414, 127.5 still maps to 127.5.
  const double d = ((1 - k) * 0.5 + k * b / 255.0) * 255;
  k_.fill(k);
  d_.fill(d);
  return true;
}

std::vector<TColorFilterParam> TBrightContrastGenerator::ParamInfo() const {
  return {{"Bright", "Brightness", TColorFilterParam::TType::Number, 0, 100, -100},
          {"Contrast", "Contrast", TColorFilterParam::TType::Number, 0, 100, -100}};
}

bool TInvertColor::Prepare() {
  // Slope -1 with offset 255 turns 0 into 255 and 200 into 55.
  k_.fill(-1);
  d_.fill(255);
  return true;
}

// Levels.
bool TLevelsGenerator::Prepare() {
  const int lo = int(Number("Min", 0, 0, 255));
  const int hi = int(Number("Max", 255, 0, 255));
  const double m = Number("Med", 0, -100, 100);
  // With equal bounds the scale is 1, so every level above Min becomes 255 and the rest become 0.
  const double scale = hi == lo ? 1.0 : 1.0 / (hi - lo);
  // Med 0 gives gamma 1, 50 gives 1/3 (brighter) and -50 gives 3 (darker). At -100 the formula
  // would divide by zero, so the gamma is set to 10 directly; 100 gives 0, which is raised to 0.1.
  double gamma = m == -100 ? 10.0 : (100 - m) / (m + 100);
  gamma = std::clamp(gamma, 0.1, 10.0);
  for (int x = 0; x < 256; ++x) {
    // Levels at or below Min map to 0; levels above Max give t > 1 and clamp to 255.
    const double t = std::max(0, x - lo) * scale;
    const double p = t > 0 ? std::pow(t, gamma) : 0;
    // The scale is a reciprocal, so t * 255 may land a hair below a whole
    // level (33 / 255 * 255 = 32.999...); the nudge keeps the default
    // levels the identity.
    map_[size_t(x)] = uint8_t(ClampByte(int64_t(std::trunc(std::min(p * 255 + 1e-9, 1e6)))));
  }
  return true;
}

uint32_t TLevelsGenerator::ApplyPixel(uint32_t argb) const {
  std::array<int, 3> out;
  // All three channels share the one table.
  for (int i = 0; i < 3; ++i) out[size_t(i)] = map_[size_t(Channel(argb, i))];
  return Pack(out);
}

std::vector<TColorFilterParam> TLevelsGenerator::ParamInfo() const {
  return {{"Min", "Min", TColorFilterParam::TType::Number, 0, 255, 0},
          {"Med", "Med", TColorFilterParam::TType::Number, 0, 100, -100},
          {"Max", "Max", TColorFilterParam::TType::Number, 255, 255, 0}};
}

// Colourisations.
bool TColorizationGenerator::Prepare() {
  const double a = Number("Amount", 100, 0, 100);
  // Amount in percent becomes 256ths: 100 gives 256, a full move to the target, and 50 gives 128.
  amount_ = RoundHalfEven(a * 0.01 * 256);
  const TIniObject* source = Source();
  // No source, no Color item or unreadable text all give black.
  const uint32_t color = ParseFilterColor(AsString(source ? source->Find("Color") : nullptr)).value_or(0);
  color_ = {int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)};
  return true;
}

int TColorizationGenerator::Target(int /*x*/, int c, int l) const {
  // The target is the luminance scaled by the colour byte: L = 128 with C = 200 gives 200. Results
  // above 255 are clamped in ApplyPixel.
  return (l * c) >> 7;
}

int TColorMultiply::Target(int x, int c, int /*l*/) const {
  // Multiplies by C in 256ths: X = 200 with C = 128 gives 100.
  return (c * x) / 256;
}

int TDoubleColorMultiply::Target(int x, int c, int /*l*/) const {
  // Multiplies by C in 128ths, so C = 128 keeps X unchanged; C = 255 with X = 200 gives 398, which
  // is capped at 255.
  return std::min(255, (c * x) >> 7);
}

uint32_t TColorizationGenerator::ApplyPixel(uint32_t argb) const {
  const int b = Channel(argb, 0), g = Channel(argb, 1), r = Channel(argb, 2);
  const int l = (r * 13933 + g * 46871 + b * 7471) >> 16;
  std::array<int, 3> out;
  for (int i = 0; i < 3; ++i) {
    const int x = Channel(argb, i);
    const int t = Target(x, color_[size_t(i)], l);
    // For example, X = 100 with target 200 and Amount 128 moves to 150.
    const int q = (amount_ * (t - x)) / 256;  // C++ division truncates toward zero
    out[size_t(i)] = std::clamp(x + q, 0, 255);
  }
  return Pack(out);
}

std::vector<TColorFilterParam> TColorizationGenerator::ParamInfo() const {
  return {{"Color", "Color", TColorFilterParam::TType::Color, 0, 0, 0},
          {"Amount", "Amount", TColorFilterParam::TType::Number, 100, 100, 0}};
}

std::string TColorizationGenerator::DisplayName() const {
  const TIniObject* source = Source();
  const std::string preset = AsString(source ? source->Find("Preset") : nullptr);
  if (preset.empty()) return std::string(TypeName());
  // Only the preset text before the first ';' is shown: Preset "Warm;x" gives the type name
  // followed by ": Warm".
  return std::string(TypeName()) + ": " + preset.substr(0, preset.find(';'));
}

void TColorizationGenerator::SetParamText(int index, std::string_view text) {
  // The base stores the value first; the Preset item is removed for any INDEX, Amount included.
  TObjectFilter::SetParamText(index, text);
  // A colour set by hand is no preset any more.
  if (TIniObject* source = Identity().source.get())
    if (TIniItem* preset = source->Find("Preset")) source->Remove(preset);
}

// HSL.
bool THSLGenerator::Prepare() {
  // Hue degrees become 256ths of a turn, rounded, so 90 gives 64; saturation and lightness
  // percentages become 256ths, so 50 gives 128.
  dh_ = RoundHalfEven(Number("Hue", 0, -180, 180) / 360 * 256);
  ds_ = RoundHalfEven(Number("Saturation", 0, -100, 100) * 2.56);
  dl_ = RoundHalfEven(Number("Lightness", 0, -100, 100) * 2.56);
  return true;
}

uint32_t THSLGenerator::ApplyPixel(uint32_t argb) const {
  const THsl hsl = ShiftHsl(RgbToHsl(Channel(argb, 2), Channel(argb, 1), Channel(argb, 0)), dh_, ds_, dl_);
  return 0xFF000000u | HslToRgb(hsl);
}

std::vector<TColorFilterParam> THSLGenerator::ParamInfo() const {
  return {{"Hue", "Hue", TColorFilterParam::TType::Number, 0, 180, -180},
          {"Saturation", "Saturation", TColorFilterParam::TType::Number, 0, 100, -100},
          {"Lightness", "Lightness", TColorFilterParam::TType::Number, 0, 100, -100}};
}

}  // namespace zol

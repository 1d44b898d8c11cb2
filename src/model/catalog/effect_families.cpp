/*
 * Maps the built-in transition families to their names and palette "stdidx" numbers, and turns a
 * settings view into a TZolEffect of one family. Both lookups scan the kFamilies table in order.
 * ReadFamilyEffect wraps the view in a TFamilyReader, whose helpers parse one key each and use the
 * family default when the value is missing or unparsable. It then fills the family's flags,
 * integers, reals and smoothline in a fixed positional layout, and drops any effect whose variant
 * count comes out as zero.
 */
#include "model/catalog/effect_families.h"

#include <array>
#include <string>

#include "foundation/case_fold.h"
#include "foundation/ini_value.h"
#include "model/catalog/effect_prop.h"

namespace zol {
namespace {

struct TFamily {
  std::string_view name;
  TEffectType type;
  int stdIndex;
};

// Numbers 0, 1 and 3 are absent because the manager gives those to its built-in entries, so
// FamilyByStdIndex answers None for them.
constexpr std::array<TFamily, 11> kFamilies = {{
    {"dissolve", TEffectType::Dissolve, 2},
    {"hourhand", TEffectType::HourHand, 4},
    {"shapes", TEffectType::Shapes, 5},
    {"gates", TEffectType::Gates, 6},
    {"page", TEffectType::Page, 7},
    {"mosaic", TEffectType::Mosaic, 8},
    {"push", TEffectType::Push, 9},
    {"slide", TEffectType::Slide, 10},
    {"curling", TEffectType::Curling, 11},
    {"flip", TEffectType::Flip, 12},
    {"swap", TEffectType::Swap, 13},
}};

// Reads the view's values with the family defaults.
class TFamilyReader {
 public:
  explicit TFamilyReader(const TEffectProp& view) : view_(view) {}

  // N option flags from a '0'/'1' string; missing characters are off.
  std::vector<uint8_t> Flags(std::string_view key, size_t n) const {
    const std::string text = view_.GetValue(key);
    std::vector<uint8_t> flags(n, 0);
    // Any character other than '1' counts as off, and characters past N are ignored: "10x11" with
    // N 4 gives {1,0,0,1}.
    for (size_t k = 0; k < n && k < text.size(); ++k) flags[k] = text[k] == '1';
    return flags;
  }
  // A single switch written as a flag string: its first character.
  uint8_t Switch(std::string_view key) const { return Flags(key, 1)[0]; }
  bool Bool(std::string_view key, bool fallback) const {
    return TextToBool(view_.GetValue(key)).value_or(fallback);
  }
  int32_t Int(std::string_view key, int32_t fallback) const {
    return TextToInt(view_.GetValue(key)).value_or(fallback);
  }
  float Real(std::string_view key, double fallback) const {
    // The fallback is a double and is narrowed to float in the same way as a parsed value.
    return float(TextToReal(view_.GetValue(key)).value_or(fallback));
  }
  double Smoothline(double fallback) const {
    // The parsed or default value passes through StoredSmoothline, so a default of 0 becomes
    // kNoSoftEdge while 0.35 is kept.
    return StoredSmoothline(TextToReal(view_.GetValue("smoothline")).value_or(fallback));
  }
  // The four-way directions are written up, left, right, down; effects keep
  // them as left, up, right, down.
  std::vector<uint8_t> FourWay() const {
    const std::vector<uint8_t> d = Flags("direction", 4);
    // Example: "0100", written with left on, gives d = {0,1,0,0} and returns {1,0,0,0}.
    return {d[1], d[0], d[2], d[3]};
  }

 private:
  const TEffectProp& view_;
};

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

TEffectType FamilyByName(std::string_view name) {
  // The first row whose name matches, ignoring case, wins.
  for (const TFamily& family : kFamilies)
    if (EqualNoCase(family.name, name)) return family.type;
  return TEffectType::None;
}

TEffectType FamilyByStdIndex(int stdIndex) {
  for (const TFamily& family : kFamilies)
    if (family.stdIndex == stdIndex) return family.type;
  return TEffectType::None;
}

double StoredSmoothline(double value) {
  // The cut is strict: 0.1 itself is kept, and 0.05 becomes kNoSoftEdge.
  return value < 0.1 ? TZolEffect::kNoSoftEdge : value;
}

std::optional<TZolEffect> ReadFamilyEffect(TEffectType type, const TEffectProp& view) {
  const TFamilyReader read(view);
  TZolEffect effect;
  effect.type = type;
  effect.name = std::string(EffectTypeName(type));
  switch (type) {
    case TEffectType::Dissolve:
      effect.flags = {read.Bool("checked", true)};
      break;
    case TEffectType::HourHand:
      effect.flags = read.Flags("action", 2);
      // The layout is positional: two action flags, then nine direction flags, eleven in all.
      Append(effect.flags, read.Flags("direction", 9));
      effect.reals = {read.Real("offset", 0)};
      effect.smoothline = read.Smoothline(0.35);
      break;
    case TEffectType::Shapes:
      effect.flags = read.Flags("action", 2);
      Append(effect.flags, read.Flags("direction", 3));
      effect.ints = {read.Int("centerx", 50), read.Int("centery", 50)};
      effect.smoothline = read.Smoothline(0);
      break;
    case TEffectType::Gates:
    case TEffectType::Page:
      effect.flags = read.Flags("direction", 8);
      effect.smoothline = read.Smoothline(0);
      break;
    case TEffectType::Mosaic:
      effect.flags = {read.Bool("checked", true)};
      // The fourth integer is the pattern seed, given when a slide gets it.
      effect.ints = {read.Int("cols", 1), read.Int("rows", 1), read.Int("appearence", 0), 0};
      break;
    case TEffectType::Push:
    case TEffectType::Slide:
      effect.flags = read.FourWay();
      break;
    case TEffectType::Curling: {
      effect.flags = read.Flags("action", 2);
      // Curling's direction string is written from the last direction to
      // the first.
      std::vector<uint8_t> directions = read.Flags("direction", 8);
      // A written "10000000" is appended as 0,0,0,0,0,0,0,1, so the flag written first lands last.
      Append(effect.flags, std::vector<uint8_t>(directions.rbegin(), directions.rend()));
      // Curling ends with twelve flags: 2 action, 8 direction, then the colour switch and the
      // volume switch.
      effect.flags.push_back(read.Switch("usecolor"));
      effect.flags.push_back(read.Switch("usevolume"));
      effect.ints = {read.Int("pipe", 1), read.Int("color", 0)};
      effect.reals = {read.Real("radius", 0), read.Real("3dvolume", 0.125)};
      break;
    }
    case TEffectType::Flip:
      effect.flags = read.FourWay();
      effect.flags.push_back(read.Switch("spin_center"));
      effect.flags.push_back(read.Switch("nonlinear_speed"));
      effect.reals = {read.Real("3dvolume", 0.5)};
      break;
    case TEffectType::Swap:
      effect.flags = read.FourWay();
      effect.reals = {read.Real("depth", 4), read.Real("distance", 1), read.Real("angle", 60)};
      break;
    default:
      // Any type outside the table, None included, yields no effect.
      return std::nullopt;
  }
  // The variants are counted only after every field is set, and an effect with none is not
  // returned, so callers never receive an empty one.
  effect.variantCount = effect.CountVariants();
  if (effect.variantCount == 0) return std::nullopt;
  return effect;
}

}  // namespace zol

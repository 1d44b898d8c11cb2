// TObjectFilter: one colour filter of a key frame's chain (levels,
// brightness and contrast, hue/saturation/lightness, colourisations,
// inversion). A filter is never run over a picture: the chain runs once over
// a lookup table, which the drawer then grades the object's pixels through.
// Each filter reads its parameters from its project object ("Prepare"),
// clamping them to their ranges. Made on the thread that reads the slide,
// applied on the drawing thread; a chain in use is not changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "effects/filter_identity.h"
#include "foundation/ref.h"
#include "render/pixel_image.h"

namespace zol {

// One parameter of a filter, for editors and for reading it.
struct TColorFilterParam {
  enum class TType { Number = 1, Color = 3, Choice = 4 };
  std::string_view key;
  std::string_view caption;
  TType type = TType::Number;
  double defaultValue = 0, maximum = 0, minimum = 0;
};

class TObjectFilter : public TRefObject {
 public:
  TObjectFilter(std::string_view typeName) : typeName_(typeName) {}

  // Binds the filter to OBJECT (identity, revision, "Disable") and prepares it.
  void Bind(const TIniObject& object);
  // Whether the filter may stand for OBJECT again: same "id" and "$rev". It
  // then rereads "Disable".
  bool Reuse(const TIniObject& object);

  // Rewrites every texel of TABLE (32-bit pixels) through this filter.
  virtual void Apply(TPixelImage& table) const;
  // One ARGB pixel through the filter; the result is opaque.
  virtual uint32_t ApplyPixel(uint32_t argb) const = 0;
  virtual double Value() const { return 0; }
  // Reads the parameters from the project object into coefficients.
  virtual bool Prepare() = 0;
  // 2: one ramp per channel suffices; 3: the channels mix, a cube is needed;
  // 1: a value filter, which yields a number.
  virtual int GradingClass() const { return 2; }
  virtual std::vector<TColorFilterParam> ParamInfo() const { return {}; }
  int ParamCount() const { return int(ParamInfo().size()); }
  virtual std::string DisplayName() const { return std::string(typeName_); }
  // The stored text of parameter INDEX ("" when it has none).
  std::string GetParamText(int index) const;
  // Stores TEXT as parameter INDEX when it differs, raising the revision by one.
  virtual void SetParamText(int index, std::string_view text);

  const TFilterIdentity& Identity() const { return identity_; }
  bool Disabled() const { return identity_.disabled; }
  int64_t Revision() const { return identity_.revision; }
  std::string_view TypeName() const { return typeName_; }

 protected:
  // A number parameter KEY of the object, clamped to [LO, HI]; DEFAULT when missing.
  double Number(std::string_view key, double defaultValue, double lo, double hi) const;
  const TIniObject* Source() const { return identity_.source.get(); }

 private:
  std::string_view typeName_;
  TFilterIdentity identity_;
  int64_t preparedRevision_ = -1;
};

// Clamps to 0..255.
inline int ClampByte(int64_t v) {
  return v < 0 ? 0 : v > 255 ? 255 : int(v);
}

}  // namespace zol

// The registered colour filters and their per-pixel formulas. Each reads
// its parameters in Prepare, clamped to their ranges; ApplyPixel is then a
// pure function of the pixel. See object_filter.h for threads.
#pragma once

#include <array>
#include <optional>

#include "effects/object_filter.h"

namespace zol {

// Per channel: v = clamp(trunc(x * k + d)).
class TLinearGenerator : public TObjectFilter {
 public:
  using TObjectFilter::TObjectFilter;
  uint32_t ApplyPixel(uint32_t argb) const override;
  bool Prepare() override;

 protected:
  std::array<double, 3> k_{1, 1, 1};  // blue, green, red
  std::array<double, 3> d_{0, 0, 0};
};

class TBrightContrastGenerator : public TLinearGenerator {
 public:
  TBrightContrastGenerator() : TLinearGenerator("BrightContrast") {}
  bool Prepare() override;
  std::vector<TColorFilterParam> ParamInfo() const override;
};

class TInvertColor : public TLinearGenerator {
 public:
  TInvertColor() : TLinearGenerator("Invert") {}
  bool Prepare() override;
};

class TLevelsGenerator : public TObjectFilter {
 public:
  TLevelsGenerator() : TObjectFilter("Levels") {}
  uint32_t ApplyPixel(uint32_t argb) const override;
  bool Prepare() override;
  std::vector<TColorFilterParam> ParamInfo() const override;

 private:
  std::array<uint8_t, 256> map_{};
};

// Moves each channel toward a target by "Amount"; the target depends on the kind.
class TColorizationGenerator : public TObjectFilter {
 public:
  TColorizationGenerator() : TObjectFilter("Colorization") {}
  uint32_t ApplyPixel(uint32_t argb) const override;
  bool Prepare() override;
  int GradingClass() const override { return 3; }
  std::vector<TColorFilterParam> ParamInfo() const override;
  std::string DisplayName() const override;
  void SetParamText(int index, std::string_view text) override;

 protected:
  explicit TColorizationGenerator(std::string_view type) : TObjectFilter(type) {}
  // The target of channel X with colour byte C; L is the pixel's luminance.
  virtual int Target(int x, int c, int l) const;

  int amount_ = 256;
  std::array<int, 3> color_{0, 0, 0};  // blue, green, red
};

class TColorMultiply : public TColorizationGenerator {
 public:
  TColorMultiply() : TColorizationGenerator("Colorisation2") {}

 protected:
  int Target(int x, int c, int l) const override;
};

class TDoubleColorMultiply : public TColorizationGenerator {
 public:
  TDoubleColorMultiply() : TColorizationGenerator("Colorisation3") {}

 protected:
  int Target(int x, int c, int l) const override;
};

class THSLGenerator : public TObjectFilter {
 public:
  THSLGenerator() : TObjectFilter("HSL") {}
  uint32_t ApplyPixel(uint32_t argb) const override;
  bool Prepare() override;
  int GradingClass() const override { return 3; }
  std::vector<TColorFilterParam> ParamInfo() const override;

 private:
  int dh_ = 0, ds_ = 0, dl_ = 0;
};

// A colour item: a number (0xRRGGBB written in decimal), "#RRGGBB" or "r,g,b".
std::optional<uint32_t> ParseFilterColor(std::string_view text);

}  // namespace zol

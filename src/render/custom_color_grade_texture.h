// TCustomColorGradeTexture: the lookup table a colour grade samples: a
// 32 x 32 x 32 volume (Cube) or a 256-wide ramp (Ramp), started from a
// source table or the identity and passed through a filter chain. Cubes are
// built in the program's cube layout (render/lookup_cube.h) and turned into
// the volume's texel order only when written to the device. Registered with
// its screen; drawing thread.
#pragma once

#include "render/color_grade_mode.h"
#include "render/custom_coloring_texture.h"
#include "render/lookup_table_filter.h"
#include "render/pixel_image.h"

namespace zol {

class TCustomColorGradeTexture : public TCustomColoringTexture {
 public:
  static constexpr int kCubeSize = 32;
  static constexpr int kRampWidth = 256;
  static constexpr int kRampHeight = 1;

  // A cube for MODE Cube, else a ramp. SOURCE (may be none) replaces the
  // identity as the starting table: a cube in the cube layout, or a ramp
  // whose first row counts; a source of another shape is ignored. FILTERS
  // (may be none) is baked on top.
  TCustomColorGradeTexture(T3DScreen& screen, TColorGradeMode mode, TRef<TPixelImage> source,
                           TRef<TLookupTableFilter> filters);

  TRef<TBaseTexture> GetTexture() override;
  TColorGradeMode Mode() const { return mode_; }

  // The cube or ramp as it goes to the device, in system memory: the source
  // (or identity) with the filters applied. A cube in the cube layout.
  TRef<TPixelImage> BuildTable() const;

  // The starting ramp: texel x of every row is (x, x, x).
  static void FillIdentityRamp(TPixelImage& table);

 private:
  TColorGradeMode mode_;
  TRef<TPixelImage> source_;
  TRef<TLookupTableFilter> filters_;
};

}  // namespace zol

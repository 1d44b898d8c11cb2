/*
 * Builds a colour grade's lookup table in system memory and uploads it as a device texture on
 * demand. BuildTable takes a fitting source or the identity as the starting table and runs the
 * filter chain over it. GetTexture copies the result into a new 32³ volume for Cube, or a 256 x 1
 * texture otherwise, and hands it to Adopt. A device texture already held is returned as it is.
 */
#include "render/custom_color_grade_texture.h"

#include <vector>

#include "foundation/log.h"
#include "render/color.h"
#include "render/lookup_cube.h"
#include "render/renderer_3d.h"
#include "render/screen_3d.h"
#include "render/texture_3d.h"
#include "render/volume_texture.h"

namespace zol {

TCustomColorGradeTexture::TCustomColorGradeTexture(T3DScreen& screen, TColorGradeMode mode,
                                                   TRef<TPixelImage> source, TRef<TLookupTableFilter> filters)
    : TCustomColoringTexture(screen), mode_(mode), source_(std::move(source)), filters_(std::move(filters)) {}

void TCustomColorGradeTexture::FillIdentityRamp(TPixelImage& table) {
  std::vector<uint32_t> row(static_cast<size_t>(table.Width()));
  // Texel x gets x in red, green and blue with full alpha; for example, x = 200 gives 0xFFC8C8C8.
  for (int x = 0; x < table.Width(); ++x) row[size_t(x)] = PackColor(uint8_t(x), uint8_t(x), uint8_t(x), 255);
  for (int y = 0; y < table.Height(); ++y) table.WriteRow(y, 0, table.Width(), row.data());
}

TRef<TPixelImage> TCustomColorGradeTexture::BuildTable() const {
  if (mode_ == TColorGradeMode::Cube) {
    auto table = MakeRef<TPixelImage>(kCubeWidth, kCubeHeight, TPixelFormat::kARGB32);
    if (source_ && IsCubeTable(*source_)) {
      table->CopyFrom(*source_);
    } else {
      if (source_) LogText("Colour grade source ignored (not a 32 x 1024 cube)");
      FillIdentityCube(*table);
    }
    if (filters_) filters_->ApplyToTable(*table);
    return table;
  }
  auto table = MakeRef<TPixelImage>(kRampWidth, kRampHeight, TPixelFormat::kARGB32);
  // Any mode but Cube, None included, builds a ramp. A source is copied only with exactly 256
  // columns and at least one row.
  if (source_ && source_->Width() == kRampWidth && source_->Height() >= 1)
    table->CopyFrom(*source_);
  else
    FillIdentityRamp(*table);
  // The ramp's first row is the table; the filters see only that.
  if (filters_) filters_->ApplyToTable(*table);
  return table;
}

TRef<TBaseTexture> TCustomColorGradeTexture::GetTexture() {
  if (DeviceTexture()) return TRef<TBaseTexture>(DeviceTexture());
  TRef<T3DRenderer> renderer(Screen() ? Screen()->UsableRenderer() : nullptr);
  if (!renderer) return nullptr;
  TRef<TPixelImage> table = BuildTable();
  if (mode_ == TColorGradeMode::Cube) {
    TRef<TVolumeTexture> cube = renderer->CreateVolumeTexture(kCubeSize, kCubeSize, kCubeSize);
    if (!cube) return nullptr;
    TRef<TPixelImage> box = cube->LockBox(0, nullptr);
    // Every failed create, lock or unlock returns none without adopting, so the next call rebuilds
    // the table and tries again.
    if (!box) return nullptr;
    CopyCubeToVolume(*table, *box);
    if (!cube->UnlockBox(0, box.get())) return nullptr;
    Adopt(cube);
    return cube;
  }
  TRef<T3DTexture> ramp = renderer->CreateTexture(TTextureKind::ARGB, kRampWidth, kRampHeight, false);
  if (!ramp) return nullptr;
  TRef<T3DSurface> surface = ramp->GetSurface(0);
  TRef<TPixelImage> level = surface ? surface->Lock(nullptr, false) : nullptr;
  if (!level) return nullptr;
  level->CopyFrom(*table);
  if (!surface->Unlock(level.get())) return nullptr;
  Adopt(ramp);
  return ramp;
}

}  // namespace zol

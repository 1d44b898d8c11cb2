// TTiledTexture: a picture as device textures: its bitmap at one pyramid
// level cut into tiles no larger than the device allows (each sharing a
// border with its neighbours), plus a small reduced copy that stands in for
// tiles not on the device yet. Tiles go to the device a few at a time
// (Upload, with a byte budget), so a large picture never stalls a frame;
// drawing shows what is there and the stand-in elsewhere. The pixels are
// kept once, by the tiles, for rebuilding after device loss. Owned by a
// texture store (TTextureWrapper); drawing thread.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/ref.h"
#include "render/drawer/tile_settings.h"
#include "render/drawer/tile_texture.h"
#include "render/drawer/tiled_draw.h"
#include "render/geometry.h"
#include "render/image_texture.h"

namespace zol {

class T3DScreen;

class TTiledTexture : public TRefObject {
 public:
  // The longest side of the stand-in copy.
  static constexpr int kStandInSide = 256;

  // BITMAP is the picture halved SETTINGS.level times (or the nearest the
  // decoder gave); FULLSIZE the picture's full size, which draw positions
  // refer to.
  TTiledTexture(T3DScreen& screen, TRef<TPixelImage> bitmap, TSize fullSize, const TTileSettings& settings);

  const TTileSettings& Settings() const { return settings_; }
  TSize FullSize() const { return fullSize_; }
  TSize BitmapSize() const { return {bitmap_->Width(), bitmap_->Height()}; }
  int TileCount() const { return int(tiles_.size()); }
  // Tiles whose device texture exists now.
  int TilesOnDevice() const;
  bool Complete() const { return TilesOnDevice() == TileCount(); }
  // The bytes a tile's device texture takes (all levels).
  int64_t TileBytes(int index) const;
  const TTileTexture& Tile(int index) const { return *tiles_[size_t(index)]; }

  // Puts tiles not on the device there, in order, until BUDGET bytes are
  // spent (a negative budget has no limit; at least one tile goes when the
  // budget is positive). Answers the bytes spent.
  int64_t Upload(int64_t budget);
  // Draws DRAW: tiles on the device at full detail, tiles still missing
  // from the stand-in. Missing tiles the draw needs go to the device first
  // while BUDGET (bytes; negative: no limit) allows; what they take is
  // subtracted from it.
  void Draw(T3DScreen& screen, const TTiledDraw& draw, int64_t& budget);

 protected:
  void Dispose() override;

 private:
  bool UploadTile(int index, int64_t& budget);
  void ApplySampling(TCustomTexture& texture, const TTiledDraw& draw) const;

  TRef<TPixelImage> bitmap_;
  TSize fullSize_;
  TTileSettings settings_;
  // The part of the bitmap each tile is responsible for (without borders).
  std::vector<TRect> cores_;
  std::vector<TRef<TTileTexture>> tiles_;
  TRef<TImageTexture> standIn_;  // none when the picture fits one tile
};

}  // namespace zol

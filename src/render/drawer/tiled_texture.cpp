#include "render/drawer/tiled_texture.h"

#include <algorithm>
#include <cmath>

#include "render/screen_3d.h"

namespace zol {

TTiledTexture::TTiledTexture(T3DScreen& screen, TRef<TPixelImage> bitmap, TSize fullSize,
                             const TTileSettings& settings)
    : bitmap_(std::move(bitmap)), fullSize_(fullSize), settings_(settings) {
  const int w = bitmap_->Width(), h = bitmap_->Height();
  const int border = std::max(0, settings_.border);
  // The size is at least 2 * border + 1, so each step is at least 1 and the loops end.
  const int size = std::max(settings_.tileSize, 2 * border + 1);
  // A picture that fits one tile is one tile; otherwise each tile covers
  // STEP pixels and reaches BORDER pixels into its neighbours.
  const int stepX = w <= size ? w : size - 2 * border;
  const int stepY = h <= size ? h : size - 2 * border;
  for (int top = 0; top < h; top += stepY)
    for (int left = 0; left < w; left += stepX) {
      const TRect core{left, top, std::min(w, left + stepX), std::min(h, top + stepY)};
      const TRect rect{std::max(0, core.left - border), std::max(0, core.top - border),
                       std::min(w, core.right + border), std::min(h, core.bottom + border)};
      auto tile = MakeRef<TTileTexture>(screen, bitmap_, stepX == w && stepY == h ? core : rect);
      tile->SetMips(settings_.mips);
      tile->SetAnisotropic(settings_.anisotropic);
      cores_.push_back(core);
      tiles_.push_back(std::move(tile));
    }
  if (tiles_.size() > 1) {
    // The stand-in: the picture shrunk to at most kStandInSide a side.
    const double scale = double(kStandInSide) / std::max(w, h);
    auto reduced = MakeRef<TPixelImage>(std::max(1, int(std::lround(w * scale))),
                                        std::max(1, int(std::lround(h * scale))), TPixelFormat::kARGB32);
    MakeNextMipLevel(*bitmap_, *reduced);
    standIn_ = MakeRef<TImageTexture>(screen, reduced);
  }
}

int TTiledTexture::TilesOnDevice() const {
  int n = 0;
  for (const auto& tile : tiles_) n += tile->DeviceTexture() != nullptr;
  return n;
}

int64_t TTiledTexture::TileBytes(int index) const {
  const TSize a = tiles_[size_t(index)]->AllocatedSize();
  // A 2048 x 2048 tile takes 16,777,216 bytes, or 22,369,621 bytes with mips.
  const int64_t level0 = int64_t(a.width) * a.height * 4;
  // A mip chain adds a third.
  return settings_.mips ? level0 + level0 / 3 : level0;
}

bool TTiledTexture::UploadTile(int index, int64_t& budget) {
  TTileTexture& tile = *tiles_[size_t(index)];
  if (tile.DeviceTexture()) return true;
  // A zero budget stops uploads, and a negative budget is never reduced. A positive budget pays
  // for one tile even when the tile is larger than it, and is then floored at zero.
  if (budget == 0) return false;
  const int64_t bytes = TileBytes(index);
  tile.Preload();
  if (!tile.DeviceTexture()) return false;
  if (budget > 0) budget = std::max<int64_t>(0, budget - bytes);
  return true;
}

int64_t TTiledTexture::Upload(int64_t budget) {
  int64_t spent = 0;
  for (int i = 0; i < TileCount() && budget != 0; ++i) {
    if (tiles_[size_t(i)]->DeviceTexture()) continue;
    // spent counts only tiles uploaded by this call, not tiles already on the device.
    if (UploadTile(i, budget)) spent += TileBytes(i);
  }
  // The stand-in is small; it goes whenever anything does.
  if (standIn_ && spent > 0) standIn_->Preload();
  return spent;
}

void TTiledTexture::ApplySampling(TCustomTexture& texture, const TTiledDraw& draw) const {
  texture.SetPointFilter(draw.pointFilter);
  texture.SetLodBias(draw.lodBias);
}

void TTiledTexture::Draw(T3DScreen& screen, const TTiledDraw& draw, int64_t& budget) {
  if (fullSize_.width <= 0 || fullSize_.height <= 0) return;
  // This is bitmap pixels per full-size pixel: a 4000-wide picture drawn from a 2000-wide level
  // gives 0.5, so a source.left of 1000 lands on bitmap column 500.
  const double sx = double(bitmap_->Width()) / fullSize_.width;
  const double sy = double(bitmap_->Height()) / fullSize_.height;
  // The drawn part in bitmap pixels.
  const double left = draw.source.left * sx, top = draw.source.top * sy;
  const double right = draw.source.right * sx, bottom = draw.source.bottom * sy;
  if (!(right > left) || !(bottom > top)) return;
  const uint32_t colours[4] = {draw.colour, draw.colour, draw.colour, draw.colour};
  constexpr double kEdge = 1e-3;
  // Mip levels serve pictures drawn smaller than their pixels; at their size
  // or larger plain filtering keeps them sharp.
  bool minified = false;
  // Only anisotropic settings test for minification, comparing each drawn edge's screen length
  // with its bitmap span, with 5% slack. If any point cannot be mapped to pixels, the draw counts
  // as minified.
  if (settings_.anisotropic) {
    TPointF p0, px, py;
    const float w = draw.source.Width(), h = draw.source.Height();
    if (screen.CanvasToPixel(draw.corner, p0) && screen.CanvasToPixel(draw.corner + draw.xAxis * w, px) &&
        screen.CanvasToPixel(draw.corner + draw.yAxis * h, py)) {
      const double across = std::hypot(px.x - p0.x, px.y - p0.y), down = std::hypot(py.x - p0.x, py.y - p0.y);
      minified = across < 0.95 * (right - left) || down < 0.95 * (bottom - top);
    } else {
      minified = true;
    }
  }
  for (size_t i = 0; i < tiles_.size(); ++i) {
    const TRect& core = cores_[i];
    const double l = std::max(left, double(core.left)), t = std::max(top, double(core.top));
    const double r = std::min(right, double(core.right)), b = std::min(bottom, double(core.bottom));
    if (!(r > l) || !(b > t)) continue;
    TCustomTexture* texture = tiles_[i].get();
    TRectF uv;
    if (UploadTile(int(i), budget) || !standIn_) {
      const TRect& rect = tiles_[i]->Rect();
      uv = {float(l - rect.left), float(t - rect.top), float(r - rect.left), float(b - rect.top)};
    } else {
      texture = standIn_.get();
      const TSize s = standIn_->Size();
      const double ux = double(s.width) / bitmap_->Width(), uy = double(s.height) / bitmap_->Height();
      uv = {float(l * ux), float(t * uy), float(r * ux), float(b * uy)};
    }
    ApplySampling(*texture, draw);
    texture->SetAnisotropic(minified && texture != standIn_.get());
    // Dividing by sx and sy turns the clipped part back into full-size pixels, which are the units
    // the axes use.
    const TPoint3F corner =
        draw.corner + draw.xAxis * float((l - left) / sx) + draw.yAxis * float((t - top) / sy);
    const TPoint3F xAxis = draw.xAxis * float((r - l) / sx), yAxis = draw.yAxis * float((b - t) / sy);
    TCustomTexture* textures[1] = {texture};
    if (draw.feather) {
      // Only the picture's own edges are soft; seams between tiles are not.
      const int edges = (l <= left + kEdge ? 1 : 0) | (t <= top + kEdge ? 2 : 0) |
                        (r >= right - kEdge ? 4 : 0) | (b >= bottom - kEdge ? 8 : 0);
      screen.DrawFeatheredGrid(textures, 1, edges, colours, &uv, xAxis, yAxis, {0, 0}, corner);
    } else {
      screen.DrawTexturedQuad(textures, colours, &uv, xAxis, yAxis, {0, 0}, corner, 1);
    }
  }
}

void TTiledTexture::Dispose() {
  tiles_.clear();
  standIn_ = nullptr;
  bitmap_ = nullptr;
  TRefObject::Dispose();
}

}  // namespace zol

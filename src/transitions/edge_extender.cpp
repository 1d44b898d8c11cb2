/*
 * Widens a captured picture by copying its edge columns and rows outward inside the same texture.
 * Plan lists the copies in order. Extend splits each copy into scratch-sized pieces, shelf-packs
 * up to kBatch of them into the scratch target, and copies texture to scratch to texture for each
 * batch. The scratch target is made on first use and kept until Dispose.
 */
#include "transitions/edge_extender.h"

#include <algorithm>

#include "render/renderer_3d.h"
#include "render/screen_3d.h"
#include "render/texture_3d.h"

namespace zol {
namespace {

// Pieces of a copy that fit the scratch target.
void Split(const TRect& source, const TRect& dest, std::vector<std::pair<TRect, TRect>>& out) {
  const int side = TEdgeExtender::kScratchSide;
  // Pieces are at most kScratchSide on each side: a source 600 wide splits into 256, 256 and 88.
  for (int y = 0; y < source.Height(); y += side) {
    for (int x = 0; x < source.Width(); x += side) {
      const int w = std::min(side, source.Width() - x), h = std::min(side, source.Height() - y);
      out.push_back({{source.left + x, source.top + y, source.left + x + w, source.top + y + h},
                     {dest.left + x, dest.top + y, dest.left + x + w, dest.top + y + h}});
    }
  }
}

}  // namespace

TEdgeExtender::TEdgeExtender(T3DScreen& screen) : screen_(&screen) {}

std::vector<std::pair<TRect, TRect>> TEdgeExtender::Plan(TSize target, TSize drawn, TWidth width) {
  std::vector<std::pair<TRect, TRect>> copies;
  // An empty or oversized drawn area yields no copies, which Extend reports as success.
  if (drawn.width <= 0 || drawn.height <= 0 || drawn.width > target.width || drawn.height > target.height)
    return copies;
  const std::vector<int> steps =
      width == TWidth::Doubling ? std::vector<int>{1, 2, 4, 8, 16} : std::vector<int>{1};
  // Columns first, over the drawn rows; then rows, over the widened columns.
  int columns = drawn.width;
  for (int step : steps) {
    // Each step copies the n columns just before the current edge, capped by the room left.
    // Example, doubling with drawn width 100 and target 110: 99..100 to 100..101, 99..101 to
    // 101..103, 99..103 to 103..107, then 104..107 to 107..110, and then stop.
    const int n = std::min(step, target.width - columns);
    if (n <= 0) break;
    copies.push_back({{columns - n, 0, columns, drawn.height}, {columns, 0, columns + n, drawn.height}});
    columns += n;
  }
  int rows = drawn.height;
  for (int step : steps) {
    const int n = std::min(step, target.height - rows);
    if (n <= 0) break;
    // Row copies span the already widened width, so the corner beyond the drawn area is filled
    // too.
    copies.push_back({{0, rows - n, columns, rows}, {0, rows, columns, rows + n}});
    rows += n;
  }
  return copies;
}

bool TEdgeExtender::Extend(TCustomTexture& target, TSize drawn, TWidth width) {
  const std::vector<std::pair<TRect, TRect>> copies = Plan(target.AllocatedSize(), drawn, width);
  if (copies.empty()) return true;
  T3DScreen* screen = screen_.get();
  TRef<T3DRenderer> renderer(screen ? screen->UsableRenderer() : nullptr);
  if (!renderer) return false;
  screen->Flush();
  // One scratch target of kScratchSide x kScratchSide is kept and reused across calls.
  if (!scratch_) scratch_ = MakeRef<TRenderTargetTexture>(*screen, TSize{kScratchSide, kScratchSide}, true);
  TRef<T3DTexture> texture = target.GetTexture(), scratch = scratch_->GetTexture();
  if (!texture || !scratch) return false;
  TRef<T3DSurface> surface = texture->GetSurface(0), scratchSurface = scratch->GetSurface(0);
  if (!surface || !scratchSurface) return false;
  // Each copy reads what the one before it wrote, so copies run in order;
  // a batch gathers pieces of one copy, packed side by side in the scratch.
  for (const auto& [source, dest] : copies) {
    std::vector<std::pair<TRect, TRect>> pieces;
    Split(source, dest, pieces);
    size_t next = 0;
    while (next < pieces.size()) {
      std::vector<TRect> from, slot, to;
      int x = 0, y = 0, shelf = 0;
      // A batch holds at most kBatch pieces.
      while (next < pieces.size() && from.size() < size_t(kBatch)) {
        const TRect& piece = pieces[next].first;
        // Shelf packing: a piece that overflows the current row starts a new shelf below the
        // tallest piece so far.
        if (x + piece.Width() > kScratchSide) x = 0, y += shelf, shelf = 0;
        // When the scratch is full, the piece waits for the next batch. No piece exceeds the
        // scratch, so every batch takes at least one piece.
        if (y + piece.Height() > kScratchSide) break;
        from.push_back(piece);
        slot.push_back({x, y, x + piece.Width(), y + piece.Height()});
        to.push_back(pieces[next].second);
        x += piece.Width();
        shelf = std::max(shelf, piece.Height());
        ++next;
      }
      const int count = int(from.size());
      // On a failure, copies already made stay in the texture.
      if (!renderer->CopyRects(*surface, *scratchSurface, count, from.data(), slot.data()) ||
          !renderer->CopyRects(*scratchSurface, *surface, count, slot.data(), to.data()))
        return false;
      ++batches_;
    }
  }
  return true;
}

void TEdgeExtender::Dispose() {
  // Dropping the screen makes any later Extend with a non-empty plan return false.
  scratch_ = nullptr;
  screen_ = nullptr;
  TRefObject::Dispose();
}

}  // namespace zol

// TEdgeExtender: after a capture, copies the captured picture's last column
// into the columns after it and its last row into the rows below, so that
// filtering near its edges never reads the cleared surroundings. A slide
// capture is widened in doubling steps (1, 2, 4, 8, 16 pixels), a filter
// capture by one column and one row. Copies go through a 256 x 256 scratch
// target, at most 20 to a batch. Owned by the effect renderer; drawing
// thread.
#pragma once

#include <vector>

#include "foundation/ref.h"
#include "render/geometry.h"
#include "render/render_target_texture.h"

namespace zol {

class T3DScreen;

class TEdgeExtender : public TRefObject {
 public:
  static constexpr int kScratchSide = 256;
  static constexpr int kBatch = 20;

  enum class TWidth : uint8_t { OnePixel, Doubling };

  explicit TEdgeExtender(T3DScreen& screen);

  // Extends the picture drawn into the top-left DRAWN pixels of TARGET.
  // False when a copy failed (the picture is still usable).
  bool Extend(TCustomTexture& target, TSize drawn, TWidth width);
  // The copies Extend makes: (source, destination) rectangles of TARGET.
  static std::vector<std::pair<TRect, TRect>> Plan(TSize target, TSize drawn, TWidth width);

  // Copy batches made so far (for tests).
  int Batches() const { return batches_; }

 protected:
  void Dispose() override;

 private:
  TRef<T3DScreen> screen_;
  TRef<TRenderTargetTexture> scratch_;
  int batches_ = 0;
};

}  // namespace zol

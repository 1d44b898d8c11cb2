// TScanlineRasterizer: the anti-aliasing scan-line filler behind every glyph:
// contours become straight edges in 1/16-pixel fixed point, each pixel gets
// 16 x 16 sub-samples, and finished rows go to a span sink as coverage
// 0 .. 256. Integer arithmetic only once the edges are made.
// Owned by one painter (TRasterHelper); one thread at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "text/fill_rule.h"
#include "text/outline.h"
#include "text/span_sink.h"

namespace zol {

class TScanlineRasterizer {
 public:
  static constexpr int kSubSamples = 16;
  // Coverage of a pixel that lies wholly inside.
  static constexpr int kFullCoverage = kSubSamples * kSubSamples;
  // Largest bitmap side; keeps every sub-sample coordinate of the bitmap
  // inside 32 bits.
  static constexpr int kMaxSide = 1 << 26;

  // Starts a new fill of a WIDTH x HEIGHT bitmap without any edges.
  void Begin(int width, int height);
  // Adds the edges of OUTLINE, closing it back to its start point.
  void AddOutline(const TOutline& outline);
  // The same a point at a time: a contour begins at (X, Y) (closing the one
  // before), runs straight to each point given, and closes back to its start
  // when the next begins, on CloseContour or when the fill starts. Points
  // without a contour begun are ignored.
  void StartContour(float x, float y);
  void LineTo(float x, float y);
  // COUNT points given as x, y pairs.
  void LinesTo(const float* xy, size_t count);
  void CloseContour();
  // One straight edge in bitmap pixels; horizontal ones (after rounding to
  // 1/16 pixel) are dropped, as they cross no sub-scanline.
  void AddEdge(float x0, float y0, float x1, float y1);
  // Walks the sub-scanlines from the first edge down to the bottom of the
  // bitmap and hands every row that has any coverage to SINK.
  void Fill(TFillRule rule, TSpanSink& sink);
  // Drops the edges; the buffers are kept for the next fill.
  void End();

  size_t EdgeCount() const { return edgeCount_; }

 private:
  struct TEdge {
    int32_t top;     // first sub-scanline crossed
    int32_t bottom;  // first sub-scanline no longer crossed
    int64_t x;       // x at the middle of sub-scanline TOP, 1/16 pixel in 16.16, plus one half
    int64_t step;    // x change per sub-scanline, 1/16 pixel in 16.16
  };
  // Edges that follow one another down the bitmap, all running the same way:
  // a contour between two of its turning points. The walk meets a chain once
  // instead of once per edge.
  struct TChain {
    int32_t top;
    int32_t bottom;
    uint32_t first;  // edges_[first .. end), top to bottom, each beginning where the one before ends
    uint32_t end;
    int32_t dir;  // +1 running downward, -1 upward
  };
  struct TActive {
    int64_t x;       // as TEdge::x, of the current edge at the current sub-scanline
    int64_t step;    // of the current edge
    int64_t low;     // scratch: x on the first and last sub-scanline of a
    int64_t high;    // stretch
    int32_t bottom;  // of the current edge
    int32_t chainBottom;
    uint32_t edge;  // the current edge
    uint32_t end;   // the chain's end in edges_
    int32_t dir;
    int32_t crossing;  // scratch: x clipped to the bitmap and rounded to 1/16 pixel
    int32_t left;      // scratch: the least and greatest crossing over a stretch
    int32_t right;
  };

  // Edges from the current point through COUNT more, POINT(i) giving each in
  // 1/16 pixel as a pair; joined into the open chain while they go on the
  // same way.
  template <class TPointAt>
  void AddEdges(size_t count, TPointAt point);
  void FinishChain(const TChain& chain);
  void CloseChain();
  void FillRowStretch(int32_t from, int32_t to, TFillRule rule);
  // kClip: some edge reaches left or right of the bitmap, so crossings need
  // clipping.
  template <bool kClip>
  bool FillSeparated(int32_t from, int32_t to, TFillRule rule);
  bool FillStretch(int32_t count, TFillRule rule);
  void FillSubScanlines(int32_t count, TFillRule rule);
  void FlushRow(int row, TSpanSink& sink);

  int width_ = 0;
  int height_ = 0;
  int32_t widthSub_ = 0;
  std::vector<TEdge> edges_;  // the first edgeCount_ are in use; grown, never shrunk
  size_t edgeCount_ = 0;
  std::vector<TChain> chains_;
  TChain chain_ = {};  // the chain that may still grow, when chainOpen_
  bool chainOpen_ = false;
  bool contourOpen_ = false;
  int32_t leftmost_ = 0, rightmost_ = 0;  // x of the edges' ends, 1/16 pixel
  int32_t startX_ = 0, startY_ = 0;       // the open contour's first point, 1/16 pixel
  int32_t currentX_ = 0, currentY_ = 0;   // and its last one
  std::vector<TActive> active_;
  // Per pixel of the current row (and three beyond the right edge): how much
  // the inside sub-samples change from this pixel to the previous one, so
  // that a pixel's coverage is the sum of the counts up to it. Unsigned,
  // wrapping: the sums always come out at 0 .. 256.
  std::vector<uint32_t> counts_;
  std::vector<uint16_t> coverage_;  // the summed row handed to the sink
  int first_ = 0;                   // the pixels whose counts changed
  int last_ = -1;
};

}  // namespace zol

#include "text/scanline_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace zol {
namespace {

// A bitmap coordinate in 1/16 pixel, clamped to 32 bits; a coordinate that is
// not a number counts as 0 so that damaged outlines cannot poison the walk.
int32_t ToSubPixel(float v) {
  const double scaled = double(v) * TScanlineRasterizer::kSubSamples;
  // Well inside 32 bits, floor by truncation (std::floor is a library call
  // on the baseline instruction set): exact at and above zero, one too high
  // below zero unless already whole.
  const double half = scaled + 0.5;
  if (half >= 0 && half < 1e9) return int32_t(half);
  if (half < 0 && half > -1e9) {
    const int32_t truncated = int32_t(half);
    return truncated - (double(truncated) != half ? 1 : 0);
  }
  if (std::isnan(scaled)) return 0;
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  return int32_t(std::clamp(std::floor(scaled + 0.5), kLow, kHigh));
}

// The sub-sample an edge crosses at X (an edge's 16.16 x, which carries half
// a sixteenth so that dropping the fraction rounds), clipped to 0 .. WIDTHSUB:
// a crossing left of the bitmap starts an inside span at its left side, one
// right of it ends the span at its right side. Clipping keeps crossings in
// order, so spans come out the same as clipping each one.
inline int32_t Crossing(int64_t x, int32_t widthSub) {
  return int32_t(std::clamp<int64_t>(x >> 16, 0, widthSub));
}

inline bool Inside(int32_t winding, TFillRule rule) {
  return rule == TFillRule::NonZero ? winding != 0 : (winding & 1) != 0;
}

constexpr int kNoPixel = std::numeric_limits<int>::max();

// One crossing of one sub-scanline where the inside count changes by SIGN
// (1, or -1 as an unsigned): its pixel gets the sub-samples from the crossing
// to its right side, every later pixel all 16.
[[gnu::always_inline]] inline void AddCrossing(uint32_t* counts, int32_t crossing, uint32_t sign) {
  const int p = crossing >> 4;
  const uint32_t fraction = uint32_t(crossing & 15);
  counts[p] += sign * (TScanlineRasterizer::kSubSamples - fraction);
  counts[p + 1] += sign * fraction;
}

// Adds to pixel P what COUNT crossings in it add, their sixteenths past its
// left side summing to FRACTION.
[[gnu::always_inline]] inline void AddToPixel(uint32_t* counts, int p, uint32_t count, uint32_t fraction,
                                              uint32_t sign) {
  counts[p] += sign * (count * TScanlineRasterizer::kSubSamples - fraction);
  counts[p + 1] += sign * fraction;
}

// Four 32-bit lanes worked on at once (SSE2 on x86-64, plain code elsewhere);
// comparisons give -1 in the lanes where they hold.
using TLanes = int32_t __attribute__((vector_size(16)));

inline int32_t Sum(TLanes v) {
  return v[0] + v[1] + v[2] + v[3];
}

// COUNT crossings of one edge from X on, one per sub-scanline, each changing
// the inside count by SIGN. Crossings move one way along an edge, so those in
// one pixel come together and are added at once.
inline void AddPiece(uint32_t* counts, int32_t widthSub, bool clipped, int64_t x, int64_t step, int32_t count,
                     uint32_t sign) {
  const int32_t c0 = int32_t(x >> 16), c1 = int32_t((x + (count - 1) * step) >> 16);
  const int p = std::min(c0, c1) >> 4;
  if (!clipped && (std::max(c0, c1) >> 4) - p <= 1) {
    // Within pixels P and P + 1, so within 32 sixteenths of the left side of
    // P: the offsets run in 32 bits (one crossing alone may have any step).
    // All 16 sub-scanlines are formed and the unused ones masked off, four at
    // a time, with no data-dependent branch. Three sums come out of one: over
    // all crossings (bits 0-9, at most 16 x 31), over those in the second
    // pixel (bits 10-19) and how many those are (bits 20-25).
    const int32_t first = c0 - p * 16, start = int32_t(x & 0xFFFF), step32 = count > 1 ? int32_t(step) : 0;
    TLanes index = {0, 1, 2, 3};
    TLanes t = {start, start + step32, start + 2 * step32, start + 3 * step32};
    TLanes sums = {};
    for (int quarter = 0; quarter < 4; ++quarter) {
      const TLanes g = first + (t >> 16);
      const TLanes used = index < count;
      const TLanes beyond = (g >= 16) & used;
      sums += (g & used) + ((g & beyond) << 10) + (beyond & (1 << 20));
      t += 4 * step32;
      index += 4;
    }
    const int32_t packed = Sum(sums);
    const int32_t all = packed & 1023, second = (packed >> 10) & 1023, inSecond = packed >> 20;
    const uint32_t inFirst = uint32_t(count - inSecond), firstFraction = uint32_t(all - second);
    const uint32_t secondFraction = uint32_t(second - 16 * inSecond);
    counts[p] += sign * (inFirst * TScanlineRasterizer::kSubSamples - firstFraction);
    counts[p + 1] +=
        sign * (firstFraction + uint32_t(inSecond) * TScanlineRasterizer::kSubSamples - secondFraction);
    counts[p + 2] += sign * secondFraction;
    return;
  }
  // Across many pixels (or partly clipped): a pixel at a time.
  int pixel = Crossing(x, widthSub) >> 4;
  uint32_t inPixel = 0, fraction = 0;
  for (int32_t k = 0; k < count; ++k, x += step) {
    const int32_t c = Crossing(x, widthSub);
    if ((c >> 4) != pixel) {
      AddToPixel(counts, pixel, inPixel, fraction, sign);
      pixel = c >> 4;
      inPixel = 0;
      fraction = 0;
    }
    ++inPixel;
    fraction += uint32_t(c & 15);
  }
  AddToPixel(counts, pixel, inPixel, fraction, sign);
}

}  // namespace

void TScanlineRasterizer::Begin(int width, int height) {
  leftmost_ = std::numeric_limits<int32_t>::max();
  rightmost_ = std::numeric_limits<int32_t>::min();
  width_ = std::clamp(width, 0, kMaxSide);
  height_ = std::clamp(height, 0, kMaxSide);
  widthSub_ = width_ * kSubSamples;
  edgeCount_ = 0;
  chains_.clear();
  chainOpen_ = false;
  contourOpen_ = false;
  // A crossing on the right side of the bitmap (pixel WIDTH) still writes
  // the pixel after it, and a run of crossings there the one after that
  // (with nothing).
  counts_.assign(size_t(width_) + 3, 0);
  coverage_.assign(size_t(width_), 0);
  first_ = kNoPixel;
  last_ = -1;
}

void TScanlineRasterizer::End() {
  leftmost_ = std::numeric_limits<int32_t>::max();
  rightmost_ = std::numeric_limits<int32_t>::min();
  edgeCount_ = 0;
  chains_.clear();
  chainOpen_ = false;
  contourOpen_ = false;
  active_.clear();
}

template <class TPointAt>
void TScanlineRasterizer::AddEdges(size_t count, TPointAt point) {
  // Everything in locals while the edges are made, so that no store of one
  // edge stands in the way of the next.
  size_t n = edgeCount_;
  if (n + count > edges_.size()) edges_.resize(std::max(n + count, 2 * edges_.size()));
  TEdge* const edges = edges_.data();
  int32_t x = currentX_, y = currentY_;
  int32_t leftmost = leftmost_, rightmost = rightmost_;
  TChain chain = chain_;
  bool open = chainOpen_;
  for (size_t i = 0; i < count; ++i) {
    const auto [nextX, nextY] = point(i);
    int32_t xa = x, ya = y, xb = nextX, yb = nextY;
    x = nextX;
    y = nextY;
    // A horizontal edge crosses no sub-scanline.
    if (ya == yb) continue;
    int32_t dir = 1;
    if (ya > yb) {
      std::swap(xa, xb);
      std::swap(ya, yb);
      dir = -1;
    }
    leftmost = std::min(leftmost, std::min(xa, xb));
    rightmost = std::max(rightmost, std::max(xa, xb));
    // The x step per sub-scanline, truncated. In doubles the quotient is
    // exact enough: the numerator is below 2^49, so the rounding error is
    // below 1/32 of the least distance (1 / height) from a quotient that is
    // not whole to the next whole number.
    const int64_t step = int64_t(double((int64_t(xb) - xa) * 65536) / double(int64_t(yb) - ya));
    // At the middle of the first sub-scanline, plus half a sixteenth so that
    // the crossing is the integer part. Along the edge x stays between its
    // ends, far inside 64 bits.
    edges[n] = {ya, yb, int64_t(xa) * 65536 + step / 2 + 32768, step};
    // The contour goes on the same way from where the last edge left off:
    // downward from its bottom, or upward from its top.
    const uint32_t index = uint32_t(n++);
    if (open && chain.dir == dir && dir > 0 && chain.bottom == ya) {
      chain.end = index + 1;
      chain.bottom = yb;
    } else if (open && chain.dir == dir && dir < 0 && chain.top == yb) {
      chain.end = index + 1;
      chain.top = ya;
    } else {
      if (open) FinishChain(chain);
      chain = {ya, yb, index, index + 1, dir};
      open = true;
    }
  }
  edgeCount_ = n;
  currentX_ = x;
  currentY_ = y;
  leftmost_ = leftmost;
  rightmost_ = rightmost;
  chain_ = chain;
  chainOpen_ = open;
}

void TScanlineRasterizer::FinishChain(const TChain& chain) {
  chains_.push_back(chain);
  // An upward run was added bottom edge first.
  if (chain.dir < 0) std::reverse(edges_.begin() + chain.first, edges_.begin() + chain.end);
}

void TScanlineRasterizer::CloseChain() {
  if (!chainOpen_) return;
  chainOpen_ = false;
  FinishChain(chain_);
}

void TScanlineRasterizer::AddOutline(const TOutline& outline) {
  const std::vector<TPointF>& points = outline.Points();
  if (points.size() < 2) return;
  StartContour(points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) LineTo(points[i].x, points[i].y);
  CloseContour();
}

void TScanlineRasterizer::StartContour(float x, float y) {
  CloseContour();
  startX_ = currentX_ = ToSubPixel(x);
  startY_ = currentY_ = ToSubPixel(y);
  contourOpen_ = true;
}

void TScanlineRasterizer::LineTo(float x, float y) {
  const float xy[2] = {x, y};
  LinesTo(xy, 1);
}

void TScanlineRasterizer::LinesTo(const float* xy, size_t count) {
  if (!contourOpen_) return;
  AddEdges(count, [xy](size_t i) { return std::pair{ToSubPixel(xy[2 * i]), ToSubPixel(xy[2 * i + 1])}; });
}

void TScanlineRasterizer::CloseContour() {
  if (!contourOpen_) return;
  contourOpen_ = false;
  AddEdges(1, [this](size_t) { return std::pair{startX_, startY_}; });
  CloseChain();
}

void TScanlineRasterizer::AddEdge(float x0, float y0, float x1, float y1) {
  CloseContour();
  CloseChain();
  currentX_ = ToSubPixel(x0);
  currentY_ = ToSubPixel(y0);
  AddEdges(1, [x1, y1](size_t) { return std::pair{ToSubPixel(x1), ToSubPixel(y1)}; });
  CloseChain();
}

// FROM .. TO within one pixel row, with no chain beginning or ending between.
void TScanlineRasterizer::FillRowStretch(int32_t from, int32_t to, TFillRule rule) {
  // An edge's crossings lie between the x of its ends.
  const bool clip = leftmost_ < 0 || rightmost_ > widthSub_;
  if (clip ? FillSeparated<true>(from, to, rule) : FillSeparated<false>(from, to, rule)) return;
  // Chains that come close: cut the stretch at every corner, so that each
  // chain is one straight edge on every piece.
  for (int32_t s = from; s < to;) {
    int32_t end = to;
    for (const TActive& a : active_) end = std::min(end, a.bottom);
    if (!FillStretch(end - s, rule)) FillSubScanlines(end - s, rule);
    s = end;
    for (TActive& a : active_) {
      if (a.bottom != s || a.edge + 1 == a.end) continue;
      const TEdge& e = edges_[++a.edge];
      a.x = e.x;
      a.step = e.step;
      a.bottom = e.bottom;
    }
  }
}

// FROM .. TO (within a pixel row, no chain beginning or ending between) when
// no two chains come near: each keeps to its own range of crossings, the
// ranges in one left-to-right order, so every sub-scanline has the same
// sequence of windings, each chain changes the inside count the same way on
// each and adds its crossings on its own. False (nothing added, nothing
// moved) otherwise.
template <bool kClip>
bool TScanlineRasterizer::FillSeparated(int32_t from, int32_t to, TFillRule rule) {
  TActive* const active = active_.data();
  const size_t n = active_.size();
  const TEdge* const edges = edges_.data();
  const int32_t widthSub = widthSub_;
  const int32_t count = to - from;
  auto crossing = [widthSub](int64_t x) { return kClip ? Crossing(x, widthSub) : int32_t(x >> 16); };
  // The range of crossings of each chain: those at both ends of each of its
  // edges' pieces (crossings move one way along an edge). Kept in order of
  // the ranges (the order barely changes from one stretch to the next, so
  // insertion sort is cheap) and checked for overlap on the way.
  bool moved = false;
  for (size_t i = 0; i < n; ++i) {
    TActive& a = active[i];
    int32_t left = crossing(a.x), right = left;
    if (a.bottom >= to) {
      const int32_t end = crossing(a.x + (count - 1) * a.step);
      left = std::min(left, end);
      right = std::max(right, end);
    } else {
      int64_t x = a.x, step = a.step;
      int32_t s = from, bottom = a.bottom;
      for (uint32_t edge = a.edge;;) {
        const int32_t pieceEnd = std::min(bottom, to);
        const int32_t end = crossing(x + (pieceEnd - 1 - s) * step);
        left = std::min(left, end);
        right = std::max(right, end);
        if (pieceEnd == to) break;
        const TEdge& e = edges[++edge];
        s = pieceEnd;
        x = e.x;
        step = e.step;
        bottom = e.bottom;
        const int32_t start = crossing(x);
        left = std::min(left, start);
        right = std::max(right, start);
      }
    }
    a.left = left;
    a.right = right;
    if (i == 0) continue;
    const TActive& before = active[i - 1];
    if (before.left < left || (before.left == left && before.right <= right)) {
      if (before.right > left) return false;
      continue;
    }
    const TActive moving = a;
    size_t j = i;
    for (; j > 0 && (active[j - 1].left > moving.left ||
                     (active[j - 1].left == moving.left && active[j - 1].right > moving.right));
         --j)
      active[j] = active[j - 1];
    active[j] = moving;
    moved = true;
  }
  if (moved)
    for (size_t i = 1; i < n; ++i)
      if (active[i - 1].right > active[i].left) return false;

  uint32_t* const counts = counts_.data();
  int lo = kNoPixel, hi = -1;
  int32_t winding = 0;
  uint32_t inside = 0;
  for (size_t i = 0; i < n; ++i) {
    TActive& a = active[i];
    winding += a.dir;
    // Nothing lies inside beyond the last crossing, whatever the winding.
    const uint32_t now = i + 1 < n && Inside(winding, rule) ? 1 : 0;
    const uint32_t sign = now - inside;
    inside = now;
    if (a.bottom > to) {
      // One edge over the whole stretch, going on below it.
      if (sign != 0) {
        lo = std::min(lo, a.left >> 4);
        hi = std::max(hi, a.right >> 4);
        if (a.left == a.right)  // upright, or wholly left or right of the bitmap
          AddToPixel(counts, a.left >> 4, uint32_t(count), uint32_t(count) * uint32_t(a.left & 15), sign);
        else
          AddPiece(counts, widthSub, kClip && (a.left == 0 || a.right == widthSub), a.x, a.step, count, sign);
      }
      a.x += count * a.step;
      continue;
    }
    // Piece by piece, moving the chain along.
    if (sign != 0) {
      lo = std::min(lo, a.left >> 4);
      hi = std::max(hi, a.right >> 4);
    }
    const bool upright = a.left == a.right;
    if (sign != 0 && upright)
      AddToPixel(counts, a.left >> 4, uint32_t(count), uint32_t(count) * uint32_t(a.left & 15), sign);
    const bool clipped = kClip && (a.left == 0 || a.right == widthSub);
    for (int32_t s = from;;) {
      const int32_t pieceEnd = std::min(a.bottom, to);
      if (sign != 0 && !upright) AddPiece(counts, widthSub, clipped, a.x, a.step, pieceEnd - s, sign);
      if (pieceEnd == to && a.bottom > to) {
        a.x += (to - s) * a.step;
        break;
      }
      // This edge ends here: on to the next, unless the chain ends too.
      if (a.edge + 1 == a.end) break;
      const TEdge& e = edges[++a.edge];
      s = pieceEnd;
      a.x = e.x;
      a.step = e.step;
      a.bottom = e.bottom;
      if (pieceEnd == to) break;
    }
  }
  first_ = std::min(first_, lo);
  last_ = std::max(last_, hi + 1);
  return true;
}

// COUNT sub-scanlines over which no edge begins or ends. When the edges keep
// one left-to-right order over all of them, every sub-scanline has the same
// sequence of windings, so each edge adds its crossings on its own. False
// (nothing added, nothing moved) when the order changes on the way.
bool TScanlineRasterizer::FillStretch(int32_t count, TFillRule rule) {
  TActive* const active = active_.data();
  const size_t n = active_.size();
  const int64_t lastStep = count - 1;
  // Ordered by x on the first sub-scanline, ties by x on the last.
  for (size_t i = 0; i < n; ++i) {
    TActive& a = active[i];
    a.low = a.x;
    a.high = a.x + lastStep * a.step;
    if (i == 0 || active[i - 1].low < a.low || (active[i - 1].low == a.low && active[i - 1].high <= a.high))
      continue;
    const TActive moving = a;
    size_t j = i;
    for (; j > 0 && (active[j - 1].low > moving.low ||
                     (active[j - 1].low == moving.low && active[j - 1].high > moving.high));
         --j)
      active[j] = active[j - 1];
    active[j] = moving;
  }
  // In order on the last sub-scanline too: x is linear in between, so the
  // order holds on every one (and rounding keeps it).
  for (size_t i = 1; i < n; ++i)
    if (active[i].high < active[i - 1].high) return false;

  uint32_t* const counts = counts_.data();
  const int32_t widthSub = widthSub_;
  int lo = kNoPixel, hi = -1;
  int32_t winding = 0;
  uint32_t inside = 0;
  for (size_t i = 0; i < n; ++i) {
    TActive& a = active[i];
    winding += a.dir;
    const uint32_t now = i + 1 < n && Inside(winding, rule) ? 1 : 0;
    if (now != inside) {
      const uint32_t sign = now - inside;
      const int32_t c0 = Crossing(a.low, widthSub), c1 = Crossing(a.high, widthSub);
      lo = std::min(lo, std::min(c0, c1) >> 4);
      hi = std::max(hi, std::max(c0, c1) >> 4);
      const bool clipped = (a.low >> 16) != c0 || (a.high >> 16) != c1;
      AddPiece(counts, widthSub, clipped, a.x, a.step, count, sign);
    }
    inside = now;
    a.x += count * a.step;
  }
  first_ = std::min(first_, lo);
  last_ = std::max(last_, hi + 1);
  return true;
}

// COUNT sub-scanlines one at a time, for edges that cross each other: the
// crossings sorted by x on each, the winding walked from the left.
void TScanlineRasterizer::FillSubScanlines(int32_t count, TFillRule rule) {
  TActive* const active = active_.data();
  const size_t n = active_.size();
  uint32_t* const counts = counts_.data();
  int lo = kNoPixel, hi = -1;
  for (int32_t k = 0; k < count; ++k) {
    for (size_t i = 0; i < n; ++i) {
      TActive& a = active[i];
      a.crossing = Crossing(a.x, widthSub_);
      lo = std::min(lo, a.crossing >> 4);
      hi = std::max(hi, a.crossing >> 4);
    }
    for (size_t i = 1; i < n; ++i) {
      const TActive moving = active[i];
      size_t j = i;
      for (; j > 0 && active[j - 1].crossing > moving.crossing; --j) active[j] = active[j - 1];
      active[j] = moving;
    }
    int32_t winding = 0;
    uint32_t inside = 0;
    for (size_t i = 0; i < n; ++i) {
      TActive& a = active[i];
      winding += a.dir;
      const uint32_t now = i + 1 < n && Inside(winding, rule) ? 1 : 0;
      if (now != inside) AddCrossing(counts, a.crossing, now - inside);
      inside = now;
      a.x += a.step;
    }
  }
  first_ = std::min(first_, lo);
  last_ = std::max(last_, hi + 1);
}

void TScanlineRasterizer::FlushRow(int row, TSpanSink& sink) {
  if (last_ < first_) return;
  // Sum the counts into coverage, clearing them for the next row; the sink
  // gets the pixels from the first to the last one that has any.
  uint32_t* const counts = counts_.data();
  uint16_t* const coverage = coverage_.data();
  const int end = std::min(last_, width_ - 1);
  uint32_t sum = 0;
  for (int p = first_; p <= end; ++p) {
    sum += counts[p];
    counts[p] = 0;
    coverage[p] = uint16_t(sum);
  }
  for (int p = std::max(first_, end + 1); p <= last_; ++p) counts[p] = 0;
  int lo = first_, hi = end;
  first_ = kNoPixel;
  last_ = -1;
  while (lo <= hi && coverage[lo] == 0) ++lo;
  while (hi >= lo && coverage[hi] == 0) --hi;
  if (lo <= hi) sink.Span(row, coverage, lo, hi);
}

void TScanlineRasterizer::Fill(TFillRule rule, TSpanSink& sink) {
  CloseContour();
  CloseChain();
  if (chains_.empty() || width_ == 0 || height_ == 0) return;
  // The order among chains that begin on the same sub-scanline does not
  // matter: each stretch sorts them by x.
  std::sort(chains_.begin(), chains_.end(), [](const TChain& a, const TChain& b) { return a.top < b.top; });
  const int32_t heightSub = height_ * kSubSamples;
  active_.clear();
  first_ = kNoPixel;
  last_ = -1;

  size_t next = 0;
  // The next sub-scanline where a chain begins, and where an active one ends.
  int32_t nextTop = chains_.front().top;
  int32_t activeEnd = std::numeric_limits<int32_t>::max();
  int32_t s = std::max(nextTop, 0);
  int row = s >> 4;
  while (s < heightSub) {
    // Chains that begin at or above this sub-scanline join, at the x of the
    // edge that crosses it.
    if (nextTop <= s) {
      for (; next < chains_.size() && chains_[next].top <= s; ++next) {
        const TChain& c = chains_[next];
        if (c.bottom <= s) continue;
        uint32_t edge = c.first;
        while (edges_[edge].bottom <= s) ++edge;
        const TEdge& e = edges_[edge];
        active_.push_back({e.x + (int64_t(s) - e.top) * e.step, e.step, 0, 0, e.bottom, c.bottom, edge, c.end,
                           c.dir, 0, 0, 0});
        activeEnd = std::min(activeEnd, c.bottom);
      }
      nextTop = next < chains_.size() ? chains_[next].top : std::numeric_limits<int32_t>::max();
    }
    if (active_.empty()) {
      if (next == chains_.size()) break;
      s = nextTop;
    } else {
      // A stretch up to the end of the row or the next chain that begins or ends.
      const int32_t end = std::min({(row + 1) * kSubSamples, heightSub, nextTop, activeEnd});
      FillRowStretch(s, end, rule);
      s = end;
      if (activeEnd <= s) {
        activeEnd = std::numeric_limits<int32_t>::max();
        size_t kept = 0;
        for (size_t i = 0; i < active_.size(); ++i) {
          if (active_[i].chainBottom <= s) continue;
          activeEnd = std::min(activeEnd, active_[i].chainBottom);
          active_[kept++] = active_[i];
        }
        active_.resize(kept);
      }
    }
    if ((s >> 4) != row) {
      FlushRow(row, sink);
      row = s >> 4;
    }
  }
  FlushRow(row, sink);
  active_.clear();
}

}  // namespace zol

/*
 * Clips a polygon against one line into the parts on either side in a single walk over its edges.
 * Position and alpha are interpolated where an edge crosses the line, and the resulting pieces are
 * fanned into triangles.
 */
#include "transitions/two_d_separator.h"

namespace zol {
namespace {

TEffVertex Cut(const TEffVertex& p, const TEffVertex& q, float sp, float sq) {
  // Called only when sp and sq have opposite signs, so the divisor is non-zero and t lies strictly
  // between 0 and 1. Example: sp = −1 and sq = 3 give t = 0.25.
  const float t = sp / (sp - sq);
  return {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.alpha + (q.alpha - p.alpha) * t};
}

}  // namespace

void T2DSeparator::Split(const TEffPolygon& piece, TEffPolygon& before, TEffPolygon& after) const {
  before.Clear();
  after.Clear();
  const int n = piece.Count();
  if (n < 3) return;
  // Sutherland-Hodgman against the line, both sides at once. A corner on the
  // line belongs to both parts.
  for (int i = 0; i < n; ++i) {
    const TEffVertex& p = piece[i];
    const TEffVertex& q = piece[(i + 1) % n];
    const float sp = Side(p), sq = Side(q);
    if (sp <= 0) before.Add(p);
    if (sp >= 0) after.Add(p);
    // An edge that ends exactly on the line adds no cut point; that corner is added to both parts
    // when it becomes p.
    if ((sp < 0 && sq > 0) || (sp > 0 && sq < 0)) {
      const TEffVertex cut = Cut(p, q, sp, sq);
      before.Add(cut);
      after.Add(cut);
    }
  }
  // A part with fewer than three corners, such as one that only touches the line, is dropped.
  if (before.Count() < 3) before.Clear();
  if (after.Count() < 3) after.Clear();
}

TEffPolygon T2DSeparator::Before(const TEffPolygon& piece) const {
  TEffPolygon before, after;
  Split(piece, before, after);
  return before;
}

TEffPolygon T2DSeparator::After(const TEffPolygon& piece) const {
  TEffPolygon before, after;
  Split(piece, before, after);
  return after;
}

void T2DSeparator::Triangulate(const TEffPolygon& piece, std::vector<TEffVertex>& out) {
  // Fans out from the first corner, so a pentagon gives three triangles; fewer than three corners
  // append nothing.
  for (int i = 1; i + 1 < piece.Count(); ++i) {
    out.push_back(piece[0]);
    out.push_back(piece[i]);
    out.push_back(piece[i + 1]);
  }
}

}  // namespace zol

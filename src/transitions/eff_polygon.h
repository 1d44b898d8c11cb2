// TEffPolygon: a convex piece of an emitted triangle after it was cut along
// straight lines: at most kMaxVertices corners, each with its alpha. A plain
// value; any thread.
#pragma once

#include <array>
#include <span>

#include "foundation/assertion.h"
#include "transitions/eff_vertex.h"

namespace zol {

class TEffPolygon {
 public:
  // A triangle cut by N lines has at most 3 + N corners; pieces are cut by
  // the four sides of a cell and a few more lines at most.
  static constexpr int kMaxVertices = 12;

  TEffPolygon() = default;
  TEffPolygon(const TEffVertex& a, const TEffVertex& b, const TEffVertex& c) : count_(3) {
    v_[0] = a, v_[1] = b, v_[2] = c;
  }

  void Clear() { count_ = 0; }
  void Add(const TEffVertex& vertex) {
    ZOL_CHECK(count_ < kMaxVertices, "Polygon piece with too many corners");
    v_[size_t(count_++)] = vertex;
  }
  int Count() const { return count_; }
  bool Empty() const { return count_ < 3; }
  const TEffVertex& operator[](int i) const { return v_[size_t(i)]; }
  std::span<const TEffVertex> Vertices() const { return {v_.data(), size_t(count_)}; }

 private:
  std::array<TEffVertex, kMaxVertices> v_{};
  int count_ = 0;
};

}  // namespace zol

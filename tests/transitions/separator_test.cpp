// Cutting emitted triangles: along lines, by the tile grid, with alphas
// interpolated at the cuts; no area is lost or counted twice.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/screen_3d.h"
#include "transitions/eff_controller.h"
#include "transitions/two_d_separator.h"

namespace zol::test {
namespace {

// Sums each consecutive triple's absolute cross-product half, so winding does not matter; a
// trailing one or two vertices are ignored.
double Area(std::span<const TEffVertex> triangles) {
  double area = 0;
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const TEffVertex &a = triangles[i], &b = triangles[i + 1], &c = triangles[i + 2];
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

TEST(SeparatorTest, SplitsATriangleIntoTwoPiecesWithInterpolatedAlpha) {
  // The third value of each vertex is its alpha: the right angle is at the origin and the legs are
  // 100 long, for an area of 5000.
  const TEffPolygon triangle({0, 0, 0}, {100, 0, 200}, {0, 100, 0});
  TEffPolygon left, right;
  // Split fills its second argument with the part at x ≥ 50, the triangle (50,0), (100,0), (50,50)
  // of area 1250; both parts together must keep all 5000.
  T2DSeparator::Vertical(50).Split(triangle, left, right);
  ASSERT_FALSE(left.Empty());
  ASSERT_FALSE(right.Empty());
  std::vector<TEffVertex> a, b;
  T2DSeparator::Triangulate(left, a);
  T2DSeparator::Triangulate(right, b);
  EXPECT_NEAR(Area(a) + Area(b), 5000, 1e-3);
  EXPECT_NEAR(Area(b), 1250, 1e-3);
  // The cut on the top edge lies half way: alpha half way too.
  bool found = false;
  for (const TEffVertex& v : right.Vertices())
    if (v.x == 50 && v.y == 0) {
      found = true;
      EXPECT_FLOAT_EQ(v.alpha, 100);
    }
  EXPECT_TRUE(found);
}

TEST(SeparatorTest, APieceOnOneSideStaysWhole) {
  // The legs are 10 long. Vertical(20) lies wholly past the triangle and Vertical(-1) wholly
  // before it, while Horizontal(10) touches a vertex and still leaves every vertex before the
  // line.
  const TEffPolygon triangle({0, 0, 1}, {10, 0, 1}, {0, 10, 1});
  struct Case {
    T2DSeparator line;
    bool before;
  };
  for (const Case& c : {Case{T2DSeparator::Vertical(20), true}, Case{T2DSeparator::Vertical(-1), false},
                        Case{T2DSeparator::Horizontal(10), true}, Case{T2DSeparator(1, 1, 10), true}}) {
    TEffPolygon before, after;
    c.line.Split(triangle, before, after);
    EXPECT_EQ(before.Count(), c.before ? 3 : 0);
    EXPECT_EQ(after.Count(), c.before ? 0 : 3);
  }
}

// A controller whose tiles keep what they are given, to see how the whole-grid
// tile cuts by cell.
class CollectingTile : public TEffTile {
 public:
  using TEffTile::TEffTile;
  // Counts each Begin and End and keeps every triangle; AddMapped ignores the mapping and keeps
  // the vertices as plain triangles.
  void Begin(TTileMode, bool) override { ++begun; }
  void AddTriangles(std::span<const TEffVertex> v) override { got.insert(got.end(), v.begin(), v.end()); }
  void AddMapped(std::span<const TEffVertex> v, const TEffMapping&) override { AddTriangles(v); }
  void End() override { ++ended; }
  std::vector<TEffVertex> got;
  int begun = 0, ended = 0;
};

class CollectingController : public TEffController {
 public:
  std::vector<CollectingTile*> made;

 protected:
  // Keeps only a raw pointer, so the test can look at each tile after drawing; ownership goes to
  // the caller through the returned reference.
  TRef<TEffTile> MakeTile(const TRectF& cell) override {
    auto tile = MakeRef<CollectingTile>(cell);
    made.push_back(tile.get());
    return tile;
  }
};

TEST(SeparatorTest, TheGridCutsTrianglesByCellAndDropsWhatLiesOutside) {
  auto controller = MakeRef<CollectingController>();
  // Three column edges and four row edges give 2 x 3 = 6 cells over 100 x 100. The triangle's
  // hypotenuse x + y = 300 passes beyond the corner (100,100), whose sum is 200, so every cell is
  // covered.
  controller->SetGrid({0, 40, 100}, {0, 30, 60, 100});
  // A triangle larger than the grid: only the grid's area arrives.
  const std::vector<TEffVertex> big = {{-100, -100, 255}, {400, -100, 255}, {-100, 400, 255}};
  TEffTile& sink = controller->Sink();
  sink.Begin(TTileMode::Picture, false);
  sink.AddTriangles(big);
  sink.End();
  ASSERT_EQ(controller->made.size(), 6u);
  double total = 0;
  for (CollectingTile* tile : controller->made) {
    const TRectF cell = tile->Cell();
    EXPECT_EQ(tile->begun, 1);
    EXPECT_EQ(tile->ended, 1);
    // Each cell must be covered exactly, for example 40 x 30 = 1200 for the top-left cell.
    EXPECT_NEAR(Area(tile->got), double(cell.Width()) * cell.Height(), 1e-2);
    for (const TEffVertex& v : tile->got) {
      EXPECT_GE(v.x, cell.left - 1e-3);
      EXPECT_LE(v.x, cell.right + 1e-3);
      EXPECT_GE(v.y, cell.top - 1e-3);
      EXPECT_LE(v.y, cell.bottom + 1e-3);
    }
    total += Area(tile->got);
  }
  EXPECT_NEAR(total, 100.0 * 100.0, 1e-1);
}

TEST(SeparatorTest, ABrokenGridDrawsNothingAndANewGridDropsTheTiles) {
  auto controller = MakeRef<CollectingController>();
  const std::vector<TEffVertex> tri = {{0, 0, 255}, {10, 0, 255}, {0, 10, 255}};
  // A duplicate edge, a single edge, a NaN edge and edges in falling order each leave zero
  // columns, and no tile is made.
  for (auto [columns, rows] : {std::pair<std::vector<float>, std::vector<float>>{{5, 5}, {0, 10}},
                               {{0}, {0, 10}},
                               {{0, NAN}, {0, 10}},
                               {{10, 0}, {0, 10}}}) {
    controller->SetGrid(columns, rows);
    EXPECT_EQ(controller->Columns(), 0);
    controller->Sink().Begin(TTileMode::Picture, false);
    controller->Sink().AddTriangles(tri);
    controller->Sink().End();
    EXPECT_TRUE(controller->made.empty());
  }
  // A single cell makes exactly one tile at (0,0); setting the same cell again keeps that same
  // tile object.
  controller->SetSingleCell({0, 0, 10, 10});
  EXPECT_NE(controller->Tile(0, 0), nullptr);
  EXPECT_EQ(controller->Tile(1, 0), nullptr);
  TEffTile* first = controller->Tile(0, 0);
  controller->SetSingleCell({0, 0, 10, 10});
  EXPECT_EQ(controller->Tile(0, 0), first);
}

TEST(SeparatorTest, NotANumberVerticesAreDropped) {
  auto controller = MakeRef<CollectingController>();
  controller->SetSingleCell({0, 0, 10, 10});
  // One vertex with a NaN x makes the whole triangle drop, so no tile is created for it.
  const std::vector<TEffVertex> bad = {{NAN, 0, 255}, {10, 0, 255}, {0, 10, 255}};
  controller->Sink().Begin(TTileMode::Picture, false);
  controller->Sink().AddTriangles(bad);
  controller->Sink().End();
  EXPECT_TRUE(controller->made.empty());
}

}  // namespace
}  // namespace zol::test

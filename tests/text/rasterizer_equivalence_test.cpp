// The scan-line rasteriser against the sub-sample-by-sub-sample yardstick:
// every row it hands out (row, touched range and each coverage value) must be
// the same, bit for bit, on random and self-intersecting polygons, glyph
// outlines at tiny to huge sizes, both fill rules, shapes partly or wholly
// outside the bitmap, horizontal edges and points on sub-sample boundaries.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "reference_flattening.h"
#include "reference_rasterizer.h"
#include "text/font_matcher.h"
#include "text/freetype_face.h"
#include "text/path_flattener.h"
#include "text/raster_helper.h"
#include "text/scanline_rasterizer.h"

namespace zol {
namespace {

using test::TReferenceRasterizer;
using test::TRowRecord;

class TRowRecorder : public TSpanSink {
 public:
  void Span(int row, const uint16_t* coverage, int first, int last) override {
    rows.push_back({row, first, last, std::vector<uint16_t>(coverage + first, coverage + last + 1)});
  }
  std::vector<TRowRecord> rows;
};

// The first row where the two disagree, for the failure message.
std::string FirstDifference(const std::vector<TRowRecord>& ours, const std::vector<TRowRecord>& expected) {
  for (size_t i = 0; i < std::max(ours.size(), expected.size()); ++i) {
    if (i >= ours.size()) return "row " + std::to_string(expected[i].row) + " missing";
    if (i >= expected.size()) return "extra row " + std::to_string(ours[i].row);
    const TRowRecord& a = ours[i];
    const TRowRecord& b = expected[i];
    if (a == b) continue;
    std::string text = "row " + std::to_string(a.row) + " [" + std::to_string(a.first) + ".." +
                       std::to_string(a.last) + "] expected row " + std::to_string(b.row) + " [" +
                       std::to_string(b.first) + ".." + std::to_string(b.last) + "]";
    for (int x = std::max(a.first, b.first); x <= std::min(a.last, b.last); ++x) {
      const int got = a.coverage[size_t(x - a.first)], want = b.coverage[size_t(x - b.first)];
      if (got != want)
        return text + ", pixel " + std::to_string(x) + ": " + std::to_string(got) + " not " +
               std::to_string(want);
    }
    return text;
  }
  return "";
}

// One rasteriser reused for every fill, as a painter does, so that nothing
// may leak from one fill into the next.
struct TPair {
  TScanlineRasterizer ours;
  TReferenceRasterizer reference;

  void Begin(int width, int height) {
    ours.Begin(width, height);
    reference.Begin(width, height);
  }
  void AddEdge(float x0, float y0, float x1, float y1) {
    ours.AddEdge(x0, y0, x1, y1);
    reference.AddEdge(x0, y0, x1, y1);
  }
  void AddOutline(const TOutline& outline) {
    ours.AddOutline(outline);
    reference.AddOutline(outline);
  }
  // Fills with RULE both ways; true when they agree.
  ::testing::AssertionResult Agree(TFillRule rule) {
    TRowRecorder recorder;
    ours.Fill(rule, recorder);
    ours.End();
    const std::vector<TRowRecord> expected = reference.Fill(rule);
    if (recorder.rows == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << FirstDifference(recorder.rows, expected);
  }
};

constexpr TFillRule kRules[] = {TFillRule::NonZero, TFillRule::EvenOdd};

const char* RuleName(TFillRule rule) {
  return rule == TFillRule::NonZero ? "non-zero" : "even-odd";
}

// How a family of random polygons is made.
struct TPolygonKind {
  const char* name;
  int width, height;
  int contours;  // 1 .. contours per shape
  int points;    // 3 .. points per contour
  // The next point given the previous one.
  std::function<TPointF(std::mt19937&, TPointF)> point;
};

float Uniform(std::mt19937& random, double low, double high) {
  return float(std::uniform_real_distribution<double>(low, high)(random));
}

int Whole(std::mt19937& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

std::vector<TPolygonKind> PolygonKinds() {
  return {
      {"inside the bitmap", 24, 20, 3, 12,
       [](std::mt19937& r, TPointF) {
         return TPointF{Uniform(r, 0, 24), Uniform(r, 0, 20)};
       }},
      {"partly outside", 20, 16, 3, 10,
       [](std::mt19937& r, TPointF) {
         return TPointF{Uniform(r, -20, 40), Uniform(r, -16, 32)};
       }},
      {"wholly left or right", 12, 12, 2, 6,
       [](std::mt19937& r, TPointF) {
         return TPointF{Whole(r, 0, 1) ? Uniform(r, -30, -0.01) : Uniform(r, 12.01, 40), Uniform(r, -2, 14)};
       }},
      {"on sixteenths", 16, 16, 3, 10,
       [](std::mt19937& r, TPointF) {
         return TPointF{Whole(r, -8, 264) / 16.0f, Whole(r, -8, 264) / 16.0f};
       }},
      {"halfway between sixteenths", 16, 16, 3, 10,
       [](std::mt19937& r, TPointF) {
         return TPointF{(Whole(r, -8, 264) + 0.5f) / 16.0f, (Whole(r, -8, 264) + 0.5f) / 16.0f};
       }},
      {"on pixel corners", 10, 10, 3, 8,
       [](std::mt19937& r, TPointF) {
         return TPointF{float(Whole(r, -1, 11)), float(Whole(r, -1, 11))};
       }},
      {"horizontal and vertical steps", 20, 20, 3, 16,
       [](std::mt19937& r, TPointF p) {
         const float v = Whole(r, -16, 336) / 16.0f;
         return Whole(r, 0, 1) ? TPointF{v, p.y} : TPointF{p.x, v};
       }},
      {"nearly horizontal slivers", 40, 8, 2, 6,
       [](std::mt19937& r, TPointF p) {
         return TPointF{Uniform(r, -5, 45), p.y + Uniform(r, -0.4, 0.4)};
       }},
      {"within one pixel", 3, 3, 3, 6,
       [](std::mt19937& r, TPointF) {
         return TPointF{Uniform(r, 1, 2), Uniform(r, 1, 2)};
       }},
      {"many crossings", 32, 32, 6, 24,
       [](std::mt19937& r, TPointF) {
         return TPointF{Uniform(r, 0, 32), Uniform(r, 0, 32)};
       }},
      {"huge and damaged coordinates", 16, 16, 2, 6,
       [](std::mt19937& r, TPointF) {
         const float special[] = {1e6f,
                                  -1e6f,
                                  3e9f,
                                  -3e9f,
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN(),
                                  1e30f};
         auto one = [&] { return Whole(r, 0, 3) == 0 ? special[Whole(r, 0, 7)] : Uniform(r, -4, 20); };
         return TPointF{one(), one()};
       }},
  };
}

TEST(RasterizerEquivalence, RandomPolygonsMatchSubSampleCounting) {
  TPair pair;
  for (const TPolygonKind& kind : PolygonKinds()) {
    std::mt19937 random(12345);
    for (int shape = 0; shape < 150; ++shape) {
      pair.Begin(kind.width, kind.height);
      const int contours = Whole(random, 1, kind.contours);
      for (int c = 0; c < contours; ++c) {
        TOutline outline;
        TPointF p = kind.point(
            random, {Uniform(random, 0, float(kind.width)), Uniform(random, 0, float(kind.height))});
        outline.Start(p.x, p.y);
        const int points = Whole(random, 3, kind.points);
        for (int i = 1; i < points; ++i) {
          p = kind.point(random, p);
          outline.AddPoint(p.x, p.y);
        }
        pair.AddOutline(outline);
      }
      // The same edges for both rules.
      const TFillRule rule = kRules[shape % 2];
      ASSERT_TRUE(pair.Agree(rule)) << kind.name << ", shape " << shape << ", " << RuleName(rule);
    }
  }
}

TEST(RasterizerEquivalence, LoneEdgesAndOpenShapes) {
  // Edges added one by one need not close: whatever winding is left after
  // the last crossing of a sub-scanline covers nothing.
  struct TCase {
    const char* name;
    std::vector<std::array<float, 4>> edges;
  };
  const TCase cases[] = {
      {"one edge", {{3, 1, 5, 7}}},
      {"two edges the same way", {{2, 0, 2, 8}, {6, 0, 6, 8}}},
      {"three edges", {{1, 0, 1, 8}, {4, 8, 4, 0}, {6, 0, 7, 8}}},
      {"crossing pair", {{0, 0, 8, 8}, {8, 0, 0, 8}}},
      {"touching at one point", {{1, 1, 4, 4}, {4, 4, 1, 7}, {7, 1, 4, 4}, {4, 4, 7, 7}}},
      {"starting mid-row", {{2, 1.3f, 2, 6.7f}, {6, 6.7f, 6, 1.3f}}},
      {"one sub-scanline high", {{1, 2, 1, 2.0625f}, {5, 2.0625f, 5, 2}}},
      {"only horizontal", {{0, 3, 8, 3}, {8, 3, 0, 3}}},
      {"far above and below", {{2, -1e9f, 2, 1e9f}, {6, 1e9f, 6, -1e9f}}},
      {"right edge of the bitmap", {{7.5f, 0, 7.5f, 8}, {9, 8, 9, 0}}},
      {"exactly the bitmap", {{0, 0, 0, 8}, {8, 8, 8, 0}}},
  };
  TPair pair;
  for (const TCase& c : cases)
    for (TFillRule rule : kRules) {
      pair.Begin(8, 8);
      for (const auto& e : c.edges) pair.AddEdge(e[0], e[1], e[2], e[3]);
      EXPECT_TRUE(pair.Agree(rule)) << c.name << ", " << RuleName(rule);
    }
}

TEST(RasterizerEquivalence, WideAndTallBitmaps) {
  // Long rows with runs of whole pixels and tall shapes whose edges stay
  // active over many rows.
  TPair pair;
  std::mt19937 random(7);
  for (int shape = 0; shape < 20; ++shape) {
    const int width = Whole(random, 200, 700), height = Whole(random, 1, 6);
    pair.Begin(width, height);
    TOutline o;
    o.Start(Uniform(random, -10, 50), Uniform(random, -1, 1));
    o.AddPoint(Uniform(random, width - 50, width + 10), Uniform(random, -1, 2));
    o.AddPoint(Uniform(random, width - 50, width + 10), Uniform(random, height - 1, height + 1));
    o.AddPoint(Uniform(random, -10, 50), Uniform(random, height - 2, height + 1));
    pair.AddOutline(o);
    ASSERT_TRUE(pair.Agree(kRules[shape % 2])) << "wide shape " << shape;

    pair.Begin(height, width);
    TOutline tall;
    tall.Start(Uniform(random, -1, 1), Uniform(random, -10, 50));
    tall.AddPoint(Uniform(random, -1, 2), Uniform(random, width - 50, width + 10));
    tall.AddPoint(Uniform(random, height - 1, height + 1), Uniform(random, width - 50, width + 10));
    tall.AddPoint(Uniform(random, height - 2, height + 1), Uniform(random, -10, 50));
    pair.AddOutline(tall);
    ASSERT_TRUE(pair.Agree(kRules[shape % 2])) << "tall shape " << shape;
  }
}

TEST(RasterizerEquivalence, CurvesSplitIntoAsManyPiecesAsBefore) {
  // Around every count's threshold (tolerance x n^2, where the square root
  // crosses a whole number), and the values that need care.
  std::vector<double> bends = {0,
                               -1,
                               1e-300,
                               TPathFlattener::kTolerance,
                               1e300,
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::denorm_min()};
  for (int n = 1; n <= TPathFlattener::kMaxPieces + 2; ++n) {
    const double threshold = TPathFlattener::kTolerance * n * n;
    for (double d : {threshold, std::nextafter(threshold, 0.0), std::nextafter(threshold, 1e300)}) {
      bends.push_back(d);
      bends.push_back(std::nextafter(d, 0.0));
      bends.push_back(std::nextafter(d, 1e300));
    }
  }
  std::mt19937 random(5);
  for (int i = 0; i < 20000; ++i) bends.push_back(std::exp(Uniform(random, -12, 12)));
  for (double bend : bends) EXPECT_EQ(TPathFlattener::PiecesFor(bend), test::ReferencePieces(bend)) << bend;
}

// Glyph outlines of a real font at PIXELS per em, placed at a fractional
// offset; a size too large for the bitmap shows only a window of the glyph.
struct TGlyphCase {
  double pixels;
  int window;  // bitmap side when cropped, 0 for the whole glyph
};

class GlyphEquivalence : public ::testing::Test {
 protected:
  void SetUp() override {
    TFontMatcher matcher;
    std::optional<TFontFile> file = matcher.Match({"DejaVu Sans"});
    ASSERT_TRUE(file);
    face_ = TFreeTypeFace::Open(library_, file->path, file->index);
    ASSERT_TRUE(face_);
  }

  // Every printable ASCII glyph and a few others with many contours or
  // overlapping parts.
  static std::vector<uint16_t> Glyphs() {
    std::vector<uint16_t> indices;
    for (uint16_t i = 1; i < 100; ++i) indices.push_back(i);
    for (uint16_t i = 100; i < 3000; i += 97) indices.push_back(i);
    return indices;
  }

  TFreeTypeLibrary library_;
  std::unique_ptr<TFreeTypeFace> face_;
};

TEST_F(GlyphEquivalence, GlyphOutlinesMatchSubSampleCounting) {
  const TGlyphCase cases[] = {{0.7, 0}, {2, 0}, {5.5, 0}, {11, 0}, {17.3, 0}, {48, 0}, {130, 0}, {2500, 48}};
  TPair pair;
  TRasterHelper helper;
  std::mt19937 random(99);
  int drawn = 0;
  for (const TGlyphCase& c : cases) {
    for (uint16_t index : Glyphs()) {
      TGlyphData glyph = face_->Glyph(index, c.pixels, false, false);
      if (glyph.path.Empty() || glyph.path.Problem()) continue;
      const TRectF b = glyph.path.Bounds();
      // A fractional offset so that nothing lines up with the sub-samples
      // by accident, except for every fourth glyph, placed on whole pixels.
      const double fx = drawn % 4 == 0 ? 0 : Uniform(random, 0, 1);
      const double fy = drawn % 4 == 0 ? 0 : Uniform(random, 0, 1);
      int width = int(std::ceil(b.right - b.left)) + 2, height = int(std::ceil(b.bottom - b.top)) + 2;
      double dx = 1 + fx - std::floor(b.left), dy = 1 + fy - std::floor(b.top);
      if (c.window > 0) {
        // A window somewhere across the glyph, edges running out of it on all sides.
        dx -= Uniform(random, 0, std::max(1.0, double(width - c.window)));
        dy -= Uniform(random, 0, std::max(1.0, double(height - c.window)));
        width = height = c.window;
      }
      const TPathTransform transform{1, 1, dx, dy};
      const std::vector<TOutline> contours = test::FlattenForReference(glyph.path, transform);
      for (TFillRule rule : kRules) {
        pair.Begin(width, height);
        for (const TOutline& o : contours) pair.AddOutline(o);
        ASSERT_TRUE(pair.Agree(rule)) << "glyph " << index << " at " << c.pixels << " px, " << RuleName(rule);

        // The whole way through the painter: flattening included.
        helper.BeginPaint(width, height);
        helper.FillPath(glyph.path, transform, rule);
        const TCoverageBitmap painted = helper.EndPaint();
        TReferenceRasterizer reference;
        reference.Begin(width, height);
        for (const TOutline& o : contours) reference.AddOutline(o);
        std::vector<uint16_t> expected(size_t(width) * height, 0);
        for (const TRowRecord& row : reference.Fill(rule))
          std::copy(row.coverage.begin(), row.coverage.end(),
                    expected.begin() + size_t(row.row) * width + row.first);
        ASSERT_EQ(painted.coverage, expected)
            << "painted glyph " << index << " at " << c.pixels << " px, " << RuleName(rule);
      }
      ++drawn;
    }
  }
  EXPECT_GT(drawn, 500);
}

}  // namespace
}  // namespace zol

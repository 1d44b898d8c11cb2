// The outline flattening every stored glyph has always been drawn with,
// written out plainly for the tests: uniform subdivision of each curve into
// sqrt(bend / (1/32 pixel)) pieces (at most 256), points computed in double
// and stored as floats. The production flattener must give the same
// contours. Test-only.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "text/outline.h"
#include "text/path.h"
#include "text/path_transform.h"

namespace zol::test {

inline int ReferencePieces(double bend) {
  constexpr double kTolerance = 1.0 / 32;
  if (!(bend > kTolerance)) return 1;
  const double pieces = std::ceil(std::sqrt(bend / kTolerance));
  return pieces >= 256 ? 256 : int(pieces);
}

// The closed contours of a drawable PATH (one that TPath::Problem accepts).
inline std::vector<TOutline> FlattenForReference(const TPath& path, const TPathTransform& transform) {
  std::vector<TOutline> contours;
  const std::vector<TPathPoint>& p = path.Points();
  auto at = [&](size_t i) { return TPointF{transform.X(p[i].x), transform.Y(p[i].y)}; };
  auto length = [](double x, double y) { return std::sqrt(x * x + y * y); };
  for (size_t i = 0; i < p.size();) {
    if (p[i].type == kPathStart) {
      contours.emplace_back();
      contours.back().Start(at(i).x, at(i).y);
      i += 1;
      continue;
    }
    TOutline& o = contours.back();
    const TPointF s = o.Current();
    if (p[i].type == kPathLineTo) {
      o.AddPoint(at(i).x, at(i).y);
      i += 1;
    } else if (p[i].type == kPathQuadratic) {
      const TPointF c = at(i), e = at(i + 1);
      const int n = ReferencePieces(length(s.x - 2.0 * c.x + e.x, s.y - 2.0 * c.y + e.y) / 4);
      for (int k = 1; k < n; ++k) {
        const double t = double(k) / n, u = 1 - t;
        o.AddPoint(float(u * u * s.x + 2 * u * t * c.x + t * t * e.x),
                   float(u * u * s.y + 2 * u * t * c.y + t * t * e.y));
      }
      o.AddPoint(e.x, e.y);
      i += 2;
    } else {
      const TPointF c1 = at(i), c2 = at(i + 1), e = at(i + 2);
      const int n =
          ReferencePieces(0.75 * std::max(length(s.x - 2.0 * c1.x + c2.x, s.y - 2.0 * c1.y + c2.y),
                                          length(c1.x - 2.0 * c2.x + e.x, c1.y - 2.0 * c2.y + e.y)));
      for (int k = 1; k < n; ++k) {
        const double t = double(k) / n, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        o.AddPoint(float(a * s.x + b * c1.x + c * c2.x + d * e.x),
                   float(a * s.y + b * c1.y + c * c2.y + d * e.y));
      }
      o.AddPoint(e.x, e.y);
      i += 3;
    }
  }
  return contours;
}

}  // namespace zol::test

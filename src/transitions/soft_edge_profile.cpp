/*
 * Fills a table of 15 evenly spaced samples of an S-curve running from 0 to 255.
 */
#include "transitions/soft_edge_profile.h"

#include <algorithm>

namespace zol {

TSoftEdgeProfile::TSoftEdgeProfile() {
  for (int i = 0; i < kPoints; ++i) {
    x_[size_t(i)] = i * 255.0 / (kPoints - 1);
    e_[size_t(i)] = Curve(x_[size_t(i)]);
  }
}

const TSoftEdgeProfile& TSoftEdgeProfile::Get() {
  // A function-local static is built once, on first use, and its initialisation is thread-safe in
  // C++.
  static const TSoftEdgeProfile profile;
  return profile;
}

double TSoftEdgeProfile::Curve(double x) {
  x = std::clamp(x, 0.0, 255.0);
  return x < 127.5 ? x * x / 128 : 255 - (255 - x) * (255 - x) / 128;
}

}  // namespace zol

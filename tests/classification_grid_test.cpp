// The region picture against the traced map: the grid that regmap24-classify --grid
// writes for the plot, at its default density, has its region boundaries where the tracer
// draws the curves, within one grid cell, and every drawn curve point lies within one cell
// of a boundary of its kind, for the default case and for slopes of 1 and 10 degrees
// either way.
//
// On an upward slope the tracer draws neither A nor B, and no C from 0.15 degrees on: the
// triple points AB and AC have a negative JL there (the liquid at the half-full level of
// transition A flows back), and a curve ends at its first point outside the window. The
// colours then show boundaries that no curve draws; the test counts them and allows them
// only for a curve whose triple point has JL <= 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "model/setup.h"
#include "support/test_support.h"
#include "support/traced_map.h"

namespace regmap {
namespace {

constexpr double kDensity = 20;  // the command's default points per decade
constexpr double kCell = 1 / kDensity;  // one grid cell, in decades

struct Grid {
  std::vector<double> jg, jl;          // the grid values, rising
  std::vector<std::vector<int>> code;  // [jl index][jg index]
};

// Runs the command in a scratch directory (no Regmap24.plp: the menu's window).
Grid classified_grid(double inclination) {
  test::ScratchDir dir;
  char command[512];
  std::snprintf(command, sizeof command, "'%s' --grid --inclination %.17g > grid.txt",
                REGMAP24_CLASSIFY_EXE, inclination);
  EXPECT_EQ(std::system(command), 0);
  std::istringstream in(test::read_file("grid.txt"));
  Grid g;
  std::vector<int> row;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) {
      g.code.push_back(row);
      row.clear();
      continue;
    }
    if (line[0] == '#') continue;
    double jg = 0, jl = 0;
    int code = 0;
    std::istringstream s(line);
    s >> jg >> jl >> code;
    if (g.code.empty()) g.jg.push_back(jg);
    if (row.empty()) g.jl.push_back(jl);
    row.push_back(code);
  }
  return g;
}

// The curves that may separate two regions (codes 0 SS, 1 SW, 2 I, 3 A, 4 DB).
std::vector<int> separating(int a, int b) {
  if (a > b) std::swap(a, b);
  const bool strat_a = a <= 1, strat_b = b <= 1;
  if (strat_a && strat_b) return {test::kCurveC};
  // D running within a cell of A (downhill, little gas) leaves no intermittent cell
  // between stratified and dispersed bubble.
  if (strat_a != strat_b && b == 4) return {test::kCurveALower, test::kCurveAUpper, test::kCurveD};
  if (strat_a != strat_b) return {test::kCurveALower, test::kCurveAUpper};
  if (a == 2 && b == 4) return {test::kCurveD};
  return {test::kCurveB};  // I and A, A and DB
}

// Distance in decades from (x, y) (log10 coordinates) to the polyline of `pts`.
double distance_to(const std::vector<TracedPoint>& pts, double x, double y) {
  double best = INFINITY;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const double x1 = std::log10(pts[i].JG), y1 = std::log10(pts[i].JL);
    const double x2 = std::log10(pts[i + 1].JG), y2 = std::log10(pts[i + 1].JL);
    if (!std::isfinite(x1 + y1 + x2 + y2)) continue;
    const double dx = x2 - x1, dy = y2 - y1;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - x1) * dx + (y - y1) * dy) / len2 : 0;
    t = std::fmax(0, std::fmin(1, t));
    best = std::fmin(best, std::hypot(x - (x1 + t * dx), y - (y1 + t * dy)));
  }
  return best;
}

class RegionPicture : public testing::TestWithParam<double> {};

TEST_P(RegionPicture, GridBoundariesLieOnTheTracedCurves) {
  const double inclination = GetParam();
  const Grid g = classified_grid(inclination);
  ASSERT_EQ(g.jg.size(), 101u);  // 5 decades at 20 per decade
  ASSERT_EQ(g.jl.size(), 81u);   // 4 decades
  const double fluid[6] = {1.2, 1000, 1.812e-5, 1e-3, 50, inclination};
  const double PMAP[6] = {0.005, 500, 0.005, 50, 25, 25};
  const test::TracedMap m = test::trace_curves(fluid, map_window(PMAP));

  const auto inside = [](const TracedPoint& p) {
    return p.JG >= 0.005 && p.JG <= 500 && p.JL >= 0.005 && p.JL <= 50;
  };
  bool drawn[test::kTracedCurves] = {};
  std::vector<TracedPoint> line[test::kTracedCurves];
  for (int c = 0; c < test::kTracedCurves; ++c) {
    line[c] = m.polyline(c);
    for (const TracedPoint& p : line[c]) drawn[c] = drawn[c] || inside(p);
  }
  // A curve that the tracer cannot draw: its triple point has the liquid flowing back.
  const auto undrawable = [&](int c) {
    return c == test::kCurveC ? !(m.triple.JLAC > 0) : c != test::kCurveD && !(m.triple.JLAB > 0);
  };

  struct Step {
    double x, y;  // the middle of the step, log10 coordinates
    int a, b;
  };
  std::vector<Step> steps;
  int not_drawn = 0;
  std::vector<std::string> faults;
  const auto check_pair = [&](std::size_t i1, std::size_t j1, std::size_t i2, std::size_t j2) {
    const int a = g.code[j1][i1], b = g.code[j2][i2];
    if (a == b) return;
    std::ostringstream where;
    where << "codes " << a << "|" << b << " between (" << g.jg[i1] << ", " << g.jl[j1] << ") and ("
          << g.jg[i2] << ", " << g.jl[j2] << ")";
    if (a < 0 || b < 0) {
      faults.push_back(where.str() + ": a point without equilibrium");
      return;
    }
    const double x = (std::log10(g.jg[i1]) + std::log10(g.jg[i2])) / 2;
    const double y = (std::log10(g.jl[j1]) + std::log10(g.jl[j2])) / 2;
    steps.push_back({x, y, a, b});
    double d = INFINITY;
    bool any_drawn = false, all_undrawable = true;
    for (int curve : separating(a, b)) {
      if (!drawn[curve]) {
        all_undrawable = all_undrawable && undrawable(curve);
        continue;
      }
      any_drawn = true;
      d = std::fmin(d, distance_to(line[curve], x, y));
    }
    if (!any_drawn && all_undrawable) {
      ++not_drawn;
      return;
    }
    if (!(d <= kCell)) {
      where << ": nearest separating curve " << d / kCell << " cells away";
      faults.push_back(where.str());
    }
  };
  for (std::size_t j = 0; j < g.jl.size(); ++j) {
    for (std::size_t i = 0; i < g.jg.size(); ++i) {
      if (i + 1 < g.jg.size()) check_pair(i, j, i + 1, j);
      if (j + 1 < g.jl.size()) check_pair(i, j, i, j + 1);
    }
  }

  // Every drawn curve point inside the window, a cell away from its edges and two cells
  // away from the triple points (where the boundary turns into that of another curve),
  // has a boundary step of its kind within one cell.
  const auto near_triple = [&](double x, double y) {
    const TriplePoints& t = m.triple;
    for (const auto& [jg, jl] : {std::pair{t.JGAB, t.JLAB}, {t.JGBD, t.JLBD}, {t.JGAC, t.JLAC}}) {
      if (jg > 0 && jl > 0 && std::hypot(std::log10(jg) - x, std::log10(jl) - y) < 2 * kCell) return true;
    }
    return false;
  };
  int curve_points = 0;
  for (int c = 0; c < test::kTracedCurves; ++c) {
    for (const TracedPoint& p : m.curves[c]) {
      const double x = std::log10(p.JG), y = std::log10(p.JL);
      if (!(x > std::log10(0.005) + kCell && x < std::log10(500) - kCell &&
            y > std::log10(0.005) + kCell && y < std::log10(50) - kCell)) {
        continue;
      }
      if (near_triple(x, y)) continue;
      ++curve_points;
      double d = INFINITY;
      for (const Step& s : steps) {
        const std::vector<int> sep = separating(s.a, s.b);
        if (std::find(sep.begin(), sep.end(), c) != sep.end()) d = std::fmin(d, std::hypot(s.x - x, s.y - y));
      }
      if (!(d <= kCell)) {
        std::ostringstream s;
        s << test::kTracedCurveNames[c] << " point (" << p.JG << ", " << p.JL << "): nearest boundary of its kind "
          << d / kCell << " cells away";
        faults.push_back(s.str());
      }
    }
  }

  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  std::printf("slope %g: %zu boundary steps, %d of them of a curve the tracer cannot draw; %d curve points\n",
              inclination, steps.size(), not_drawn, curve_points);
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
  EXPECT_GT(steps.size(), 150u);
  if (inclination >= 0) {
    EXPECT_EQ(not_drawn, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Slopes, RegionPicture, testing::Values(0.0, 1.0, -1.0, 10.0, -10.0),
                         [](const testing::TestParamInfo<double>& i) {
                           const double s = i.param;
                           return s == 0 ? std::string("horizontal")
                                         : (s > 0 ? "down_" : "up_") + std::to_string(int(std::fabs(s)));
                         });

}  // namespace
}  // namespace regmap

// The margins of an operating point to the nearest transition (regmap::margins): each
// factor is right to 2e-3 (the regime changes just beyond it and not before it), no other
// regime lies between the point and it on a scan ten times finer than the library's, a
// boundary crossed twice within a fraction of a decade is found at its first crossing, and
// a point without a regime has no margins. The batch form gives the single results.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "regmap24/regmap24.h"

namespace regmap {
namespace {

enum class Axis { Gas, Liquid };

Regime regime_at(const Classifier& c, double jg, double jl, Axis axis, double factor) {
  return axis == Axis::Liquid ? c.classify(jg, jl * factor).regime : c.classify(jg * factor, jl).regime;
}

// The factor is the nearest change of regime along `axis`: another regime at factor (1 +
// 2e-3) beyond it, the point's regime at factor (1 - 2e-3) before it, and the point's
// regime at every point of a scan of 2,000 steps per decade between 1 and that. NaN: the
// point's regime over the whole three decades (the same fine scan).
void expect_nearest_change(const Classifier& c, double jg, double jl, Axis axis, double factor, double sign,
                           const std::string& where) {
  const Regime own = c.classify(jg, jl).regime;
  const double reach = std::isnan(factor) ? std::pow(10.0, sign * kMarginDecades) : factor;
  if (!std::isnan(factor)) {
    EXPECT_EQ(sign > 0, factor > 1) << where;
    const double beyond = sign > 0 ? factor * (1 + 2e-3) : factor * (1 - 2e-3);
    const double before = sign > 0 ? factor * (1 - 2e-3) : factor * (1 + 2e-3);
    EXPECT_NE(regime_at(c, jg, jl, axis, beyond), own) << where << " beyond the factor " << factor;
    EXPECT_EQ(regime_at(c, jg, jl, axis, before), own) << where << " before the factor " << factor;
  }
  const double end = std::isnan(factor) ? reach : (sign > 0 ? factor * (1 - 2e-3) : factor * (1 + 2e-3));
  const int steps = static_cast<int>(std::ceil(std::fabs(std::log10(end)) * 2000));
  int others = 0;
  for (int k = 1; k <= steps; ++k) {
    if (regime_at(c, jg, jl, axis, std::pow(end, k / double(steps))) != own) ++others;
  }
  EXPECT_EQ(others, 0) << where << ": another regime between the point and the factor " << factor;
}

void expect_all_margins_right(const Classifier& c, double jg, double jl, const std::string& where) {
  const Margins m = margins(c, jg, jl);
  expect_nearest_change(c, jg, jl, Axis::Liquid, m.jl_up, 1, where + " jl_up");
  expect_nearest_change(c, jg, jl, Axis::Liquid, m.jl_down, -1, where + " jl_down");
  expect_nearest_change(c, jg, jl, Axis::Gas, m.jg_up, 1, where + " jg_up");
  expect_nearest_change(c, jg, jl, Axis::Gas, m.jg_down, -1, where + " jg_down");
}

Fluids inclined(double deg) {
  Fluids f;
  f.inclination_deg = deg;
  return f;
}

// Points 5 % below and above the middle point of each traced curve of the 1976 map: the
// margin across the curve (along jl) reaches no farther than the curve, whose points fall
// on the classification's boundary to 0.2 % (classification_consistency_test), and is
// 1/0.95 or 1/1.05 to 0.5 % where it reaches the regime beyond the curve.
TEST(Margins, ReachTheTracedCurvesOfThe1976Map) {
  for (const double slope : {0.0, 10.0, -1.0}) {
    const Fluids fluids = inclined(slope);
    const Classifier c(fluids, Model::TaitelDukler1976);
    const Map map = trace(fluids);
    for (const Curve* curve : {&map.B, &map.A_lower, &map.A_upper, &map.C, &map.D}) {
      if (curve->points.size() < 3) continue;
      const MapPoint& p = curve->points[curve->points.size() / 2];
      if (p.no_root || !(p.jl > 0)) continue;
      for (const double offset : {0.95, 1.05}) {
        const double jl = p.jl * offset;
        const std::string where = "slope " + std::to_string(slope) + " jg " + std::to_string(p.jg) +
                                  " jl " + std::to_string(jl);
        const Margins m = margins(c, p.jg, jl);
        const double across = offset < 1 ? m.jl_up : m.jl_down;
        // The change may come before the curve, at a boundary the tracer does not draw
        // (stratified wavy between smooth and A_lower, 10 degrees downward); where the
        // margin reaches the regime on the curve's other side, it is the curve.
        const Regime other_side = c.classify(p.jg, p.jl * (2 - offset)).regime;
        const Regime reached = c.classify(p.jg, jl * across * (offset < 1 ? 1 + 2e-3 : 1 - 2e-3)).regime;
        if (reached == other_side) {
          EXPECT_NEAR(across * offset, 1.0, 5e-3) << where;
        } else if (offset < 1) {
          EXPECT_LT(across * offset, 1.0 + 5e-3) << where;
        } else {
          EXPECT_GT(across * offset, 1.0 - 5e-3) << where;
        }
        expect_all_margins_right(c, p.jg, jl, where);
      }
    }
  }
}

// Lines that cross a boundary twice within a fraction of a decade, found on scans of 400
// steps per decade. 1976 model: horizontal, jl = 0.1334 m/s, intermittent between jg =
// 0.18 and 0.32 m/s inside stratified smooth (transition A near its lowest jl); 5 degrees
// upward, jl = 0.00562 m/s, stratified wavy between jg = 23.7 and 28.6 m/s (a ratio of
// 1.21) inside annular. Unified model: 45 degrees upward, jg = 15.8 m/s, annular between
// jl = 0.365 and 0.403 m/s (a ratio of 1.10) inside intermittent (the film boundary);
// 10 degrees upward, jl = 0.00316 m/s, stratified wavy between jg = 28.3 and 31.7 m/s
// inside annular. The margin is the first crossing, and beyond the sliver the point's own
// regime comes back (which shows that the line does cross twice).
TEST(Margins, BoundaryCrossedTwiceWithinADecadeGivesTheFirstCrossing) {
  struct Case {
    Model model;
    double slope, jg, jl;
    Axis axis;
    double first_crossing;  // the velocity along `axis`, from the 400-per-decade scan (0.6 %)
    double back;            // a velocity beyond the sliver, in the point's regime again
  };
  const Case cases[] = {
      {Model::TaitelDukler1976, 0.0, 0.1, 0.133352, Axis::Gas, 0.182587, 0.5},
      {Model::TaitelDukler1976, -5.0, 21.0, 0.00562341, Axis::Gas, 23.6576, 35.0},
      {Model::Barnea1987, -45.0, 15.8114, 0.3, Axis::Liquid, 0.365174, 0.45},
      {Model::Barnea1987, -10.0, 26.0, 0.00316228, Axis::Gas, 28.2794, 40.0},
  };
  for (const Case& k : cases) {
    const Classifier c(inclined(k.slope), k.model);
    const std::string where = "model " + std::to_string(static_cast<int>(k.model)) + " slope " +
                              std::to_string(k.slope) + " jg " + std::to_string(k.jg);
    const Regime own = c.classify(k.jg, k.jl).regime;
    const double start = k.axis == Axis::Gas ? k.jg : k.jl;
    ASSERT_NE(regime_at(c, k.jg, k.jl, k.axis, k.first_crossing * 1.01 / start), own) << where;
    ASSERT_EQ(regime_at(c, k.jg, k.jl, k.axis, k.back / start), own) << where;
    const Margins m = margins(c, k.jg, k.jl);
    const double up = k.axis == Axis::Gas ? m.jg_up : m.jl_up;
    EXPECT_NEAR(up * start / k.first_crossing, 1.0, 6e-3) << where;
    expect_all_margins_right(c, k.jg, k.jl, where);
  }
}

// Both models over a coarse grid of the map at four slopes (vertical upward for the unified
// model): every margin of every point is the nearest change of regime.
TEST(Margins, NearestChangeOnGridsOfBothModels) {
  struct Case {
    Model model;
    double slope;
  };
  const Case cases[] = {{Model::TaitelDukler1976, 10.0},
                        {Model::Barnea1987, 0.0},
                        {Model::Barnea1987, 10.0},
                        {Model::Barnea1987, -90.0}};
  for (const Case& k : cases) {
    const Classifier c(inclined(k.slope), k.model);
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        const double jg = 0.02 * std::pow(10, i * 1.1), jl = 0.004 * std::pow(10, j * 1.05);
        expect_all_margins_right(c, jg, jl,
                                 "model " + std::to_string(static_cast<int>(k.model)) + " slope " +
                                     std::to_string(k.slope) + " jg " + std::to_string(jg) + " jl " +
                                     std::to_string(jl));
      }
    }
  }
}

// Regions of the default map where the regime holds over three decades one way: annular
// at high gas rates, dispersed bubble at high liquid rates. A point without a regime (no
// equilibrium level: fast gas over a trickle of liquid) or with a refused velocity has no
// margins at all.
TEST(Margins, NaNWhereTheRegimeHoldsOrThePointHasNone) {
  const Classifier c{Fluids{}, Model::TaitelDukler1976};
  const Margins annular = margins(c, 100, 0.001);
  EXPECT_TRUE(std::isnan(annular.jg_up));
  EXPECT_TRUE(std::isnan(annular.jl_down));
  EXPECT_FALSE(std::isnan(annular.jg_down));
  expect_all_margins_right(c, 100, 0.001, "annular");
  expect_all_margins_right(c, 0.01, 30, "dispersed bubble");

  const Classifier downhill(inclined(10), Model::TaitelDukler1976);
  // 10 degrees downward a trickle of liquid has its layer, laminar: at jg = 1 m/s down to
  // jl = 1e-12 m/s. At jg = 10 m/s the layer that would balance below jl = 3.06e-11 m/s
  // is thinner than the thinnest level of the angle interval, hl/D = (1 - cos 0.01)/2:
  // no equilibrium there. From jl = 1e-9 m/s the margin down reaches that level, since a
  // scan point without a regime counts as another regime.
  EXPECT_EQ(downhill.classify(1, 1e-12).regime, Regime::StratifiedSmooth);
  ASSERT_EQ(downhill.classify(10, 1e-11).regime, Regime::None);
  const Margins trickle = margins(downhill, 10, 1e-9);
  ASSERT_FALSE(std::isnan(trickle.jl_down));
  EXPECT_EQ(downhill.classify(10, 1e-9 * trickle.jl_down * (1 - 2e-3)).regime, Regime::None);
  const Classification edge = downhill.classify(10, 1e-9 * trickle.jl_down * (1 + 2e-3));
  EXPECT_EQ(edge.regime, Regime::StratifiedSmooth);
  EXPECT_NEAR(edge.stratified.hl_over_d, (1 - std::cos(0.01)) / 2, 2e-3 * 2.5e-5);
  EXPECT_NEAR(trickle.jl_down * 1e-9, 3.06e-11, 0.01e-11);
  expect_all_margins_right(downhill, 10, 1e-9, "trickle downhill");
  const Classifier horizontal{Fluids{}, Model::TaitelDukler1976};
  for (const auto& [classifier, jg, jl] : {std::tuple{&downhill, 10.0, 1e-11}, std::tuple{&horizontal, -1.0, 0.1},
                                         std::tuple{&horizontal, 1.0, std::nan("")}}) {
    const Margins m = margins(*classifier, jg, jl);
    EXPECT_TRUE(std::isnan(m.jl_up) && std::isnan(m.jl_down) && std::isnan(m.jg_up) && std::isnan(m.jg_down))
        << jg << " " << jl;
  }
}

// Beside each factor, the regime beyond it and the velocity at the boundary: classified at
// the boundary x(1 +- 1e-3), the named regime on the far side and the point's own on the
// near side, over both models at slopes from vertical upward to vertical downward; the
// velocity is the point's times the factor; NaN and Regime::None where the factor is NaN.
TEST(Margins, NameTheRegimeBeyondAndTheVelocityAtTheBoundary) {
  struct Case {
    Model model;
    double slope;
  };
  const Case cases[] = {{Model::TaitelDukler1976, -5.0}, {Model::TaitelDukler1976, 0.0},
                        {Model::TaitelDukler1976, 10.0}, {Model::Barnea1987, -90.0},
                        {Model::Barnea1987, -10.0},      {Model::Barnea1987, 0.0},
                        {Model::Barnea1987, 10.0},       {Model::Barnea1987, 90.0}};
  int beyond_seen[7] = {};  // how often each regime was named beyond a margin
  for (const Case& k : cases) {
    Fluids f = inclined(k.slope);
    f.diameter_m = 0.1;  // wide enough for bubble flow upward
    const Classifier c(f, k.model);
    // A grid of the window, and fast gas over a trickle of liquid, whose layer loses its
    // equilibrium below some jl downward (no regime beyond jl_down).
    std::vector<std::pair<double, double>> points{{10.0, 1e-9}};
    for (int i = 0; i < 5; ++i) {
      for (int j = 0; j < 5; ++j) points.emplace_back(0.02 * std::pow(10, i * 0.8), 0.004 * std::pow(10, j * 0.85));
    }
    for (const auto& [jg, jl] : points) {
      const Regime own = c.classify(jg, jl).regime;
      if (own == Regime::None) continue;
      const Margins m = margins(c, jg, jl);
      struct Direction {
        const char* name;
        Axis axis;
        double sign, factor, at;
        Regime beyond;
      };
      const Direction directions[] = {{"jl_up", Axis::Liquid, 1, m.jl_up, m.jl_up_at, m.jl_up_regime},
                                      {"jl_down", Axis::Liquid, -1, m.jl_down, m.jl_down_at, m.jl_down_regime},
                                      {"jg_up", Axis::Gas, 1, m.jg_up, m.jg_up_at, m.jg_up_regime},
                                      {"jg_down", Axis::Gas, -1, m.jg_down, m.jg_down_at, m.jg_down_regime}};
      for (const Direction& d : directions) {
        const std::string where = "model " + std::to_string(static_cast<int>(k.model)) + " slope " +
                                  std::to_string(k.slope) + " jg " + std::to_string(jg) + " jl " +
                                  std::to_string(jl) + " " + d.name;
        if (std::isnan(d.factor)) {
          EXPECT_TRUE(std::isnan(d.at)) << where;
          EXPECT_EQ(d.beyond, Regime::None) << where;
          continue;
        }
        const double v = d.axis == Axis::Liquid ? jl : jg;
        EXPECT_EQ(d.at, v * d.factor) << where;
        EXPECT_NE(d.beyond, own) << where;
        const double far = d.at * (1 + d.sign * 1e-3) / v, near = d.at * (1 - d.sign * 1e-3) / v;
        EXPECT_EQ(regime_at(c, jg, jl, d.axis, far), d.beyond)
            << where << ": beyond " << regime_code(d.beyond) << " at " << d.at;
        EXPECT_EQ(regime_at(c, jg, jl, d.axis, near), own) << where << " at " << d.at;
        ++beyond_seen[static_cast<int>(d.beyond)];
      }
    }
  }
  // The table reaches every regime of the two models beyond some margin, and points
  // without one.
  for (int r = 0; r < 7; ++r) EXPECT_GT(beyond_seen[r], 0) << regime_code(static_cast<Regime>(r));
}

// The batch form on one thread and on the pool gives the single results bit for bit.
TEST(Margins, BatchGivesTheSingleResults) {
  const Classifier c(inclined(-1), Model::TaitelDukler1976);
  std::vector<double> jg, jl;
  for (int i = 0; i < 7; ++i) {
    for (int j = 0; j < 6; ++j) {
      jg.push_back(0.01 * std::pow(10, i * 0.7));
      jl.push_back(0.003 * std::pow(10, j * 0.8));
    }
  }
  jg.push_back(-1);  // refused: NaN, the others still computed
  jl.push_back(0.1);
  for (const unsigned threads : {1u, 0u}) {
    std::vector<Margins> out(jg.size());
    margins(c, jg, jl, out, threads);
    for (std::size_t i = 0; i < jg.size(); ++i) {
      const Margins one = margins(c, jg[i], jl[i]);
      const double a[] = {out[i].jl_up,    out[i].jl_down,    out[i].jg_up,    out[i].jg_down,
                          out[i].jl_up_at, out[i].jl_down_at, out[i].jg_up_at, out[i].jg_down_at};
      const double b[] = {one.jl_up,    one.jl_down,    one.jg_up,    one.jg_down,
                          one.jl_up_at, one.jl_down_at, one.jg_up_at, one.jg_down_at};
      for (int k = 0; k < 8; ++k) {
        EXPECT_TRUE(a[k] == b[k] || (std::isnan(a[k]) && std::isnan(b[k]))) << i << " " << k;
      }
      EXPECT_EQ(out[i].jl_up_regime, one.jl_up_regime) << i;
      EXPECT_EQ(out[i].jl_down_regime, one.jl_down_regime) << i;
      EXPECT_EQ(out[i].jg_up_regime, one.jg_up_regime) << i;
      EXPECT_EQ(out[i].jg_down_regime, one.jg_down_regime) << i;
    }
  }
  std::vector<Margins> short_out(2);
  EXPECT_THROW(margins(c, jg, jl, short_out), std::invalid_argument);
}

}  // namespace
}  // namespace regmap

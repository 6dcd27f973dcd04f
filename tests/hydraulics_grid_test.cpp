// Invariants of the holdup and the gradient on dense grids of points, both models, at
// every kind of slope: 0 < H_L < 1; the gravity part lies between the gas's and the
// liquid's weight, rho_G g sin theta <= rho_s g sin theta <= rho_L g sin theta (the other
// way round downward); the parts add up to the gradient; the closure is the regime's. Every
// point with a regime has a holdup in horizontal and upward flow; downward only a slug
// unit may have none, with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "library/hydraulics_point.h"
#include "regmap24/regmap24.h"

namespace regmap::test {
namespace {

using hydraulics::Closure;
using hydraulics::Status;

// The closure of the regime: annular flow by the downward criterion 2a keeps its layer,
// and the refined set takes annular flow as a layer from the horizontal down to 10 degrees
// downward (inclination + downward).
Closure expected_closure(const Classification& c, hydraulics::Closures set, double inclination) {
  switch (c.regime) {
    case Regime::StratifiedSmooth:
    case Regime::StratifiedWavy: return Closure::Stratified;
    case Regime::Annular:
      if (c.decided_by == DecisionStep::DownwardAnnular) return Closure::Stratified;
      return set == hydraulics::Closures::Refined && inclination >= 0 && inclination <= 10
                 ? Closure::Stratified
                 : Closure::Annular;
    case Regime::DispersedBubble: return Closure::DispersedBubble;
    case Regime::Bubble: return Closure::Bubble;
    case Regime::Intermittent: return Closure::SlugUnit;  // or SlugBody
    case Regime::None: return Closure::None;
  }
  return Closure::None;
}

TEST(HydraulicsGrid, HoldupAndGravityBoundedAtEverySlope) {
  constexpr int n = 60;
  const double slopes[] = {-90, -80, -45, -10, -1, 0, 1, 10, 45, 80, 90};  // + downward
  int closures[7] = {};
  int without_solution = 0;
  for (Model model : {Model::TaitelDukler1976, Model::Barnea1987}) {
    for (const double inclination : slopes) {
      if (model == Model::TaitelDukler1976 && std::abs(inclination) == 90) continue;
      for (const double diameter : {0.025, 0.1}) {
        for (const hydraulics::Closures set : {hydraulics::Closures::Sheet, hydraulics::Closures::Refined}) {
          Fluids f;
          f.inclination_deg = inclination;
          f.diameter_m = diameter;
          const double gsin = 9.81 * -std::sin(inclination * 4 * std::atan(1.0) / 180);
          for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
              const double jg = 0.003 * std::pow(1e5, i / double(n - 1));
              const double jl = 1e-4 * std::pow(1e5, j / double(n - 1));
              const PointHydraulics r = classify_with_hydraulics(f, model, jg, jl, set);
              const auto& h = r.hydraulics;
              const std::string where = std::string(model == Model::Barnea1987 ? "unified " : "1976 ") +
                                        std::to_string(inclination) + " deg D " +
                                        std::to_string(diameter) + " jg " + std::to_string(jg) +
                                        " jl " + std::to_string(jl) + " " +
                                        (set == hydraulics::Closures::Refined ? "refined " : "sheet ") +
                                        regime_code(r.classification.regime) + " " +
                                        hydraulics::status_name(h.status);
              if (r.classification.regime == Regime::None) {
                EXPECT_EQ(h.status, Status::NoRegime) << where;
                continue;
              }
              if (h.status != Status::Ok) {
                // Only a slug unit in downward flow may lack a solution.
                EXPECT_LT(gsin, 0) << where;
                EXPECT_EQ(r.classification.regime, Regime::Intermittent) << where;
                EXPECT_TRUE(std::isnan(h.holdup) && std::isnan(h.dpdx)) << where;
                ++without_solution;
                continue;
              }
              ++closures[static_cast<int>(h.closure)];
              const Closure expected = expected_closure(r.classification, set, inclination);
              if (expected == Closure::SlugUnit) {
                EXPECT_TRUE(h.closure == Closure::SlugUnit || h.closure == Closure::SlugBody) << where;
              } else {
                EXPECT_EQ(h.closure, expected) << where;
              }
              EXPECT_GT(h.holdup, 0) << where;
              EXPECT_LT(h.holdup, 1) << where;
              const double gas = 1.2 * gsin, liquid = 1000 * gsin;
              const double rounding = 1e-13 * std::abs(liquid);
              EXPECT_LE(h.dpdx_gravity, std::max(gas, liquid) + rounding) << where;
              EXPECT_GE(h.dpdx_gravity, std::min(gas, liquid) - rounding) << where;
              EXPECT_NEAR(h.dpdx_gravity,
                          (h.holdup * 1000 + (1 - h.holdup) * 1.2) * gsin, 1e-12 * 1000 * 9.81)
                  << where;
              EXPECT_NEAR(h.dpdx, h.dpdx_friction + h.dpdx_gravity, 1e-12 * std::abs(h.dpdx) + 1e-12)
                  << where;
              EXPECT_TRUE(std::isfinite(h.dpdx)) << where;
              if (h.closure == Closure::SlugUnit) {
                EXPECT_GE(h.beta, 0) << where;
                EXPECT_LE(h.beta, 1) << where;
                EXPECT_GT(h.H_LF, 0) << where;
                EXPECT_GT(h.v_TB, 0) << where;
              }
            }
          }
        }
      }
    }
  }
  // Every closure is reached on these grids.
  for (Closure c : {Closure::Stratified, Closure::Annular, Closure::DispersedBubble,
                    Closure::Bubble, Closure::SlugUnit, Closure::SlugBody}) {
    EXPECT_GT(closures[static_cast<int>(c)], 0) << hydraulics::closure_name(c);
  }
  RecordProperty("without_solution", without_solution);
}

}  // namespace
}  // namespace regmap::test

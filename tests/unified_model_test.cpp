// The unified model's decision order at whole operating points: the anchors derived from
// its equations by hand (the sign of gravity on the stratified level, five horizontal
// air-water points, bubble flow against the angle and the diameter), the vertical pipes
// (no stratified step, no routine of the 1976 model run, no NaN), and the stratified step
// equal to the map's own 1976 classification wherever it keeps that decision.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "model/flow_state.h"
#include "regmap24/regmap24.h"
#include "unified/unified_model.h"

namespace regmap::unified {
namespace {

Conditions air_water(double inclination_deg, double D = 0.05) {
  Case c;
  c.inclination_deg = inclination_deg;
  c.diameter_m = D;
  return set_up(c);
}

// A logarithmic grid of n points from lo to hi.
double log_point(double lo, double hi, int i, int n) {
  return lo * std::pow(hi / lo, static_cast<double>(i) / (n - 1));
}

bool finite(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// Every number of a result with status Ok is finite, except d_CB in a vertical pipe; the
// 1976 classification's numbers where it has an equilibrium, the downward criteria where
// they were evaluated.
bool all_finite(const UnifiedResult& r) {
  const DispersedBubble& d = r.dispersed;
  const AnnularFilm& f = r.film;
  const BubbleFlow& b = r.bubble;
  const DownwardStratified& s = r.stratified.downward;
  const Classification& t = r.stratified.taitel_dukler;
  const bool stratified_finite =
      t.status != ClassificationStatus::Ok ||
      finite({t.stratified.hl_over_d, t.stratified.DELTA, t.stratified.X, t.stratified.Y, t.stratified.F, t.stratified.F_threshold, t.stratified.K, t.stratified.K_threshold, t.stratified.T,
              t.stratified.T_threshold});
  const bool downward_finite =
      !r.stratified.downward_evaluated ||
      finite({s.h_over_d, s.liquid_velocity, s.liquid_friction, s.annular_threshold, s.froude});
  return finite({d.gas_fraction, d.mixture_reynolds, d.mixture_friction, d.d_max, d.d_cd}) &&
         !std::isnan(d.d_cb) && d.d_cb > 0 &&
         finite({f.liquid_gradient, f.gas_gradient, f.X2, f.Y, f.H, f.instability_threshold}) &&
         finite({b.minimum_diameter, b.rise_velocity, b.angle_group, b.angle_limit,
                 b.liquid_limit}) &&
         stratified_finite && downward_finite;
}

TEST(UnifiedModel, GravityRaisesTheStratifiedLevelUphill) {
  // Air-water, 50 mm, U_SL = 0.01, U_SG = 1 m/s: h_L/D by the 1976 equilibrium (the
  // thinnest layer), from a hand calculation of the momentum balance.
  struct Row {
    double inclination_deg;  // > 0 downward
    double h_over_d;
  };
  const Row rows[] = {{5, 0.05}, {0, 0.26}, {-5, 0.90}};
  for (const Row& row : rows) {
    const UnifiedResult r = classify_point(air_water(row.inclination_deg), 1, 0.01);
    ASSERT_EQ(r.status, UnifiedStatus::Ok);
    ASSERT_TRUE(r.stratified.evaluated);
    ASSERT_EQ(r.stratified.taitel_dukler.status, ClassificationStatus::Ok);
    EXPECT_NEAR(r.stratified.taitel_dukler.stratified.hl_over_d, row.h_over_d, 0.01) << row.inclination_deg;
  }
}

TEST(UnifiedModel, HorizontalAirWaterAnchors) {
  struct Row {
    double jg, jl;
    UnifiedRegime regime;
    DecidedBy by;
  };
  // 50 mm, sigma 0.072, derived from the equations of each mechanism.
  const Row rows[] = {
      {0.5, 0.01, UnifiedRegime::StratifiedSmooth, DecidedBy::Stratified},
      {5, 0.01, UnifiedRegime::StratifiedWavy, DecidedBy::Stratified},
      {40, 0.01, UnifiedRegime::Annular, DecidedBy::Film},
      {1, 0.5, UnifiedRegime::Intermittent, DecidedBy::Otherwise},
      {0.2, 6, UnifiedRegime::DispersedBubble, DecidedBy::DispersedBubble},
  };
  const Conditions k = air_water(0);
  for (const Row& row : rows) {
    const UnifiedResult r = classify_point(k, row.jg, row.jl);
    ASSERT_EQ(r.status, UnifiedStatus::Ok);
    EXPECT_STREQ(regime_code(r.regime), regime_code(row.regime)) << row.jg << " " << row.jl;
    EXPECT_EQ(r.decided_by, row.by) << row.jg << " " << row.jl;
  }
}

TEST(UnifiedModel, BubbleFlowNeedsASteepWidePipe) {
  // 100 mm, (U_SL, U_SG) = (0.2, 0.05): bubble at 90 degrees upward; at 75 degrees the
  // angle condition fails (it holds only above about 87 degrees) and the point is
  // intermittent.
  const UnifiedResult up = classify_point(air_water(-90, 0.1), 0.05, 0.2);
  EXPECT_EQ(up.regime, UnifiedRegime::Bubble);
  EXPECT_EQ(up.decided_by, DecidedBy::BubbleFlow);
  const UnifiedResult tilted = classify_point(air_water(-75, 0.1), 0.05, 0.2);
  EXPECT_EQ(tilted.regime, UnifiedRegime::Intermittent);
  EXPECT_FALSE(tilted.bubble.angle_allows);
  EXPECT_TRUE(tilted.bubble.flow_rates_allow);
  // In 25 mm (below about 51 mm) never bubble, at any flow rates; the same grid in 100 mm
  // does have bubble points.
  int bubble_25 = 0, bubble_100 = 0;
  const Conditions narrow = air_water(-90, 0.025), wide = air_water(-90, 0.1);
  for (int i = 0; i < 30; ++i) {
    for (int j = 0; j < 30; ++j) {
      const double jg = log_point(1e-3, 10, i, 30), jl = log_point(1e-3, 10, j, 30);
      bubble_25 += classify_point(narrow, jg, jl).regime == UnifiedRegime::Bubble;
      bubble_100 += classify_point(wide, jg, jl).regime == UnifiedRegime::Bubble;
    }
  }
  EXPECT_EQ(bubble_25, 0);
  EXPECT_GT(bubble_100, 0);
}

TEST(UnifiedModel, VerticalPipesRunNoStratifiedStep) {
  for (const double deg : {90.0, -90.0}) {
    const Conditions k = air_water(deg);
    int annular = 0, intermittent = 0;
    for (int i = 0; i < 25; ++i) {
      for (int j = 0; j < 25; ++j) {
        const double jg = log_point(1e-3, 1e3, i, 25), jl = log_point(1e-4, 1e2, j, 25);
        // A recognisable record: no routine of the 1976 model may write to it.
        FlowModelState sentinel{};
        sentinel.DELTA = 1.25;
        sentinel.JG = -7;
        sentinel.GCOSBD = 3;
        fm = sentinel;
        const UnifiedResult r = classify_point(k, jg, jl);
        EXPECT_EQ(std::memcmp(&fm, &sentinel, sizeof fm), 0) << deg << " " << jg << " " << jl;
        ASSERT_EQ(r.status, UnifiedStatus::Ok) << deg << " " << jg << " " << jl;
        EXPECT_FALSE(r.stratified.evaluated);
        EXPECT_TRUE(all_finite(r)) << deg << " " << jg << " " << jl;
        EXPECT_EQ(r.dispersed.d_cb, std::numeric_limits<double>::infinity());
        EXPECT_NE(r.regime, UnifiedRegime::StratifiedSmooth);
        EXPECT_NE(r.regime, UnifiedRegime::StratifiedWavy);
        if (deg == 90) {
          // Downward: no bubble flow; past dispersed bubble, the film alone decides.
          const UnifiedRegime expected =
              r.dispersed.holds ? UnifiedRegime::DispersedBubble
              : r.film.annular() ? UnifiedRegime::Annular
                                 : UnifiedRegime::Intermittent;
          EXPECT_EQ(r.regime, expected) << jg << " " << jl;
          annular += r.regime == UnifiedRegime::Annular;
          intermittent += r.regime == UnifiedRegime::Intermittent;
        }
      }
    }
    if (deg == 90) {
      EXPECT_GT(annular, 0);
      EXPECT_GT(intermittent, 0);
    }
  }
}

TEST(UnifiedModel, HorizontalFilmIsDecidedByBlockage) {
  // Y = 0 exactly: the gravity criterion never holds, and H >= 2/3 implies H >= 0.24, so
  // past the dispersed-bubble and stratified steps the film is annular exactly when
  // H < 0.24.
  const Conditions k = air_water(0);
  int annular = 0, not_annular = 0;
  for (int i = 0; i < 30; ++i) {
    for (int j = 0; j < 30; ++j) {
      const double jg = log_point(1e-2, 1e3, i, 30), jl = log_point(1e-4, 10, j, 30);
      const UnifiedResult r = classify_point(k, jg, jl);
      ASSERT_EQ(r.status, UnifiedStatus::Ok);
      EXPECT_EQ(r.film.Y, 0.0);
      EXPECT_EQ(r.film.unstable, r.film.H >= 2.0 / 3);
      if (r.dispersed.holds || r.stratified.stable) continue;
      EXPECT_EQ(r.regime == UnifiedRegime::Annular, r.film.H < 0.24) << jg << " " << jl;
      (r.regime == UnifiedRegime::Annular ? annular : not_annular) += 1;
    }
  }
  EXPECT_GT(annular, 0);
  EXPECT_GT(not_annular, 0);
}

// The stratified step is the 1976 classification of the map itself (regmap::classify, the
// same routines on a fresh record). Where the unified model keeps that decision they agree:
// - the step's 1976 result equals regmap::classify at the point, bit for bit;
// - a point the unified model calls SS is SS in 1976;
// - a point it calls SW is SW in 1976, or, downward only, SS in 1976 with 2b holding;
// - annular by 2a only downward, and only where 1976 says SS or SW;
// - horizontal and upward, wherever the unified model decides by the stratified step, its
//   regime is the 1976 regime;
// - where 1976 is stratified, the unified model decides by the stratified step unless the
//   dispersed-bubble step came first; where 1976 is not stratified (or has no
//   equilibrium), the unified model is never SS or SW.
TEST(UnifiedModel, StratifiedStepAgreesWithThe1976Classification) {
  for (const double deg : {0.0, 5.0, -5.0, 30.0, 80.0}) {
    const Conditions k = air_water(deg);
    Fluids fluids;
    fluids.inclination_deg = deg;
    int kept = 0, left = 0;
    for (int i = 0; i < 36; ++i) {
      for (int j = 0; j < 31; ++j) {
        const double jg = log_point(1e-3, 1e2, i, 36), jl = log_point(1e-4, 10, j, 31);
        const UnifiedResult r = classify_point(k, jg, jl);
        const Classification td = classify(fluids, Model::TaitelDukler1976, jg, jl);
        ASSERT_EQ(r.status, UnifiedStatus::Ok) << deg << " " << jg << " " << jl;
        ASSERT_TRUE(r.stratified.evaluated);
        const Classification& step = r.stratified.taitel_dukler;
        ASSERT_EQ(step.status, td.status);
        const bool td_stratified = td.status == ClassificationStatus::Ok &&
                                   (td.regime == Regime::StratifiedSmooth ||
                                    td.regime == Regime::StratifiedWavy);
        if (td.status == ClassificationStatus::Ok) {
          EXPECT_EQ(step.regime, td.regime);
          EXPECT_EQ(step.stratified.hl_over_d, td.stratified.hl_over_d);
        }
        const bool downward = deg > 0;
        switch (r.regime) {
          case UnifiedRegime::StratifiedSmooth:
            EXPECT_EQ(td.regime, Regime::StratifiedSmooth) << deg << " " << jg << " " << jl;
            break;
          case UnifiedRegime::StratifiedWavy:
            EXPECT_TRUE(td.regime == Regime::StratifiedWavy ||
                        (downward && td.regime == Regime::StratifiedSmooth &&
                         r.stratified.downward.wavy))
                << deg << " " << jg << " " << jl;
            break;
          default:
            break;
        }
        if (r.decided_by == DecidedBy::DownwardAnnular) {
          EXPECT_TRUE(downward && td_stratified) << deg << " " << jg << " " << jl;
        }
        if (r.decided_by == DecidedBy::Stratified && !downward) {
          EXPECT_STREQ(regime_code(r.regime), regmap::regime_code(td.regime));
        }
        if (td_stratified) {
          EXPECT_TRUE(r.decided_by == DecidedBy::DispersedBubble ||
                      r.decided_by == DecidedBy::Stratified ||
                      r.decided_by == DecidedBy::DownwardAnnular)
              << deg << " " << jg << " " << jl;
          kept += r.decided_by != DecidedBy::DispersedBubble;
        } else {
          EXPECT_NE(r.regime, UnifiedRegime::StratifiedSmooth);
          EXPECT_NE(r.regime, UnifiedRegime::StratifiedWavy);
          ++left;
        }
      }
    }
    // Each slope has points on both sides of the stratified boundary.
    EXPECT_GT(kept, 0) << deg;
    EXPECT_GT(left, 0) << deg;
  }
}

TEST(UnifiedModel, DownwardCriteriaChangeTheStratifiedDecision) {
  // On steep downward slopes criteria 2a and 2b turn points that the 1976 model calls
  // stratified smooth into annular and wavy.
  int by_2a = 0, by_2b = 0;
  for (const double deg : {30.0, 60.0, 80.0}) {
    const Conditions k = air_water(deg);
    for (int i = 0; i < 30; ++i) {
      for (int j = 0; j < 30; ++j) {
        const double jg = log_point(1e-2, 10, i, 30), jl = log_point(1e-4, 10, j, 30);
        const UnifiedResult r = classify_point(k, jg, jl);
        if (!r.stratified.stable || r.dispersed.holds) continue;
        ASSERT_TRUE(r.stratified.downward_evaluated);
        const bool td_wavy = r.stratified.taitel_dukler.regime == Regime::StratifiedWavy;
        if (r.stratified.downward.annular) {
          EXPECT_EQ(r.regime, UnifiedRegime::Annular);
          ++by_2a;
        } else if (!td_wavy && r.stratified.downward.wavy) {
          EXPECT_EQ(r.regime, UnifiedRegime::StratifiedWavy);
          ++by_2b;
        }
      }
    }
  }
  EXPECT_GT(by_2a, 0);
  EXPECT_GT(by_2b, 0);
}

TEST(UnifiedModel, DownwardCriteriaUseTheLayerOfThe1976Equilibrium) {
  // The layer's velocity and friction factor from the 1976 level h = h_L/D alone, by the
  // geometry of a circular segment written here: the liquid wets the arc 2 gamma with
  // cos gamma = 1 - 2 h; A_L/A = (gamma - sin gamma cos gamma) / pi, u_L = U_SL / (A_L/A),
  // D_L = 4 A_L / S_L = D (gamma - sin gamma cos gamma) / gamma, Re_L = rho_L u_L D_L / mu_L,
  // f_L by the law the classification reports for the liquid.
  constexpr double kPi = 3.14159265358979323846;
  struct Row {
    double inclination_deg, jg, jl;
  };
  const Row rows[] = {{5, 1, 0.01},   {30, 0.1, 0.05}, {60, 0.1, 0.01},
                      {80, 2, 0.3},   {30, 0.5, 0.002}, {10, 0.05, 0.1}};
  int laminar = 0, turbulent = 0;
  for (const Row& row : rows) {
    const UnifiedResult r = classify_point(air_water(row.inclination_deg), row.jg, row.jl);
    ASSERT_TRUE(r.stratified.downward_evaluated) << row.inclination_deg;
    const Classification& td = r.stratified.taitel_dukler;
    const double h = td.stratified.hl_over_d;
    const double gamma = std::acos(1 - 2 * h);
    const double segment = gamma - std::sin(gamma) * std::cos(gamma);
    const double u_l = row.jl / (segment / kPi);
    const double Re = 1000 * u_l * (0.05 * segment / gamma) / 1e-3;
    const bool turbulent_liquid = td.stratified.liquid_law == FrictionLaw::Turbulent;
    const double f_l = turbulent_liquid ? 0.046 * std::pow(Re, -0.2) : 16 / Re;
    (turbulent_liquid ? turbulent : laminar) += 1;
    const DownwardStratified& d = r.stratified.downward;
    const double cos_theta = std::cos(row.inclination_deg * kPi / 180);
    EXPECT_NEAR(d.h_over_d, h, 0) << row.inclination_deg;
    EXPECT_NEAR(d.liquid_velocity, u_l, 1e-9 * u_l) << row.inclination_deg << " " << row.jl;
    EXPECT_NEAR(d.liquid_friction, f_l, 1e-9 * f_l) << row.inclination_deg << " " << row.jl;
    const double threshold = 9.81 * 0.05 * (1 - h) * cos_theta / f_l;
    EXPECT_NEAR(d.annular_threshold, threshold, 1e-9 * threshold) << row.inclination_deg;
    const double froude = u_l / std::sqrt(9.81 * h * 0.05);
    EXPECT_NEAR(d.froude, froude, 1e-9 * froude) << row.inclination_deg;
  }
  EXPECT_GT(laminar, 0);
  EXPECT_GT(turbulent, 0);
}

TEST(UnifiedModel, NoValueNeverANumberThatIsNot) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Conditions k = air_water(10);
  for (const auto& [jg, jl] : {std::pair{0.0, 1.0}, {1.0, 0.0}, {-1.0, 1.0}, {1.0, -1.0},
                               {nan, 1.0}, {1.0, nan}, {inf, 1.0}, {1.0, inf}}) {
    EXPECT_EQ(classify_point(k, jg, jl).status, UnifiedStatus::NoValue) << jg << " " << jl;
  }
  // Extreme velocities at every kind of slope: a regime with finite numbers, or none.
  for (const double deg : {0.0, 89.999, -89.999, 90.0, -90.0, 45.0, -45.0}) {
    const Conditions kk = air_water(deg);
    for (const double jg : {1e-12, 1e-6, 1.0, 1e6, 1e12, 1e150}) {
      for (const double jl : {1e-12, 1e-6, 1.0, 1e6, 1e12, 1e150}) {
        const UnifiedResult r = classify_point(kk, jg, jl);
        if (r.status == UnifiedStatus::Ok) {
          EXPECT_TRUE(all_finite(r)) << deg << " " << jg << " " << jl;
        }
      }
    }
  }
}

}  // namespace
}  // namespace regmap::unified

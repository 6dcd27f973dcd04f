// The closures of the bubble, dispersed-bubble and slug-unit regimes at their anchors: the
// gas fraction 0.25 on the bubble/slug line, the single-phase limit of the homogeneous
// flow, the published constants of the slug unit (Gregory et al. 1978, Bendiksen 1984) by
// hand calculation, the drift-flux limit of the unit holdup, the continuity of the unit at
// the threshold where its film zone vanishes, the statuses of a unit without a solution,
// and refused input named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "hydraulics/bubble.h"
#include "hydraulics/hydraulics.h"
#include "hydraulics/slug_unit.h"
#include "hydraulics/stratified.h"
#include "library/hydraulics_point.h"
#include "regmap24/regmap24.h"
#include "unified/conventions.h"

namespace regmap::test {
namespace {

using hydraulics::Closure;
using hydraulics::Status;

Fluids fluids_at(double inclination, double diameter = 0.05) {
  Fluids f;
  f.inclination_deg = inclination;
  f.diameter_m = diameter;
  return f;
}

hydraulics::PointInput point(double jg, double jl, Regime regime) {
  hydraulics::PointInput p;
  p.jg = jg;
  p.jl = jl;
  p.regime = regime;
  return p;
}

// On U_SL = 3 U_SG - 0.75 U_0 sin theta, U_0 = 1.53 [g delta_rho sigma / rho_L^2]^1/4, the
// slip U_SG/alpha - U_SL/(1 - alpha) = U_0 sin theta holds at alpha = 0.25 exactly; on the
// transition line of the classification, with 1.15 for 0.75 x 1.53 = 1.1475, to that
// rounding: U_SL differs by 0.0025 [..]^1/4 sin theta, below 4.1e-4 m/s for air-water,
// which moves alpha by less than 1e-3 at these flow rates.
TEST(HydraulicsBubble, GasFractionIsAQuarterOnTheBubbleSlugLine) {
  struct Row {
    double up_deg, diameter, jg;
  };
  const Row rows[] = {{90, 0.1, 0.05}, {90, 0.1, 0.3}, {88, 0.15, 0.1}, {60, 0.1, 0.2},
                      {45, 0.2, 0.5}, {90, 0.08, 1.0}};
  for (const Row& row : rows) {
    const Fluids f = fluids_at(-row.up_deg, row.diameter);
    const hydraulics::Case c = hydraulics::set_up(f);
    const double scale = std::pow(9.81 * (1000 - 1.2) * 0.072 / (1000.0 * 1000.0), 0.25);
    const double sin_t = std::sin(row.up_deg * 4 * std::atan(1.0) / 180);
    const double a = 1.53 * scale * sin_t;
    const double exact_jl = 3 * row.jg - 0.75 * a;
    EXPECT_NEAR(hydraulics::bubble_gas_fraction(c.rise_velocity * c.k.sin_theta, row.jg, exact_jl),
                0.25, 1e-12)
        << row.up_deg << " deg jg " << row.jg;
    const double line_jl = 3 * row.jg - 1.15 * scale * sin_t;
    const hydraulics::Hydraulics h = hydraulics::evaluate(c, point(row.jg, line_jl, Regime::Bubble));
    ASSERT_EQ(h.status, Status::Ok);
    EXPECT_EQ(h.closure, Closure::Bubble);
    EXPECT_NEAR(1 - h.holdup, 0.25, 1e-3) << row.up_deg << " deg jg " << row.jg;
  }
}

// At a point the unified model calls bubble (air-water, 100 mm, vertical), the holdup is
// the slip's, above the no-slip one, and the friction is the no-slip mixture's.
TEST(HydraulicsBubble, BubblePointOfTheUnifiedModel) {
  const PointHydraulics r = classify_with_hydraulics(fluids_at(-90, 0.1), Model::Barnea1987, 0.05, 0.2);
  ASSERT_EQ(r.classification.regime, Regime::Bubble);
  ASSERT_EQ(r.hydraulics.status, Status::Ok);
  // alpha from the quadratic, by hand: a = 0.249351 (U_0), v_m = 0.25.
  const double a = 1.53 * std::pow(9.81 * 998.8 * 0.072 / 1e6, 0.25), b = a + 0.25;
  const double alpha = (b - std::sqrt(b * b - 4 * a * 0.05)) / (2 * a);
  EXPECT_NEAR(r.hydraulics.holdup, 1 - alpha, 1e-12);
  EXPECT_GT(r.hydraulics.holdup, 0.2 / 0.25);
  EXPECT_NEAR(r.hydraulics.dpdx_gravity, (r.hydraulics.holdup * 1000 + alpha * 1.2) * 9.81, 1e-9);
}

// As U_SG -> 0 dispersed bubble flow tends to the liquid flowing alone:
// 2 f rho_L U_SL^2 / D + rho_L g sin theta, f of Re = rho_L U_SL D / mu_L.
TEST(HydraulicsDispersedBubble, TendsToSinglePhaseLiquid) {
  struct Row {
    double inclination, jl;
  };
  const Row rows[] = {{0, 3}, {-30, 5}, {-90, 2}, {20, 4}, {0, 0.02}};  // the last laminar
  for (const Row& row : rows) {
    const hydraulics::Case c = hydraulics::set_up(fluids_at(row.inclination));
    const double jl = row.jl;
    const double re = 1000 * jl * 0.05 / 1e-3;
    const double f = re > 1502 ? 0.046 * std::pow(re, -0.2) : 16 / re;
    const double liquid = 2 * f * 1000 * jl * jl / 0.05 + 1000 * 9.81 * c.k.sin_theta;
    for (const double jg : {1e-4, 1e-6, 1e-9}) {
      const hydraulics::Hydraulics h =
          hydraulics::evaluate(c, point(jg, jl, Regime::DispersedBubble));
      ASSERT_EQ(h.status, Status::Ok);
      // The gradient moves by about (jg / jl) times itself.
      EXPECT_NEAR(h.dpdx, liquid, 4 * jg / jl * (std::abs(liquid) + 1e4)) << row.inclination;
      EXPECT_NEAR(h.holdup, 1, 2 * jg / jl);
    }
  }
}

// The slug unit's published constants, by hand (g = 9.81, D = 50 mm, (g D)^1/2 = 0.700357).
TEST(HydraulicsSlugUnit, PublishedCorrelationsByHand) {
  // Gregory et al. (1978): H_LS = 1 / (1 + (v_m / 8.66)^1.39).
  EXPECT_NEAR(hydraulics::slug_body_holdup(1), 0.9526018334006396, 1e-14);
  EXPECT_NEAR(hydraulics::slug_body_holdup(3), 0.8135952138176604, 1e-14);
  EXPECT_NEAR(hydraulics::slug_body_holdup(8.66), 0.5, 1e-15);
  // Bendiksen (1984), and 2.0 for a laminar slug body.
  struct Row {
    double inclination, mu_l, v_m, v_TB;
  };
  const Row rows[] = {
      {0, 1e-3, 1, 1.4281928079696917},     // Fr < 3.5: 1.05 v_m + 0.54 (g D)^1/2
      {-90, 1e-3, 1, 1.4451249681285037},   // vertical: 1.2 v_m + 0.35 (g D)^1/2
      {0, 1e-3, 5, 6.0},                    // Fr >= 3.5, horizontal: 1.2 v_m
      {-90, 1e-3, 5, 6.245124968128504},    // Fr >= 3.5, vertical: 1.2 v_m + 0.35 (g D)^1/2
      {0, 0.5, 1, 2.3781928079696915},      // Re = 100: 2.0 v_m + 0.54 (g D)^1/2
      {-30, 1e-3, 2, 2.625087063294575},    // (1.05 + 0.15 sin^2) v_m + (0.54 cos + 0.35 sin)
      {30, 1e-3, 2, 2.3799620951660714},    // the same downward
  };
  for (const Row& row : rows) {
    Fluids f = fluids_at(row.inclination);
    f.liquid_viscosity = row.mu_l;
    const hydraulics::Case c = hydraulics::set_up(f);
    EXPECT_NEAR(hydraulics::translational_velocity(c, row.v_m), row.v_TB, 1e-12)
        << row.inclination << " " << row.v_m;
  }
  // Small bubbles of the slug body: 1.2 v_m + U_0 H_LS^1/2 sin theta, U_0 = 0.2493512 m/s.
  const hydraulics::Case up = hydraulics::set_up(fluids_at(-90));
  EXPECT_NEAR(hydraulics::slug_bubble_velocity(up, 2, 0.81), 2.4 + 0.24935118713510682 * 0.9, 1e-12);
}

// With H_LS = 1 the unit holdup is the drift-flux one, 1 - U_SG / v_TB (whatever v_GLS);
// and it balances the gas: U_SG = v_TB (1 - H_LU) - (v_TB - v_GLS)(1 - H_LS).
TEST(HydraulicsSlugUnit, DriftFluxLimitAndGasBalance) {
  struct Row {
    double v_TB, H_LS, v_GLS, jg;
  };
  const Row rows[] = {{1.5, 1, 1.3, 0.4}, {3.0, 1, 9.9, 1.0}, {2.2, 0.9, 2.0, 0.7},
                      {5.0, 0.7, 4.1, 2.5}};
  for (const Row& r : rows) {
    const double H_LU = hydraulics::unit_holdup(r.v_TB, r.H_LS, r.v_GLS, r.jg);
    if (r.H_LS == 1) {
      EXPECT_NEAR(H_LU, 1 - r.jg / r.v_TB, 1e-15);
    }
    EXPECT_NEAR(r.v_TB * (1 - H_LU) - (r.v_TB - r.v_GLS) * (1 - r.H_LS), r.jg, 1e-14);
  }
}

// Where U_SG reaches v_GLS (1 - H_LS) the film zone vanishes: on either side of the
// threshold (the same v_m) the holdup and the gradient meet, the unit's beta tends to 1.
TEST(HydraulicsSlugUnit, ContinuousWhereTheFilmZoneVanishes) {
  for (const double inclination : {0.0, -10.0, -45.0, -90.0, 5.0}) {
    const hydraulics::Case c = hydraulics::set_up(fluids_at(inclination));
    for (const double v_m : {0.5, 2.0, 6.0}) {
      const double H_LS = hydraulics::slug_body_holdup(v_m);
      const double threshold = hydraulics::slug_bubble_velocity(c, v_m, H_LS) * (1 - H_LS);
      const double eps = 1e-7;
      const double below_jg = threshold * (1 - eps), above_jg = threshold * (1 + eps);
      const auto below = hydraulics::evaluate(c, point(below_jg, v_m - below_jg, Regime::Intermittent));
      const auto above = hydraulics::evaluate(c, point(above_jg, v_m - above_jg, Regime::Intermittent));
      const std::string where = std::to_string(inclination) + " deg v_m " + std::to_string(v_m);
      ASSERT_EQ(below.status, Status::Ok) << where;
      ASSERT_EQ(above.status, Status::Ok) << where;
      EXPECT_EQ(below.closure, Closure::SlugBody) << where;
      EXPECT_EQ(above.closure, Closure::SlugUnit) << where;
      EXPECT_NEAR(below.holdup, H_LS, 1e-6) << where;
      EXPECT_NEAR(above.holdup, below.holdup, 1e-6) << where;
      EXPECT_NEAR(above.beta, 1, 1e-4) << where;
      EXPECT_NEAR(above.dpdx, below.dpdx, 1e-5 * std::abs(below.dpdx) + 1e-6) << where;
      EXPECT_NEAR(above.dpdx_friction, below.dpdx_friction,
                  1e-5 * std::abs(below.dpdx_friction) + 1e-6) << where;
    }
  }
}

// The Fanning factor of the models, written out: 16/Re up to 1502, 0.046 Re^-0.2 above.
double fanning_by_hand(double re) { return re > 1502 ? 0.046 * std::pow(re, -0.2) : 16 / re; }

// The film zone at its root, recomputed from the written equations: the segment whose
// liquid area is H_LF A (found by bisection of the angle), the velocities of the mass
// balances relative to the bubble, the shears; the film and the gas balance agree there,
// and the unit's gradient is beta times the slug body's friction, (1 - beta) times the film
// zone's, plus the weight of the unit holdup.
TEST(HydraulicsSlugUnit, FilmZoneRootBalancesFilmAndGas) {
  for (const double inclination : {0.0, -5.0, -45.0, -90.0, 10.0}) {
    const hydraulics::Case c = hydraulics::set_up(fluids_at(inclination));
    for (const double jg : {0.5, 2.0, 8.0}) {
      const double jl = 0.3;
      hydraulics::SlugKinematics s;
      s.v_m = jg + jl;
      s.H_LS = hydraulics::slug_body_holdup(s.v_m);
      s.v_TB = hydraulics::translational_velocity(c, s.v_m);
      s.v_GLS = hydraulics::slug_bubble_velocity(c, s.v_m, s.H_LS);
      s.v_LS = (s.v_m - s.v_GLS * (1 - s.H_LS)) / s.H_LS;
      hydraulics::FilmZone z;
      ASSERT_EQ(hydraulics::film_zone_holdup(c, s, z), Status::Ok);
      const double scale = std::abs(z.film_balance) + std::abs(z.gas_balance) + 1;
      EXPECT_NEAR(z.film_balance, z.gas_balance, 1e-7 * scale) << inclination << " " << jg;
      EXPECT_GT(z.H_LF, 0);
      EXPECT_LT(z.H_LF, 1);
      const double pi = 4 * std::atan(1.0);
      double lo = 0, hi = pi;  // the liquid area falls as the angle rises
      const auto liquid_share = [&](double d) {
        return (pi / 4 - 0.25 * (d - std::cos(d) * std::sin(d))) / (pi / 4);
      };
      for (int it = 0; it < 200; ++it) {
        const double mid = (lo + hi) / 2;
        (liquid_share(mid) > z.H_LF ? lo : hi) = mid;
      }
      const double d = (lo + hi) / 2, D = 0.05;
      const double A = pi / 4 * D * D, A_G = 0.25 * (d - std::cos(d) * std::sin(d)) * D * D;
      const double A_F = A - A_G, S_F = (pi - d) * D, S_G = d * D, S_i = std::sin(d) * D;
      const double u_F = s.v_TB - (s.v_TB - s.v_LS) * s.H_LS / z.H_LF;
      const double u_GF = s.v_TB - (s.v_TB - s.v_GLS) * (1 - s.H_LS) / (1 - z.H_LF);
      const double D_F = 4 * A_F / S_F, D_G = 4 * A_G / (S_G + S_i);
      const auto tau = [](double rho, double mu, double u, double Dh) {
        return fanning_by_hand(rho * std::abs(u) * Dh / mu) * rho * u * std::abs(u) / 2;
      };
      const double tau_F = tau(1000, 1e-3, u_F, D_F), tau_G = tau(1.2, 1.812e-5, u_GF, D_G);
      const double tau_i = tau(1.2, 1.812e-5, u_GF - u_F, D_G);
      const double gsin = 9.81 * c.k.sin_theta;
      const double film = (tau_F * S_F - tau_i * S_i) / A_F + 1000 * gsin;
      const double gas = (tau_G * S_G + tau_i * S_i) / A_G + 1.2 * gsin;
      const double terms = std::abs(tau_F * S_F / A_F) + std::abs(tau_i * S_i / A_F) +
                           std::abs(tau_G * S_G / A_G) + std::abs(tau_i * S_i / A_G) +
                           1000 * std::abs(gsin);
      EXPECT_NEAR(film, gas, 1e-6 * terms) << inclination << " " << jg;
      EXPECT_NEAR(z.friction, (tau_F * S_F + tau_G * S_G) / A, 1e-6 * terms) << inclination;

      const auto h = hydraulics::evaluate(c, point(jg, jl, Regime::Intermittent));
      ASSERT_EQ(h.status, Status::Ok);
      ASSERT_EQ(h.closure, Closure::SlugUnit);
      EXPECT_EQ(h.H_LF, z.H_LF);
      const double H_LU = (s.v_TB * s.H_LS + s.v_GLS * (1 - s.H_LS) - jg) / s.v_TB;
      EXPECT_NEAR(h.holdup, H_LU, 1e-14);
      const double beta = std::clamp((H_LU - z.H_LF) / (s.H_LS - z.H_LF), 0.0, 1.0);
      EXPECT_NEAR(h.beta, beta, 1e-14);
      const double rho_S = s.H_LS * 1000 + (1 - s.H_LS) * 1.2;
      const double mu_S = s.H_LS * 1e-3 + (1 - s.H_LS) * 1.812e-5;
      const double body = 2 * fanning_by_hand(rho_S * s.v_m * D / mu_S) * rho_S * s.v_m * s.v_m / D;
      const double dpdx = beta * body + (1 - beta) * (tau_F * S_F + tau_G * S_G) / A +
                          (H_LU * 1000 + (1 - H_LU) * 1.2) * gsin;
      EXPECT_NEAR(h.dpdx, dpdx, 1e-6 * (std::abs(dpdx) + terms)) << inclination << " " << jg;
    }
  }
}

// The interface friction of a wavy layer (Andritsos & Hanratty 1987) by hand: air at
// atmospheric density (transition at 5 m/s) and a gas four times denser (2.5 m/s); 1 at
// and below the transition.
TEST(HydraulicsWavyInterface, FrictionRatioOfAndritsosAndHanratty) {
  struct Row {
    double rho_g, jg, hl_over_d, ratio;
  };
  const Row rows[] = {
      {1.2, 10, 0.25, 1 + 15 * 0.5 * (10 / 5.0 - 1)},   // 8.5
      {1.2, 7, 0.04, 1 + 15 * 0.2 * (7 / 5.0 - 1)},     // 2.2
      {4.8, 5, 0.09, 1 + 15 * 0.3 * (5 / 2.5 - 1)},     // 5.5
      {4.8, 3, 0.64, 1 + 15 * 0.8 * (3 / 2.5 - 1)},     // 3.4
      {1.2, 5, 0.25, 1},                                 // at the transition
      {1.2, 4.9, 0.25, 1},
      {4.8, 2.4, 0.5, 1},
  };
  for (const Row& row : rows) {
    Fluids f = fluids_at(0);
    f.gas_density = row.rho_g;
    const hydraulics::Case c = hydraulics::set_up(f);
    EXPECT_NEAR(hydraulics::wavy_interface_ratio(c, row.jg, row.hl_over_d), row.ratio, 1e-12)
        << row.rho_g << " " << row.jg;
  }
}

// At or below the transition gas velocity the refined closures give the sheet's stratified
// result to the last bit; just above it the level solved again with the wavy interface is
// the classification's level (the interface factor is 1 + O(1e-9) there), so the level
// solve finds the same equilibrium as the classification.
TEST(HydraulicsWavyInterface, BelowTheTransitionTheSheetsLayer) {
  int compared = 0;
  for (const double inclination : {0.0, -1.0, 1.0, 10.0}) {
    const Fluids f = fluids_at(inclination);
    for (const double jl : {0.002, 0.01, 0.05}) {
      for (const double jg : {1.0, 3.0, 5.0, 5.0 * (1 + 1e-9)}) {
        for (Model model : {Model::TaitelDukler1976, Model::Barnea1987}) {
          const auto sheet = classify_with_hydraulics(f, model, jg, jl);
          if (sheet.hydraulics.closure != Closure::Stratified) continue;
          const auto refined =
              classify_with_hydraulics(f, model, jg, jl, hydraulics::Closures::Refined);
          ASSERT_EQ(refined.hydraulics.status, Status::Ok);
          const std::string where = std::to_string(inclination) + " deg jg " +
                                    std::to_string(jg) + " jl " + std::to_string(jl);
          if (jg <= 5) {
            EXPECT_EQ(refined.hydraulics.holdup, sheet.hydraulics.holdup) << where;
            EXPECT_EQ(refined.hydraulics.dpdx, sheet.hydraulics.dpdx) << where;
          } else {
            EXPECT_NEAR(refined.hydraulics.hl_over_d, sheet.hydraulics.hl_over_d, 1e-7) << where;
            EXPECT_NEAR(refined.hydraulics.dpdx, sheet.hydraulics.dpdx,
                        1e-6 * std::abs(sheet.hydraulics.dpdx)) << where;
          }
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(compared, 20);
}

// The refined set takes annular flow from the horizontal down to 10 degrees downward (the
// bound included) as the wavy stratified layer: the same numbers, bit for bit, as the wavy
// layer's closure given the classification's level; upward, steeper downward, and in the
// sheet's set, it is the uniform film of the film equation. Both models.
TEST(HydraulicsWavyInterface, RefinedSetTakesHorizontalAndGentlyDownwardAnnularFlowAsTheWavyLayer) {
  struct Row {
    double inclination;  // + downward
    bool layer;          // the refined set takes the layer
  };
  const Row rows[] = {{0, true},    {10, true},    {5, true},     {-0.5, false}, {-10, false},
                      {10.5, false}, {-45, false}, {45, false},   {-90, false}};
  int annular[2] = {0, 0};  // as the layer, as the film
  for (const Row& row : rows) {
    const Fluids f = fluids_at(row.inclination);
    const hydraulics::Case k = hydraulics::set_up(f);
    for (Model model : {Model::TaitelDukler1976, Model::Barnea1987}) {
      if (model == Model::TaitelDukler1976 && std::abs(row.inclination) == 90) continue;
      for (const double jg : {20.0, 60.0, 200.0}) {
        for (const double jl : {0.003, 0.03}) {
          const auto refined = classify_with_hydraulics(f, model, jg, jl, hydraulics::Closures::Refined);
          const Classification& c = refined.classification;
          if (c.regime != Regime::Annular || c.decided_by == DecisionStep::DownwardAnnular) continue;
          const std::string where = std::to_string(row.inclination) + " deg jg " + std::to_string(jg) +
                                    " jl " + std::to_string(jl);
          const auto sheet = classify_with_hydraulics(f, model, jg, jl);
          ASSERT_EQ(sheet.hydraulics.status, Status::Ok) << where;
          ASSERT_EQ(refined.hydraulics.status, Status::Ok) << where;
          EXPECT_EQ(sheet.hydraulics.closure, Closure::Annular) << where;
          if (row.layer) {
            hydraulics::PointInput p = point(jg, jl, Regime::StratifiedWavy);
            p.DELTA = c.stratified.DELTA;
            p.gas_law = c.stratified.gas_law;
            p.liquid_law = c.stratified.liquid_law;
            const hydraulics::Hydraulics layer = hydraulics::wavy_stratified(k, p);
            EXPECT_EQ(refined.hydraulics.closure, Closure::Stratified) << where;
            EXPECT_EQ(refined.hydraulics.holdup, layer.holdup) << where;
            EXPECT_EQ(refined.hydraulics.dpdx, layer.dpdx) << where;
            EXPECT_EQ(refined.hydraulics.hl_over_d, layer.hl_over_d) << where;
            EXPECT_TRUE(std::isnan(refined.hydraulics.film_H)) << where;
            ++annular[0];
          } else {
            EXPECT_EQ(refined.hydraulics.closure, Closure::Annular) << where;
            EXPECT_EQ(refined.hydraulics.holdup, sheet.hydraulics.holdup) << where;
            EXPECT_EQ(refined.hydraulics.dpdx, sheet.hydraulics.dpdx) << where;
            ++annular[1];
          }
        }
      }
    }
  }
  EXPECT_GT(annular[0], 20);
  EXPECT_GT(annular[1], 10);
}

// The film zone's slope dR/dDELTA, which the root's solve steps on, against a central
// difference of the residual (step 1e-6 rad, error of order 1e-12 relative where R is
// smooth): films thin and thick, running back and forward, turbulent and laminar (a
// viscous liquid in a small pipe), upward, horizontal and downward. A slope wrong by 1 %
// in any of its parts shows here.
TEST(HydraulicsSlugUnit, FilmZoneSlopeIsTheResidualsDerivative) {
  struct Setting {
    double inclination, diameter, liquid_viscosity, jg, jl;
  };
  const Setting settings[] = {
      {0.0, 0.05, 1e-3, 1.0, 0.3},  {-10.0, 0.05, 1e-3, 5.0, 0.01}, {10.0, 0.05, 1e-3, 0.3, 0.05},
      {-45.0, 0.1, 1e-3, 2.0, 1.0}, {5.0, 0.025, 0.05, 0.5, 0.02},  {0.0, 0.025, 0.05, 3.0, 0.1},
  };
  int compared = 0;
  for (const Setting& k : settings) {
    Fluids f = fluids_at(k.inclination, k.diameter);
    f.liquid_viscosity = k.liquid_viscosity;
    const hydraulics::Case c = hydraulics::set_up(f);
    hydraulics::SlugKinematics s;
    s.v_m = k.jg + k.jl;
    s.H_LS = hydraulics::slug_body_holdup(s.v_m);
    s.v_TB = hydraulics::translational_velocity(c, s.v_m);
    s.v_GLS = hydraulics::slug_bubble_velocity(c, s.v_m, s.H_LS);
    s.v_LS = (s.v_m - s.v_GLS * (1 - s.H_LS)) / s.H_LS;
    for (double DELTA = 0.2; DELTA < 3.1; DELTA += 0.15) {
      const double h = 1e-6;
      const auto z = hydraulics::film_zone(c, s, DELTA);
      const auto above = hydraulics::film_zone(c, s, DELTA + h);
      const auto below = hydraulics::film_zone(c, s, DELTA - h);
      const double difference = (above.residual - below.residual) / (2 * h);
      // Near a switch of a friction law (Re = 1502) R has a kink: the difference spans it.
      if (std::abs(above.slope - below.slope) > 1e-3 * std::abs(z.slope)) continue;
      EXPECT_NEAR(z.slope, difference, 1e-6 * std::abs(z.slope) + 1e-7 * z.terms)
          << k.inclination << " deg D " << k.diameter << " jg " << k.jg << " DELTA " << DELTA;
      // The function the solve interpolates: R a_L^2 upward (a_L the film's area over D^2),
      // R elsewhere, of R's sign.
      const auto a_L = [](const hydraulics::FilmZone& q) { return q.H_LF * std::atan(1.0); };
      const bool upward = k.inclination < 0;
      EXPECT_DOUBLE_EQ(z.scaled, upward ? z.residual * a_L(z) * a_L(z) : z.residual);
      const double scaled_difference = (above.scaled - below.scaled) / (2 * h);
      EXPECT_NEAR(z.scaled_slope, scaled_difference,
                  1e-6 * std::abs(z.scaled_slope) + 1e-7 * z.terms * (upward ? a_L(z) * a_L(z) : 1))
          << k.inclination << " deg D " << k.diameter << " jg " << k.jg << " DELTA " << DELTA;
      ++compared;
    }
  }
  EXPECT_GT(compared, 100);
}

// The film zone's root is the thinnest film that balances, as the scan finds it: the
// balance, evaluated in full here at each scanned interface angle (from pi - 0.01 down to
// 0.01 in kFilmScanIntervals steps), first changes sign between the two angles whose films
// enclose the root's, and where it never changes sign there is no root. Upward (the film
// runs back against gravity), horizontal and downward, though the zone's balance may have
// several roots and the scan passes some angles without evaluating their gas side.
TEST(HydraulicsSlugUnit, FilmZoneRootIsTheThinnestOnTheScan) {
  const double pi = 4 * std::atan(1.0);
  int found = 0, none = 0;
  for (const double inclination : {-45.0, -10.0, -2.0, 0.0, 2.0, 10.0}) {
    for (const double diameter : {0.025, 0.05, 0.1}) {
      const hydraulics::Case c = hydraulics::set_up(fluids_at(inclination, diameter));
      for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 40; ++j) {
          const double jg = 0.05 * std::pow(400.0, i / 39.0), jl = 0.003 * std::pow(1000.0, j / 39.0);
          hydraulics::SlugKinematics s;
          s.v_m = jg + jl;
          s.H_LS = hydraulics::slug_body_holdup(s.v_m);
          s.v_TB = hydraulics::translational_velocity(c, s.v_m);
          s.v_GLS = hydraulics::slug_bubble_velocity(c, s.v_m, s.H_LS);
          s.v_LS = (s.v_m - s.v_GLS * (1 - s.H_LS)) / s.H_LS;
          if (!(s.v_TB > 0 && s.v_GLS > 0) || jg <= s.v_GLS * (1 - s.H_LS)) continue;
          const std::string where = std::to_string(inclination) + " deg D " +
                                    std::to_string(diameter) + " jg " + std::to_string(jg) +
                                    " jl " + std::to_string(jl);
          const double hi = pi - 0.01, lo = 0.01;
          hydraulics::FilmZone prev = hydraulics::film_zone(c, s, hi), next;
          int change = -1;  // the first angle where the sign differs from the previous one's
          for (int k = 1; k <= hydraulics::kFilmScanIntervals && change < 0; ++k) {
            const double angle = k == hydraulics::kFilmScanIntervals
                                     ? lo
                                     : hi - (hi - lo) * k / hydraulics::kFilmScanIntervals;
            next = hydraulics::film_zone(c, s, angle);
            if (prev.residual == 0 || next.residual == 0 || (next.residual > 0) != (prev.residual > 0)) {
              change = k;
            } else {
              prev = next;
            }
          }
          hydraulics::FilmZone z;
          const Status status = hydraulics::film_zone_holdup(c, s, z);
          if (change < 0) {
            EXPECT_EQ(status, Status::FilmZoneNoRoot) << where;
            ++none;
            continue;
          }
          ASSERT_EQ(status, Status::Ok) << where;
          EXPECT_GE(z.H_LF, prev.H_LF) << where;
          EXPECT_LE(z.H_LF, next.H_LF) << where;
          ++found;
        }
      }
    }
  }
  EXPECT_GT(found, 1000);
  RecordProperty("without_root", none);
}

// Downward, a slow unit has no solution, and says which guard stopped it; a point without
// a regime has no holdup.
TEST(HydraulicsSlugUnit, UnitWithoutSolutionSaysWhy) {
  // 90 deg down, 50 mm: v_TB = 1.2 v_m - 0.35 (g D)^1/2 <= 0 below v_m = 0.204 m/s.
  const hydraulics::Case down = hydraulics::set_up(fluids_at(90));
  const auto still = hydraulics::evaluate(down, point(0.05, 0.05, Regime::Intermittent));
  EXPECT_EQ(still.status, Status::SlugBubbleStill);
  EXPECT_TRUE(std::isnan(still.holdup));
  EXPECT_TRUE(std::isnan(still.dpdx));
  EXPECT_LT(still.v_TB, 0);
  EXPECT_STRNE(hydraulics::status_reason(still.status), "");
  // v_TB > 0 but v_GLS = 1.2 v_m - U_0 H_LS^1/2 <= 0: v_m = 0.25 in a wide pipe is not
  // enough, take a pipe where v_TB's drift is small: v_m = 0.2, D = 5 mm.
  const hydraulics::Case narrow = hydraulics::set_up(fluids_at(90, 0.005));
  const auto gas_still = hydraulics::evaluate(narrow, point(0.1, 0.1, Regime::Intermittent));
  EXPECT_EQ(gas_still.status, Status::SlugBodyGasStill);
  EXPECT_TRUE(std::isnan(gas_still.holdup));

  const auto none = hydraulics::evaluate(down, point(1, 1, Regime::None));
  EXPECT_EQ(none.status, Status::NoRegime);
  EXPECT_EQ(none.closure, Closure::None);
  EXPECT_TRUE(std::isnan(none.dpdx));
  // A stratified regime without its level.
  const auto no_level = hydraulics::evaluate(down, point(1, 1, Regime::StratifiedWavy));
  EXPECT_EQ(no_level.status, Status::NoLevel);
}

// Refused input is named as the classification names it.
TEST(HydraulicsPoint, RefusedInputIsNamed) {
  struct Row {
    Fluids fluids;
    double jg, jl;
    Model model;
    const char* field;
  };
  Fluids bad_diameter;
  bad_diameter.diameter_m = -1;
  Fluids bad_sigma;
  bad_sigma.surface_tension = std::nan("");
  const Row rows[] = {
      {Fluids{}, -1, 1, Model::Barnea1987, "jg"},
      {Fluids{}, 1, std::nan(""), Model::TaitelDukler1976, "jl"},
      {bad_diameter, 1, 1, Model::Barnea1987, "diameter_m"},
      {bad_sigma, 1, 1, Model::TaitelDukler1976, "surface_tension"},
      {fluids_at(90), 1, 1, Model::TaitelDukler1976, "inclination_deg"},
  };
  for (const Row& row : rows) {
    try {
      classify_with_hydraulics(row.fluids, row.model, row.jg, row.jl);
      ADD_FAILURE() << "no refusal of " << row.field;
    } catch (const InputError& e) {
      EXPECT_EQ(e.field(), row.field);
    }
  }
  // A refused velocity in a case set up on the thread: no regime, no holdup.
  HydraulicsOnThread on_thread(Model::Barnea1987);
  on_thread.set_up(Fluids{});
  const PointHydraulics r = on_thread.evaluate(0, 1);
  EXPECT_EQ(r.classification.status, ClassificationStatus::Refused);
  EXPECT_EQ(r.hydraulics.status, Status::NoRegime);
}

}  // namespace
}  // namespace regmap::test

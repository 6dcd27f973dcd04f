// The holdup and the pressure gradient of the stratified and annular closures against the
// second momentum balance of each: at the root that the classification solved, the gas and
// the liquid balance of the stratified layer (Taitel & Dukler 1976) give the gradient of
// the two added; the film's own balance gives the gradient of the annular gas core (Barnea
// 1986). The roots are solved by the classification, independently of the closures, so a
// shear or an area wrong in a closure breaks the agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hydraulics/annular.h"
#include "hydraulics/stratified.h"
#include "library/hydraulics_point.h"
#include "regmap24/regmap24.h"
#include "unified/conventions.h"

namespace regmap::test {
namespace {

struct CaseRow {
  const char* name;
  Fluids fluids;
};

Fluids fluids_with(double inclination, double diameter = 0.05, double mu_l = 1e-3,
                   double rho_g = 1.2) {
  Fluids f;
  f.inclination_deg = inclination;
  f.diameter_m = diameter;
  f.liquid_viscosity = mu_l;
  f.gas_density = rho_g;
  return f;
}

// Air-water at several slopes (inclination positive downward), a viscous liquid and a
// dense gas.
const std::vector<CaseRow>& cases() {
  static const std::vector<CaseRow> rows = {
      {"horizontal", fluids_with(0)},
      {"1 deg up", fluids_with(-1)},
      {"5 deg up, 100 mm", fluids_with(-5, 0.1)},
      {"1 deg down", fluids_with(1)},
      {"10 deg down", fluids_with(10)},
      {"45 deg down", fluids_with(45)},
      {"60 deg down", fluids_with(60)},
      {"viscous liquid 50 mPa s", fluids_with(0, 0.05, 0.05)},
      {"dense gas 50 kg/m3, 2 deg up", fluids_with(-2, 0.05, 1e-3, 50)},
  };
  return rows;
}

// A log grid: jg from 0.01 to 100 m/s, jl from 1e-4 to 10 m/s.
template <class Visit>
void sweep(Model model, Visit visit,
           hydraulics::Closures closures = hydraulics::Closures::Sheet) {
  constexpr int n = 30;
  for (const CaseRow& row : cases()) {
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        const double jg = 0.01 * std::pow(1e4, i / double(n - 1));
        const double jl = 1e-4 * std::pow(1e5, j / double(n - 1));
        visit(row, jg, jl, classify_with_hydraulics(row.fluids, model, jg, jl, closures));
      }
    }
  }
}

TEST(HydraulicsBalances, StratifiedGasAndLiquidBalancesGiveTheGradient) {
  int checked[2] = {0, 0};  // by the stratified step, by the downward annular criterion
  for (Model model : {Model::TaitelDukler1976, Model::Barnea1987}) {
    sweep(model, [&](const CaseRow& row, double jg, double jl, const PointHydraulics& r) {
      if (r.hydraulics.closure != hydraulics::Closure::Stratified) return;
      const Classification& c = r.classification;
      ASSERT_EQ(r.hydraulics.status, hydraulics::Status::Ok);
      const hydraulics::Case k = hydraulics::set_up(row.fluids);
      const hydraulics::Layer s =
          hydraulics::stratified_layer(k, jg, jl, c.stratified.DELTA, c.stratified.gas_law, c.stratified.liquid_law);
      const double gsin = k.k.g * k.k.sin_theta;
      const double gas = (s.tau_WG * s.S_G + s.tau_i * s.S_i) / s.A_G + k.k.rho_g * gsin;
      const double liquid = (s.tau_WL * s.S_L - s.tau_i * s.S_i) / s.A_L + k.k.rho_l * gsin;
      // The scale of the balance's terms: the root is solved to about 1e-13 rad.
      const double scale = std::abs(s.tau_WL * s.S_L / s.A_L) + std::abs(s.tau_i * s.S_i / s.A_L) +
                           std::abs(s.tau_WG * s.S_G / s.A_G) + k.k.rho_l * std::abs(gsin);
      const std::string where = std::string(row.name) + " jg " + std::to_string(jg) + " jl " +
                                std::to_string(jl) + " " + regime_code(c.regime);
      EXPECT_NEAR(gas, r.hydraulics.dpdx, 1e-8 * scale) << where;
      EXPECT_NEAR(liquid, r.hydraulics.dpdx, 1e-8 * scale) << where;
      EXPECT_NEAR(r.hydraulics.holdup, s.A_L / s.A, 1e-15) << where;
      EXPECT_DOUBLE_EQ(r.hydraulics.hl_over_d, c.stratified.hl_over_d) << where;
      ++checked[c.decided_by == DecisionStep::DownwardAnnular ? 1 : 0];
    });
  }
  EXPECT_GT(checked[0], 500);
  EXPECT_GT(checked[1], 10);  // annular by 2a keeps the layer of its balance
}

// The wavy layer's level is the thinnest layer that balances: the residual (liquid balance
// minus gas balance with the interface of Andritsos & Hanratty written out here), taken
// from the thinnest layer (interface angle pi - 0.01) down toward the level in steps of a
// fortieth of a degree, keeps the sign it has at the thin end, and turns within a step of
// the level. Upward (where the balance may have several roots), horizontal and downward.
TEST(HydraulicsBalances, WavyLevelIsTheThinnestThatBalances) {
  int checked = 0;
  const double pi = 4 * std::atan(1.0);
  for (Model model : {Model::TaitelDukler1976, Model::Barnea1987}) {
    sweep(model, [&](const CaseRow& row, double jg, double jl, const PointHydraulics& r) {
      if (r.hydraulics.closure != hydraulics::Closure::Stratified) return;
      const double transition = 5.0 * std::sqrt(1.2 / row.fluids.gas_density);
      if (!(jg > transition)) return;
      const hydraulics::Case k = hydraulics::set_up(row.fluids);
      const Classification& c = r.classification;
      const auto residual = [&](double DELTA) {
        const double h = (1 + std::cos(DELTA)) / 2;
        const double ratio = 1 + 15 * std::sqrt(h) * (jg / transition - 1);
        const hydraulics::Layer s =
            hydraulics::stratified_layer(k, jg, jl, DELTA, c.stratified.gas_law, c.stratified.liquid_law, ratio);
        return (s.tau_WL * s.S_L - s.tau_i * s.S_i) / s.A_L - (s.tau_WG * s.S_G + s.tau_i * s.S_i) / s.A_G +
               k.k.delta_rho * k.k.g * k.k.sin_theta;
      };
      const double level = std::acos(2 * r.hydraulics.hl_over_d - 1);
      const double step = pi / 180 / 40;
      const std::string where = std::string(row.name) + " jg " + std::to_string(jg) + " jl " +
                                std::to_string(jl) + " " + regime_code(c.regime);
      const bool thin_end_positive = residual(pi - 0.01) > 0;
      double angle = pi - 0.01;
      for (; angle > level + step; angle -= step) {
        ASSERT_EQ(residual(angle) > 0, thin_end_positive) << where << " at " << angle << ", level " << level;
      }
      EXPECT_NE(residual(level - step) > 0, thin_end_positive) << where << " level " << level;
      ++checked;
    }, hydraulics::Closures::Refined);
  }
  EXPECT_GT(checked, 100);
}

// The circular segment: a half-full pipe (DELTA = pi/2) holds half the section; the two
// sections add up to A.
// The refined closures' stratified layer above the wave transition: at the level it solved,
// the gas and the liquid balances, with the interface friction of Andritsos & Hanratty
// (1987) written out here, agree and give the gradient; the rougher interface drags the
// liquid faster, so the layer is thinner than the classification's.
TEST(HydraulicsBalances, WavyLayerBalancesWithTheWavyInterface) {
  int checked = 0;
  for (Model model : {Model::TaitelDukler1976, Model::Barnea1987}) {
    sweep(model, [&](const CaseRow& row, double jg, double jl, const PointHydraulics& r) {
      if (r.hydraulics.closure != hydraulics::Closure::Stratified) return;
      const double transition = 5.0 * std::sqrt(1.2 / row.fluids.gas_density);
      if (!(jg > transition)) return;
      const Classification& c = r.classification;
      ASSERT_EQ(r.hydraulics.status, hydraulics::Status::Ok);
      const double h = r.hydraulics.hl_over_d;
      const double DELTA = std::acos(2 * h - 1);
      const double ratio = 1 + 15 * std::sqrt(h) * (jg / transition - 1);
      const hydraulics::Case k = hydraulics::set_up(row.fluids);
      const hydraulics::Layer s =
          hydraulics::stratified_layer(k, jg, jl, DELTA, c.stratified.gas_law, c.stratified.liquid_law, 1);
      const double tau_i = ratio * s.tau_WG;
      const double gsin = k.k.g * k.k.sin_theta;
      const double gas = (s.tau_WG * s.S_G + tau_i * s.S_i) / s.A_G + k.k.rho_g * gsin;
      const double liquid = (s.tau_WL * s.S_L - tau_i * s.S_i) / s.A_L + k.k.rho_l * gsin;
      const double scale = std::abs(s.tau_WL * s.S_L / s.A_L) + std::abs(tau_i * s.S_i / s.A_L) +
                           std::abs(s.tau_WG * s.S_G / s.A_G) + k.k.rho_l * std::abs(gsin);
      const std::string where = std::string(row.name) + " jg " + std::to_string(jg) + " jl " +
                                std::to_string(jl) + " " + regime_code(c.regime);
      EXPECT_NEAR(gas, r.hydraulics.dpdx, 1e-7 * scale) << where;
      EXPECT_NEAR(liquid, r.hydraulics.dpdx, 1e-7 * scale) << where;
      EXPECT_NEAR(r.hydraulics.holdup, s.A_L / s.A, 1e-12) << where;
      EXPECT_LT(h, c.stratified.hl_over_d) << where;
      ++checked;
    }, hydraulics::Closures::Refined);
  }
  EXPECT_GT(checked, 100);
}

TEST(HydraulicsBalances, LayerGeometryAtTheHalfFullPipe) {
  const hydraulics::Case k = hydraulics::set_up(Fluids{});
  const double pi = 4 * std::atan(1.0);
  const hydraulics::Layer s = hydraulics::stratified_layer(
      k, 1, 0.1, pi / 2, FrictionLaw::Turbulent, FrictionLaw::Turbulent);
  EXPECT_NEAR(s.H_L, 0.5, 1e-15);
  EXPECT_NEAR(s.A, pi / 4 * 0.05 * 0.05, 1e-18);
  EXPECT_NEAR(s.S_L, pi / 2 * 0.05, 1e-15);
  EXPECT_NEAR(s.S_i, 0.05, 1e-15);
  // tau = f rho u^2 / 2 with f = 0.046 Re^-0.2, u = U_S / (1/2), D_h = D (liquid, open
  // channel 4 A_L / S_L = D) and D pi / (pi + 2) (gas, wall and interface): hand values.
  const double u_L = 0.2, D_L = 0.05;
  EXPECT_NEAR(s.tau_WL, 0.046 * std::pow(1000 * u_L * D_L / 1e-3, -0.2) * 1000 * u_L * u_L / 2,
              1e-12);
  const double u_G = 2, D_G = 0.05 * pi / (pi + 2);
  EXPECT_NEAR(s.tau_WG,
              0.046 * std::pow(1.2 * u_G * D_G / 1.812e-5, -0.2) * 1.2 * u_G * u_G / 2, 1e-12);
}

TEST(HydraulicsBalances, AnnularFilmBalanceGivesTheCoreGradient) {
  int checked[2] = {0, 0};  // 1976 model, unified model
  for (Model model : {Model::TaitelDukler1976, Model::Barnea1987}) {
    sweep(model, [&](const CaseRow& row, double jg, double jl, const PointHydraulics& r) {
      if (r.hydraulics.closure != hydraulics::Closure::Annular) return;
      ASSERT_EQ(r.hydraulics.status, hydraulics::Status::Ok);
      const hydraulics::Case k = hydraulics::set_up(row.fluids);
      const double H = r.hydraulics.holdup;
      const double sl = unified::superficial_gradient(k.k.rho_l, k.k.mu_l, jl, k.k.D);
      const double sg = unified::superficial_gradient(k.k.rho_g, k.k.mu_g, jg, k.k.D);
      // The core's friction with Wallis's interface, written out here.
      const double T_c = sg * (1 + 75 * H) / std::pow(1 - H, 2.5);
      const double gsin = k.k.g * k.k.sin_theta;
      const double film = sl / (H * H * H) - T_c * (1 - H) / H + k.k.rho_l * gsin;
      const double core = T_c + k.k.rho_g * gsin;
      const double scale = sl / (H * H * H) + T_c / H + k.k.rho_l * std::abs(gsin);
      const std::string where = std::string(row.name) + " jg " + std::to_string(jg) + " jl " +
                                std::to_string(jl);
      EXPECT_NEAR(film, r.hydraulics.dpdx, 1e-8 * scale) << where;
      EXPECT_NEAR(core, r.hydraulics.dpdx, 1e-12 * scale) << where;
      EXPECT_EQ(r.hydraulics.film_H, H) << where;
      if (model == Model::Barnea1987) {
        EXPECT_EQ(H, r.classification.unified.film_H) << where;
      }
      ++checked[model == Model::Barnea1987 ? 1 : 0];
    });
  }
  EXPECT_GT(checked[0], 100);
  EXPECT_GT(checked[1], 100);
}

}  // namespace
}  // namespace regmap::test

// The classification of single operating points: the regime far inside each region, the
// equilibrium and the friction laws behind it, the thinnest layer among three roots on an
// upward slope, the points without an equilibrium, and the refused input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "model/conversions.h"
#include "model/flow_state.h"
#include "model/geometry.h"
#include "model/groups.h"
#include "model/regime.h"
#include "library/classification_setup.h"
#include "regmap24/regmap24.h"
#include "transitions/classification.h"

namespace regmap {
namespace {

Fluids inclined(double deg) {
  Fluids f;
  f.inclination_deg = deg;
  return f;
}

struct PointCase {
  const char* why;
  double inclination_deg;
  double jg, jl;
  Regime regime;
};

// Points far from every boundary of the map of air and water in a 50 mm pipe.
const PointCase kPoints[] = {
    {"little gas and little liquid: a calm layer", 0, 0.1, 0.01, Regime::StratifiedSmooth},
    {"gas fast enough to raise waves on a thin layer", 0, 8, 0.01, Regime::StratifiedWavy},
    {"a thick layer under gas fast enough for Kelvin-Helmholtz", 0, 1, 1, Regime::Intermittent},
    {"a thin film under very fast gas", 0, 100, 0.01, Regime::Annular},
    {"a nearly full pipe with turbulence strong enough to break the gas up", 0, 0.1, 10,
     Regime::DispersedBubble},
    {"uphill the liquid backs up and fills the pipe: slugs", -10, 0.1, 0.01, Regime::Intermittent},
    {"uphill, fast gas still carries a film", -10, 100, 0.01, Regime::Annular},
    {"downhill the liquid drains into a thin calm layer", 10, 1, 0.03, Regime::StratifiedSmooth},
};

// The momentum balance at the angle under the given laws, through the model's routines.
double balance_at(double angle, FrictionLaw gas, FrictionLaw liquid) {
  fm.NL = liquid == FrictionLaw::Turbulent ? kTurbulentN : kLaminarN;
  fm.NG = gas == FrictionLaw::Turbulent ? kTurbulentN : kLaminarN;
  fm.DELTA = angle;
  GEOM();
  AA();
  BB();
  return fm.AAV * fm.XL - fm.BBV * fm.XG - 4 * fm.GSINB;
}

TEST(Classify, PointsFarInsideEachRegion) {
  for (const PointCase& p : kPoints) {
    const Classification c = classify(inclined(p.inclination_deg), Model::TaitelDukler1976, p.jg, p.jl);
    ASSERT_EQ(c.status, ClassificationStatus::Ok) << p.why;
    EXPECT_EQ(regime_code(c.regime), std::string(regime_code(p.regime))) << p.why;
    EXPECT_FALSE(c.stratified.regime_capped) << p.why;
  }
}

// The reported groups against their thresholds tell the same story as the regime, and the
// level agrees with the angle.
TEST(Classify, GroupsAndThresholdsBehindTheRegime) {
  for (const PointCase& p : kPoints) {
    const Classification c = classify(inclined(p.inclination_deg), Model::TaitelDukler1976, p.jg, p.jl);
    const bool stratified = c.regime == Regime::StratifiedSmooth || c.regime == Regime::StratifiedWavy;
    EXPECT_EQ(c.stratified.F > c.stratified.F_threshold, !stratified) << p.why;
    if (stratified) {
      EXPECT_EQ(c.stratified.K > c.stratified.K_threshold, c.regime == Regime::StratifiedWavy) << p.why;
    }
    if (c.regime == Regime::Intermittent || c.regime == Regime::DispersedBubble) {
      EXPECT_GT(c.stratified.hl_over_d, 0.5) << p.why;
      EXPECT_EQ(c.stratified.T > c.stratified.T_threshold, c.regime == Regime::DispersedBubble) << p.why;
    }
    if (c.regime == Regime::Annular) {
      EXPECT_LT(c.stratified.hl_over_d, 0.5) << p.why;
    }
    EXPECT_NEAR(c.stratified.hl_over_d, (1 + std::cos(c.stratified.DELTA)) / 2, 1e-15) << p.why;
    EXPECT_EQ(c.stratified.Y > 0, p.inclination_deg > 0) << p.why;
    EXPECT_EQ(c.stratified.Y < 0, p.inclination_deg < 0) << p.why;
  }
}

// Values of the default case that follow from the conversions alone: X, F and K at JG = 1,
// JL = 0.1 with both laws turbulent (XG 0.436516 and XL 3.349838 Pa/m, REL 5000,
// FR2 = RHOG JG^2 / GCOSBD).
TEST(Classify, LockhartMartinelliAndFroudeOfTheDefaultCase) {
  const Classification c = classify(Fluids{}, Model::TaitelDukler1976, 1, 0.1);
  ASSERT_EQ(c.status, ClassificationStatus::Ok);
  ASSERT_EQ(c.stratified.gas_law, FrictionLaw::Turbulent);
  ASSERT_EQ(c.stratified.liquid_law, FrictionLaw::Turbulent);
  EXPECT_NEAR(c.stratified.X, std::sqrt(3.349838 / 0.436516), 1e-5);
  const double FR2 = 1.2 / ((1000 - 1.2) * 9.81 * 0.05);
  EXPECT_NEAR(c.stratified.F, std::sqrt(FR2), 1e-15);
  EXPECT_NEAR(c.stratified.K, std::sqrt(FR2 * 5000), 1e-13);
  EXPECT_EQ(c.stratified.Y, 0);
}

// The angle solves the balance under the reported laws, and those laws are the ones that
// the Reynolds numbers of the layer at that angle select (CHREGM keeps them).
TEST(Classify, EquilibriumUnderSelfConsistentLaws) {
  for (double deg : {0.0, 10.0, -1.0, -10.0}) {
    for (double jg : {0.02, 0.3, 5.0, 80.0}) {
      for (double jl : {0.004, 0.05, 0.7, 9.0}) {
        // The library's classification on the thread's record, which is then left in the
        // state of the point: the gradients of its laws.
        set_up_classification(inclined(deg));
        const Classification c = classify_point(jg, jl);
        ASSERT_EQ(c.status, ClassificationStatus::Ok) << deg << " " << jg << " " << jl;
        const Classification public_result = classify(inclined(deg), Model::TaitelDukler1976, jg, jl);
        EXPECT_EQ(public_result.stratified.DELTA, c.stratified.DELTA);
        set_up_classification(inclined(deg));
        classify_point(jg, jl);
        const double scale = std::fabs(fm.AAV * fm.XL) + std::fabs(fm.BBV * fm.XG) + 4 * std::fabs(fm.GSINB);
        EXPECT_LT(std::fabs(balance_at(c.stratified.DELTA, c.stratified.gas_law, c.stratified.liquid_law)), 1e-9 * scale)
            << deg << " " << jg << " " << jl;
        fm.ITURBG = c.stratified.gas_law == FrictionLaw::Turbulent;
        fm.ITURBL = c.stratified.liquid_law == FrictionLaw::Turbulent;
        EXPECT_FALSE(CHREGM()) << deg << " " << jg << " " << jl;
      }
    }
  }
}

// The roots of the balance for the point under the given laws, on the thread's record of
// the case (the scan of the classification).
int roots_under(const Fluids& f, double jg, double jl, bool gas_turbulent, bool liquid_turbulent) {
  set_up_classification(f);
  fm.JG = jg;
  fm.JL = jl;
  set_phase_law(Phase::Gas, gas_turbulent);
  set_phase_law(Phase::Liquid, liquid_turbulent);
  JGXG();
  JLXL();
  double largest = 0;
  return balance_roots(largest);
}

// A trickle of liquid has a layer so thin that both turbulent laws find no level on the
// interval where it balances (the Blasius-type law gives the thin layer too little wall
// friction), while the laminar law that the layer's Reynolds number selects does. The
// equilibrium is that of the self-consistent laws. Checked here against the balance of
// Taitel & Dukler (1976), eqs. (3)-(4) with the pressure gradient eliminated, in
// dimensional form from the angle alone:
//   tau_WG S_G/A_G - tau_WL S_L/A_L + tau_i S_i (1/A_L + 1/A_G) + (rho_L - rho_G) g sin(a) = 0,
// tau_W = f rho u^2/2 with f = 16/Re (laminar) or 0.046 Re^-0.2 (turbulent), the Reynolds
// numbers of the actual velocities and the hydraulic diameters 4 A_L/S_L and
// 4 A_G/(S_G + S_i), and tau_i = tau_WG (f_i = f_G, u_G >> u_L).
TEST(Classify, TrickleBalancesUnderTheLawsItsReynoldsNumbersSelect) {
  struct Case {
    const char* why;
    double deg, jg, jl;
    Regime regime;
    FrictionLaw gas, liquid;
    double hl_lo, hl_hi;  // the band of hl/D
  };
  const Case cases[] = {
      {"horizontal, fast gas over a film", 0, 27.45, 1e-8, Regime::StratifiedWavy, FrictionLaw::Turbulent, FrictionLaw::Laminar,
       1.2e-4, 1.25e-4},
      {"horizontal, slow gas", 0, 0.1, 1e-10, Regime::StratifiedSmooth, FrictionLaw::Laminar, FrictionLaw::Laminar, 6.5e-4, 7e-4},
      {"10 degrees downhill, gas at 1 m/s", 10, 1, 1e-9, Regime::StratifiedSmooth, FrictionLaw::Turbulent, FrictionLaw::Laminar,
       2.9e-4, 3.1e-4},
      {"10 degrees downhill, slow gas", 10, 0.01, 1e-9, Regime::StratifiedSmooth, FrictionLaw::Laminar, FrictionLaw::Laminar,
       3.2e-4, 3.3e-4},
  };
  const double PI = 4 * std::atan(1.0);
  for (const Case& k : cases) {
    const Fluids f = inclined(k.deg);
    EXPECT_EQ(roots_under(f, k.jg, k.jl, true, true), 0) << k.why;
    const Classification c = classify(f, Model::TaitelDukler1976, k.jg, k.jl);
    ASSERT_EQ(c.status, ClassificationStatus::Ok) << k.why;
    EXPECT_EQ(c.regime, k.regime) << k.why;
    EXPECT_EQ(c.stratified.gas_law, k.gas) << k.why;
    EXPECT_EQ(c.stratified.liquid_law, k.liquid) << k.why;
    EXPECT_FALSE(c.stratified.regime_capped) << k.why;
    EXPECT_GT(c.stratified.hl_over_d, k.hl_lo) << k.why;
    EXPECT_LT(c.stratified.hl_over_d, k.hl_hi) << k.why;

    // The layer at the angle: phi = PI - DELTA is half the wetted angle.
    const double D = f.diameter_m, phi = PI - c.stratified.DELTA;
    const double A = PI * D * D / 4, AL = D * D / 4 * (phi - std::sin(phi) * std::cos(phi)), AG = A - AL;
    const double SL = D * phi, Si = D * std::sin(phi), SG = PI * D - SL;
    const double uL = k.jl * A / AL, uG = k.jg * A / AG;
    const double ReL = f.liquid_density * uL * (4 * AL / SL) / f.liquid_viscosity;
    const double ReG = f.gas_density * uG * (4 * AG / (SG + Si)) / f.gas_viscosity;
    // The laws are those that the Reynolds numbers select (turbulent above 1502).
    EXPECT_EQ(ReL > 1502, k.liquid == FrictionLaw::Turbulent) << k.why << ": Re_L " << ReL;
    EXPECT_EQ(ReG > 1502, k.gas == FrictionLaw::Turbulent) << k.why << ": Re_G " << ReG;
    const auto fanning = [](double Re, FrictionLaw law) {
      return law == FrictionLaw::Laminar ? 16 / Re : 0.046 * std::pow(Re, -0.2);
    };
    const double tauL = fanning(ReL, k.liquid) * f.liquid_density * uL * uL / 2;
    const double tauG = fanning(ReG, k.gas) * f.gas_density * uG * uG / 2;
    const double terms[] = {tauG * SG / AG, -tauL * SL / AL, tauG * Si * (1 / AL + 1 / AG),
                            (f.liquid_density - f.gas_density) * 9.81 * std::sin(k.deg * PI / 180)};
    double sum = 0, scale = 0;
    for (double t : terms) sum += t, scale += std::fabs(t);
    EXPECT_LT(std::fabs(sum), 1e-7 * scale) << k.why;
  }
  // The unified model's stratified step takes the same layer: a slow gas over a trickle is
  // stratified, not the annular film that its next step would find.
  const Classification u = classify(Fluids{}, Model::Barnea1987, 0.1, 1e-10);
  EXPECT_EQ(u.regime, Regime::StratifiedSmooth);
  EXPECT_EQ(u.decided_by, DecisionStep::Stratified);
  EXPECT_EQ(u.stratified.liquid_law, FrictionLaw::Laminar);
}

// Uphill with fast gas and little liquid the balance has three roots: a thick layer held
// back by gravity, and two thin ones carried by the gas. The thinnest layer is taken.
TEST(Classify, ThinnestOfThreeLayersUphill) {
  set_up_classification(inclined(-10));
  const Classification c = classify_point(38.167789096181785, 0.0047546795773833412);
  ASSERT_EQ(c.status, ClassificationStatus::Ok);
  EXPECT_EQ(c.stratified.roots, 3);
  EXPECT_EQ(c.regime, Regime::Annular);
  // A plain scan of the balance at 20000 angles finds the same three sign changes, the
  // last of them at the reported angle.
  const double a = 0.01, b = fm.PI - 0.01;
  int changes = 0;
  double last = 0;
  double prev = balance_at(a, c.stratified.gas_law, c.stratified.liquid_law);
  for (int i = 1; i <= 20000; ++i) {
    const double x = a + (b - a) * i / 20000;
    const double g = balance_at(x, c.stratified.gas_law, c.stratified.liquid_law);
    if ((g > 0) != (prev > 0)) {
      ++changes;
      last = x;
    }
    prev = g;
  }
  EXPECT_EQ(changes, 3);
  EXPECT_NEAR(c.stratified.DELTA, last, (b - a) / 20000);
  EXPECT_LT(c.stratified.hl_over_d, 0.05);
}

// The block bounds of the scan pass over no sign change: the count of roots equals that of
// a scan of the balance at every angle of the table, over points of several slopes.
TEST(Classify, BlockScanFindsEverySignChangeOfTheTable) {
  const double PI = 4 * std::atan(1.0);
  const double a = 0.01, b = PI - 0.01;
  for (double deg : {0.0, 30.0, -0.5, -10.0, -45.0}) {
    for (int laws = 0; laws < 4; ++laws) {
      const FrictionLaw gas = laws & 1 ? FrictionLaw::Laminar : FrictionLaw::Turbulent;
      const FrictionLaw liquid = laws & 2 ? FrictionLaw::Laminar : FrictionLaw::Turbulent;
      for (int i = 0; i <= 16; ++i) {
        for (int j = 0; j <= 16; ++j) {
          const double jg = 0.005 * std::pow(1e5, i / 16.0), jl = 0.005 * std::pow(1e4, j / 16.0);
          set_up_classification(inclined(deg));
          fm.ITURBG = gas == FrictionLaw::Turbulent;
          fm.CG = fm.ITURBG ? kTurbulentC : kLaminarC;
          fm.NG = fm.ITURBG ? kTurbulentN : kLaminarN;
          fm.ITURBL = liquid == FrictionLaw::Turbulent;
          fm.CL = fm.ITURBL ? kTurbulentC : kLaminarC;
          fm.NL = fm.ITURBL ? kTurbulentN : kLaminarN;
          fm.JG = jg;
          fm.JL = jl;
          JGXG();
          JLXL();
          double largest = 0;
          const int roots = balance_roots(largest);
          int changes = 0;
          double last = 0;
          double prev = balance_at(a, gas, liquid);
          for (int k = 1; k <= kScanIntervals; ++k) {
            const double x = k == kScanIntervals ? b : a + (b - a) * k / kScanIntervals;
            const double g = balance_at(x, gas, liquid);
            if ((g > 0) != (prev > 0)) {
              ++changes;
              last = x;
            }
            prev = g;
          }
          EXPECT_EQ(roots, changes) << deg << " deg, laws " << laws << ", jg " << jg << ", jl " << jl;
          if (roots > 0) {
            EXPECT_LE(largest, last) << deg << " deg, laws " << laws << ", jg " << jg << ", jl " << jl;
            EXPECT_GE(largest, last - (b - a) / kScanIntervals * 1.000001);
          }
        }
      }
    }
  }
}

// A point without a regime says why in its status: NoEquilibrium where the 1976 model's
// layer has no equilibrium level, Overflow where a quantity of the model is not a finite
// number (the unified model at a gas velocity beyond the range of its numbers; it decides
// a point without a stratified equilibrium by its other steps).
TEST(Classify, StatusSaysWhyAPointHasNoRegime) {
  struct Case {
    const char* why;
    Model model;
    double deg, jg, jl;
    ClassificationStatus status;
  };
  const Case cases[] = {
      // Fast gas over a trickle of liquid: under every law the layer that balances would
      // be thinner than the thinnest level of the interval, hl/D = (1 - cos 0.01)/2 =
      // 2.5e-5 (DELTA = PI - 0.01), where the gas shear still exceeds the wall friction.
      {"film thinner than the interval holds", Model::TaitelDukler1976, 0, 100, 1e-10,
       ClassificationStatus::NoEquilibrium},
      {"film thinner than the interval holds, downhill", Model::TaitelDukler1976, 10, 100, 1e-10,
       ClassificationStatus::NoEquilibrium},
      // The gas gradient swamps the balance: no sign change on the interval.
      {"gas velocity beyond the model's range", Model::TaitelDukler1976, 0, 1e200, 1,
       ClassificationStatus::NoEquilibrium},
      {"unified, gas velocity beyond the model's range", Model::Barnea1987, 0, 1e200, 1,
       ClassificationStatus::Overflow},
      {"unified, film thinner than the interval holds, downhill", Model::Barnea1987, 10, 100, 1e-10,
       ClassificationStatus::Ok},
  };
  for (const Case& k : cases) {
    const Classification c = classify(inclined(k.deg), k.model, k.jg, k.jl);
    EXPECT_EQ(c.status, k.status) << k.why;
    EXPECT_EQ(c.regime == Regime::None, k.status != ClassificationStatus::Ok) << k.why;
    EXPECT_EQ(c.stratified.roots, 0) << k.why;
    if (k.jg == 100 && k.model == Model::TaitelDukler1976) {
      // Under the turbulent gas law that gas at 100 m/s takes, neither liquid law has a
      // level that balances (the laminar gas law has one, at a Reynolds number of the gas
      // far above 1502, so it is not self-consistent).
      for (const bool liquid_turbulent : {true, false}) {
        EXPECT_EQ(roots_under(inclined(k.deg), k.jg, k.jl, true, liquid_turbulent), 0)
            << k.why << ", liquid turbulent " << liquid_turbulent;
      }
    }
    // No made-up numbers: NaN, never zeros, in the stratified part of every case.
    for (double v : {c.stratified.hl_over_d, c.stratified.DELTA, c.stratified.X, c.stratified.Y,
                     c.stratified.F, c.stratified.F_threshold, c.stratified.K, c.stratified.K_threshold,
                     c.stratified.T, c.stratified.T_threshold}) {
      EXPECT_TRUE(std::isnan(v)) << k.why;
    }
    if (k.status == ClassificationStatus::Overflow) {
      EXPECT_EQ(c.decided_by, DecisionStep::None) << k.why;
      EXPECT_TRUE(std::isnan(c.unified.d_max) && std::isnan(c.unified.film_H)) << k.why;
    }
  }
  EXPECT_STREQ(status_name(ClassificationStatus::Overflow), "overflow");
  EXPECT_STREQ(status_name(ClassificationStatus::NoEquilibrium), "no_equilibrium");
}

TEST(Classify, RefusesVelocitiesAndFluidsTheModelCannotUse) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    Fluids fluids;
    double jg, jl;
    const char* field;
    const char* reason;
  };
  Fluids heavy_gas;
  heavy_gas.gas_density = 2000;
  Fluids vertical;
  vertical.inclination_deg = 90;
  const Case cases[] = {
      {Fluids{}, 0.0, 1.0, "jg", "must be above 0"},
      {Fluids{}, 1.0, -1.0, "jl", "must be above 0"},
      {Fluids{}, nan, 1.0, "jg", "not a finite number"},
      {Fluids{}, 1.0, inf, "jl", "not a finite number"},
      {heavy_gas, 1, 1, "liquid_density", "must be above the gas density"},
      {vertical, 1, 1, "inclination_deg",
       "must lie strictly between -90 and 90 for the 1976 model; the unified model (Barnea "
       "1987) takes any slope from -90 to 90"},
  };
  for (const Case& k : cases) {
    try {
      classify(k.fluids, Model::TaitelDukler1976, k.jg, k.jl);
      ADD_FAILURE() << "accepted " << k.field;
    } catch (const InputError& e) {
      // The field and the reason as data, and the message made of them.
      EXPECT_EQ(e.field(), k.field);
      EXPECT_EQ(e.reason(), k.reason);
      EXPECT_EQ(std::string(e.what()), std::string(k.field) + ": " + k.reason);
      const std::invalid_argument& base = e;  // still a std::invalid_argument
      EXPECT_STREQ(base.what(), e.what());
    }
  }
}

// A call leaves nothing that changes a later call: the friction laws start over.
TEST(Classify, ResultDoesNotDependOnThePreviousPoint) {
  const Classification first = classify(Fluids{}, Model::TaitelDukler1976, 0.1, 0.01);  // laminar liquid and gas
  classify(Fluids{}, Model::TaitelDukler1976, 100, 5);                                   // both turbulent
  const Classification again = classify(Fluids{}, Model::TaitelDukler1976, 0.1, 0.01);
  EXPECT_EQ(first.stratified.DELTA, again.stratified.DELTA);
  EXPECT_EQ(first.stratified.gas_law, again.stratified.gas_law);
  EXPECT_EQ(first.stratified.liquid_law, again.stratified.liquid_law);
}

TEST(Classify, RegimeCodes) {
  EXPECT_STREQ(regime_code(Regime::StratifiedSmooth), "SS");
  EXPECT_STREQ(regime_code(Regime::StratifiedWavy), "SW");
  EXPECT_STREQ(regime_code(Regime::Intermittent), "I");
  EXPECT_STREQ(regime_code(Regime::Annular), "A");
  EXPECT_STREQ(regime_code(Regime::DispersedBubble), "DB");
  EXPECT_STREQ(regime_code(Regime::Bubble), "B");
  EXPECT_STREQ(regime_code(Regime::None), "NONE");
}

}  // namespace
}  // namespace regmap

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
      // Downhill, a trickle of liquid cannot balance gravity even in the thinnest layer
      // that the interval allows (DELTA = PI - 0.01): the liquid would run off faster.
      {"trickle downhill", Model::TaitelDukler1976, 10, 0.01, 1e-9, ClassificationStatus::NoEquilibrium},
      // The gas gradient swamps the balance: no sign change on the interval.
      {"gas velocity beyond the model's range", Model::TaitelDukler1976, 0, 1e200, 1,
       ClassificationStatus::NoEquilibrium},
      {"unified, gas velocity beyond the model's range", Model::Barnea1987, 0, 1e200, 1,
       ClassificationStatus::Overflow},
      {"unified, trickle downhill", Model::Barnea1987, 10, 0.01, 1e-9, ClassificationStatus::Ok},
  };
  for (const Case& k : cases) {
    const Classification c = classify(inclined(k.deg), k.model, k.jg, k.jl);
    EXPECT_EQ(c.status, k.status) << k.why;
    EXPECT_EQ(c.regime == Regime::None, k.status != ClassificationStatus::Ok) << k.why;
    EXPECT_EQ(c.stratified.roots, 0) << k.why;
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

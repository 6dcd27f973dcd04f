// The set-up of the flow model state from the two menus: fluids and pipe, map window and
// grid ratios, gravity terms and the starting friction laws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "driver/program_flow.h"
#include "model/flow_state.h"
#include "support/relative.h"

namespace regmap::test {
namespace {

class SetUpValues : public ::testing::Test {
 protected:
  void SetUp() override {
    fm = FlowModelState{};
    fm.PI = 4 * std::atan(1.0);
  }
  // The fluid menu with its defaults except the inclination, in degrees.
  static void set_up_inclined(double degrees) {
    double PFLU[6];
    std::copy(std::begin(kFluidDefaults), std::end(kFluidDefaults), PFLU);
    PFLU[5] = degrees;
    set_up_fluid(PFLU);
    set_up_gravity_and_laws();
  }
};

// Air and water in a horizontal 50 mm pipe, the menu defaults.
TEST_F(SetUpValues, DefaultFluidsAndPipe) {
  set_up_fluid(kFluidDefaults);
  set_up_gravity_and_laws();
  EXPECT_EQ(fm.RHOG, 1.2);
  EXPECT_EQ(fm.RHOL, 1000.0);
  expect_relative(fm.NUG, 1.51e-5, 1e-15);
  expect_relative(fm.NUL, 1e-6, 1e-15);
  expect_relative(fm.DIAM, 0.05, 1e-15);
  EXPECT_EQ(fm.BETA, 0.0);
  EXPECT_EQ(fm.GRAV, 9.81);
  EXPECT_EQ(fm.GSINB, 0.0);
  // (1000 - 1.2) 9.81 0.05
  expect_relative(fm.GCOSBD, 489.9114, 1e-14);
}

TEST_F(SetUpValues, DefaultMapWindowAndGridRatios) {
  const MapWindow w = map_window(kMapDefaults);
  EXPECT_EQ(w.JGMIN, 0.005);
  EXPECT_EQ(w.JGMAX, 500.0);
  EXPECT_EQ(w.JLMIN, 0.005);
  EXPECT_EQ(w.JLMAX, 50.0);
  // 25 points per decade: 10^(1/25).
  EXPECT_NEAR(w.RJG, 1.0964782, 5e-8);
  EXPECT_EQ(w.RJG, w.RJL);
}

// Grid ratio 10^(1/N) for the gas and the liquid count; fractional and negative counts are
// used as they are (a negative count steps downward).
TEST_F(SetUpValues, GridRatioFromPointsPerDecade) {
  struct Case {
    double points;
    double ratio;
  };
  const Case cases[] = {
      {25, 1.0964782}, {10, 1.2589254}, {12.5, 1.2022644}, {1, 10}, {-10, 0.7943282},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.points << " points per decade");
    double PMAP[6] = {0.005, 500, 0.005, 50, c.points, 25};
    MapWindow w = map_window(PMAP);
    EXPECT_NEAR(w.RJG, c.ratio, 5e-8);
    EXPECT_NEAR(w.RJL, 1.0964782, 5e-8);
    PMAP[4] = 25;
    PMAP[5] = c.points;
    w = map_window(PMAP);
    EXPECT_NEAR(w.RJL, c.ratio, 5e-8);
    EXPECT_NEAR(w.RJG, 1.0964782, 5e-8);
  }
}

// Inclined pipes, hand calculation from (RHOL - RHOG) g = 9798.228 Pa/m: downward flow has a
// positive axial weight term, upward flow the same term negated; the normal term is even
// in the angle. At 90 degrees the cosine of the rounded PI/2 leaves about 3.0e-14 Pa.
TEST_F(SetUpValues, GravityTermsOfAnInclinedPipe) {
  struct Case {
    double degrees;
    double BETA, GSINB, GCOSBD;
    double tolerance_beta, tolerance_gsinb, tolerance_gcosbd;
  };
  const Case cases[] = {
      {10, 0.17453293, 1701.444, 482.4685, 5e-9, 5e-4, 5e-5},
      {-10, -0.17453293, -1701.444, 482.4685, 5e-9, 5e-4, 5e-5},
      {90, 1.5707963, 9798.228, 3.0e-14, 5e-8, 5e-4, 5e-16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.degrees << " degrees");
    fm = FlowModelState{};
    fm.PI = 4 * std::atan(1.0);
    set_up_inclined(c.degrees);
    EXPECT_NEAR(fm.BETA, c.BETA, c.tolerance_beta);
    EXPECT_NEAR(fm.GSINB, c.GSINB, c.tolerance_gsinb);
    EXPECT_NEAR(fm.GCOSBD, c.GCOSBD, c.tolerance_gcosbd);
  }
}

TEST_F(SetUpValues, UpwardIsTheMirrorOfDownward) {
  set_up_inclined(10);
  const FlowModelState down = fm;
  set_up_inclined(-10);
  EXPECT_EQ(fm.BETA, -down.BETA);
  EXPECT_EQ(fm.GSINB, -down.GSINB);
  EXPECT_EQ(fm.GCOSBD, down.GCOSBD);
}

TEST_F(SetUpValues, VerticalPipeLeavesATinyNormalTermNotZero) {
  set_up_inclined(90);
  EXPECT_GT(fm.GCOSBD, 0.0);
  EXPECT_NEAR(fm.GCOSBD, 3.0e-14, 5e-16);
}

// The run is reproducible to the last bit only if every product is formed in its written
// order: BETA = (PI/180) deg, GCOSBD = cos(BETA) (RHOL - RHOG) GRAV DIAM. Another order
// gives a different last bit at these inclinations (3 degrees for BETA, 10 for GCOSBD).
TEST_F(SetUpValues, GravityTermsAreFormedInTheirWrittenOrder) {
  set_up_inclined(3);
  EXPECT_EQ(fm.BETA, (fm.PI / 180) * 3);
  set_up_inclined(10);
  EXPECT_EQ(fm.GCOSBD, std::cos(fm.BETA) * (fm.RHOL - fm.RHOG) * fm.GRAV * fm.DIAM);
  EXPECT_EQ(fm.GSINB, std::sin(fm.BETA) * (fm.RHOL - fm.RHOG) * fm.GRAV);
}

// Both phases start on the turbulent law whatever the fluids, also over laws left laminar
// in the record before.
TEST_F(SetUpValues, BothPhasesStartTurbulent) {
  const double fluids[][6] = {
      {1.2, 1000, 1.812e-5, 0.001, 50, 0},   // the menu defaults
      {50, 850, 1.3e-5, 0.5, 100, -5},       // pressurised gas and a viscous oil, upward
      {0.1, 13500, 1e-5, 1.5e-3, 5, 30},     // light gas over mercury, steep downward
  };
  for (const auto& PFLU : fluids) {
    SCOPED_TRACE(::testing::Message() << "liquid " << PFLU[1] << " kg/m3");
    fm.CL = kLaminarC;
    fm.CG = kLaminarC;
    fm.NL = kLaminarN;
    fm.NG = kLaminarN;
    fm.ITURBL = 0;
    fm.ITURBG = 0;
    set_up_fluid(PFLU);
    set_up_gravity_and_laws();
    EXPECT_EQ(fm.ITURBL, 1);
    EXPECT_EQ(fm.ITURBG, 1);
    EXPECT_EQ(fm.CL, 0.046);
    EXPECT_EQ(fm.CG, 0.046);
    EXPECT_EQ(fm.NL, 0.2);
    EXPECT_EQ(fm.NG, 0.2);
  }
}

}  // namespace
}  // namespace regmap::test

// The march along a line (march_line) with point models of closed form written here, which
// test the integrator on its own: gas alone in a horizontal pipe against isothermal
// compressible flow, liquid alone against Darcy friction plus the hydrostatic head, a change
// of regime at a pressure, the liquid inventory of a holdup that varies as 1/p, step-size
// convergence, a line cut into more segments, the march back from the outlet, and where the
// march stops (the pressure run out, a point that fails) with what it computed before.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "library/line.h"
#include "regmap24/line.h"

namespace regmap {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kG = 9.81;

double area(double d) { return kPi / 4 * d * d; }

// The parts of -dp/dx. Wall friction with a constant Fanning factor f on a phase of mass
// flux G and density rho: 4 tau_w / D = 2 f G^2 / (rho D). Gravity: rho g sin(theta), theta
// upward (the inclination is > 0 downward).
double friction(double f, double mass_flow, double rho, double d) {
  const double g_flux = mass_flow / area(d);
  return 2 * f * g_flux * g_flux / (rho * d);
}
double gravity(double rho, double inclination_deg) {
  return -rho * kG * std::sin(inclination_deg * kPi / 180);
}

PointGradient with_parts(Regime regime, double holdup, double f_part, double g_part) {
  PointGradient h;
  h.regime = regime;
  h.holdup = holdup;
  h.dpdx_friction = f_part;
  h.dpdx_gravity = g_part;
  h.dpdx = f_part + g_part;
  return h;
}

// The gas alone, constant Fanning factor; the holdup c / p (a made-up law whose inventory
// has a closed form along the gas's p(x)). Regime Annular.
struct GasAlone : PointEvaluator {
  LineFlow flow;
  double f = 0.005;
  double holdup_times_p = 0;
  PointGradient at(const LinePoint& pt) const noexcept override {
    return with_parts(Regime::Annular, holdup_times_p / pt.pressure,
                      friction(f, flow.gas_mass_flow, pt.gas_density, pt.geometry->diameter_m),
                      gravity(pt.gas_density, pt.geometry->inclination_deg));
  }
};

// The liquid alone, constant Fanning factor, holdup 1.
struct LiquidAlone : PointEvaluator {
  LineFlow flow;
  double f = 0.004;
  PointGradient at(const LinePoint& pt) const noexcept override {
    return with_parts(Regime::DispersedBubble, 1.0,
                      friction(f, flow.liquid_mass_flow, flow.liquid_density, pt.geometry->diameter_m),
                      gravity(flow.liquid_density, pt.geometry->inclination_deg));
  }
};

// Gas alone whose friction factor jumps at the pressure p_change: f_high above it (regime
// Intermittent), f_low at and below it (Annular).
struct TwoRegimes : PointEvaluator {
  LineFlow flow;
  double p_change = 0, f_high = 0.008, f_low = 0.003;
  PointGradient at(const LinePoint& pt) const noexcept override {
    const bool high = pt.pressure > p_change;
    return with_parts(high ? Regime::Intermittent : Regime::Annular, 0.1,
                      friction(high ? f_high : f_low, flow.gas_mass_flow, pt.gas_density,
                               pt.geometry->diameter_m),
                      0.0);
  }
};

// The no-slip homogeneous mixture: holdup lambda_L = jl / (jg + jl), density
// rho_m = lambda_L rho_L + (1 - lambda_L) rho_G, friction on the mixture's mass flux.
struct Homogeneous : PointEvaluator {
  LineFlow flow;
  double f = 0.005;
  PointGradient at(const LinePoint& pt) const noexcept override {
    const double lambda = pt.jl / (pt.jg + pt.jl);
    const double rho_m = lambda * flow.liquid_density + (1 - lambda) * pt.gas_density;
    const double regime_limit = 0.05;  // "intermittent" where the liquid fills more
    return with_parts(lambda > regime_limit ? Regime::Intermittent : Regime::Annular, lambda,
                      friction(f, flow.gas_mass_flow + flow.liquid_mass_flow, rho_m,
                               pt.geometry->diameter_m),
                      gravity(rho_m, pt.geometry->inclination_deg));
  }
};

LineFlow gas_flow() {
  LineFlow flow;
  flow.gas_mass_flow = 12.0;       // kg/s
  flow.liquid_mass_flow = 1e-9;    // the model ignores it
  flow.gas.reference_density = 40;  // kg/m3 at 50 bar
  flow.gas.reference_pressure = 50e5;
  return flow;
}

// Isothermal flow of an ideal gas, acceleration neglected: p dp/dx = -2 f G^2 p_ref /
// (rho_ref D), so p(x)^2 = p1^2 - K x with K = 4 f G^2 p_ref / (rho_ref D).
double isothermal_k(const LineFlow& flow, double f, double d) {
  const double g_flux = flow.gas_mass_flow / area(d);
  return 4 * f * g_flux * g_flux * flow.gas.reference_pressure / (flow.gas.reference_density * d);
}

double relative(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

// The totals of a marched part agree with its rows: the pressure drop from the first to the
// last row is the friction plus the gravity drop, and no number is NaN or infinite.
void expect_consistent(const LineResult& r, const std::string& where) {
  ASSERT_FALSE(r.steps.empty()) << where;
  const double drop = r.steps.front().pressure - r.steps.back().pressure;
  EXPECT_NEAR(r.friction_drop + r.gravity_drop, drop, 1e-9 * r.steps.front().pressure) << where;
  for (const LineStep& s : r.steps) {
    for (double v : {s.x, s.elevation, s.pressure, s.gas_density, s.jg, s.jl, s.holdup, s.dpdx,
                     s.dpdx_friction, s.dpdx_gravity}) {
      ASSERT_TRUE(std::isfinite(v)) << where << " at x = " << s.x;
    }
  }
  for (std::size_t k = 1; k < r.steps.size(); ++k) {
    ASSERT_LE(r.steps[k - 1].x, r.steps[k].x) << where << ": rows out of order";
  }
}

TEST(LineMarch, GasAloneHorizontalFollowsIsothermalFlowAndItsInventory) {
  GasAlone model;
  model.flow = gas_flow();
  model.holdup_times_p = 0.02 * 50e5;  // H = 0.02 at 50 bar
  const double d = 0.2, p1 = 50e5;
  const std::vector<Segment> line{{3000, 0, d}, {4000, 0, d}, {1500, 0, d}};
  const double k = isothermal_k(model.flow, model.f, d);
  const double p2 = std::sqrt(p1 * p1 - k * 8500);
  ASSERT_LT(p2, 0.8 * p1);  // a real expansion, not a near-constant pressure
  // At the default tolerance, and converged to the closed form at a tight one.
  const LineResult coarse = march_line(line, model.flow, p1, MarchFrom::Inlet, model);
  EXPECT_LT(relative(coarse.outlet_pressure, p2), 1e-5);
  LineOptions tight;
  tight.relative_tolerance = 1e-10;
  const LineResult r = march_line(line, model.flow, p1, MarchFrom::Inlet, model, tight);
  ASSERT_EQ(r.end, LineEnd::Arrived) << r.reason;
  EXPECT_LT(relative(r.outlet_pressure, p2), 1e-9);
  // Every row on the closed form.
  for (const LineStep& s : r.steps) {
    EXPECT_LT(relative(s.pressure, std::sqrt(p1 * p1 - k * s.x)), 1e-9) << "x = " << s.x;
    EXPECT_DOUBLE_EQ(s.gas_density, 40 * s.pressure / 50e5);
    EXPECT_DOUBLE_EQ(s.jg, 12.0 / (s.gas_density * area(d)));
  }
  // Inventory: A c integral dx / p = A c (2 / K)(p1 - p2).
  EXPECT_LT(relative(r.liquid_inventory, area(d) * model.holdup_times_p * 2 / k * (p1 - p2)), 1e-9);
  EXPECT_LT(relative(r.friction_drop, p1 - p2), 1e-9);
  EXPECT_EQ(r.gravity_drop, 0);
  EXPECT_DOUBLE_EQ(r.regime_length[static_cast<int>(Regime::Annular)], 8500);
  EXPECT_DOUBLE_EQ(r.inlet_pressure, p1);
  EXPECT_DOUBLE_EQ(r.steps.back().x, 8500);
  expect_consistent(r, "gas alone");
}

TEST(LineMarch, LiquidAloneIsDarcyFrictionPlusTheHydrostaticHead) {
  LiquidAlone model;
  model.flow.gas_mass_flow = 1e-9;
  model.flow.liquid_mass_flow = 30;  // kg/s
  // Up 5 degrees, down 12, horizontal, up 90 (a riser), with two diameters.
  const std::vector<Segment> line{{800, -5, 0.15}, {300, 12, 0.15}, {500, 0, 0.1}, {40, -90, 0.1}};
  const double p1 = 20e5;
  const LineResult r = march_line(line, model.flow, p1, MarchFrom::Inlet, model);
  ASSERT_EQ(r.end, LineEnd::Arrived) << r.reason;
  double p = p1, friction_drop = 0, gravity_drop = 0, inventory = 0, z = 0;
  for (const Segment& s : line) {
    const double f_part = friction(model.f, 30, 1000, s.diameter_m);
    const double g_part = gravity(1000, s.inclination_deg);
    p -= s.length_m * (f_part + g_part);
    friction_drop += s.length_m * f_part;
    gravity_drop += s.length_m * g_part;
    inventory += s.length_m * area(s.diameter_m);
    z -= s.length_m * std::sin(s.inclination_deg * kPi / 180);
  }
  EXPECT_LT(relative(r.outlet_pressure, p), 1e-12);
  EXPECT_LT(relative(r.friction_drop, friction_drop), 1e-12);
  EXPECT_LT(relative(r.gravity_drop, gravity_drop), 1e-12);
  EXPECT_LT(relative(r.liquid_inventory, inventory), 1e-12);
  EXPECT_NEAR(r.steps.back().elevation, z, 1e-9);
  EXPECT_NEAR(r.steps.back().elevation, -800 * std::sin(-5 * kPi / 180) - 300 * std::sin(12 * kPi / 180) + 40, 1e-9);
  // A linear pressure: one step per segment, two rows at each junction (one per segment).
  EXPECT_EQ(r.steps.size(), 2 * line.size());
  EXPECT_EQ(r.steps[2].segment, 1u);
  EXPECT_EQ(r.steps[1].x, r.steps[2].x);
  expect_consistent(r, "liquid alone");
}

TEST(LineMarch, AChangeOfRegimeIsClosedInOnAndItsLengthsAreRight) {
  TwoRegimes model;
  model.flow = gas_flow();
  const double d = 0.2, p1 = 50e5, length = 9000;
  model.p_change = 40e5;
  const std::vector<Segment> line{{length, 0, d}};
  const LineResult r = march_line(line, model.flow, p1, MarchFrom::Inlet, model);
  ASSERT_EQ(r.end, LineEnd::Arrived) << r.reason;
  const double k_high = isothermal_k(model.flow, model.f_high, d);
  const double k_low = isothermal_k(model.flow, model.f_low, d);
  const double x_change = (p1 * p1 - model.p_change * model.p_change) / k_high;
  ASSERT_LT(x_change, 0.8 * length);
  const double p2 = std::sqrt(model.p_change * model.p_change - k_low * (length - x_change));
  EXPECT_LT(relative(r.outlet_pressure, p2), 1e-6);
  EXPECT_NEAR(r.regime_length[static_cast<int>(Regime::Intermittent)], x_change, 0.05);
  EXPECT_NEAR(r.regime_length[static_cast<int>(Regime::Annular)], length - x_change, 0.05);
  // The rows change regime once, within 0.05 m of the closed form's position.
  int changes = 0;
  for (std::size_t k = 1; k < r.steps.size(); ++k) {
    if (r.steps[k].regime != r.steps[k - 1].regime) {
      ++changes;
      EXPECT_NEAR(r.steps[k].x, x_change, 0.05);
    }
  }
  EXPECT_EQ(changes, 1);
  expect_consistent(r, "two regimes");
}

// A hilly line of the homogeneous mixture, for the tests of step and segment independence
// and of the march back.
std::vector<Segment> hilly_line() {
  return {{400, 0, 0.3}, {250, -8, 0.3}, {600, 3, 0.3}, {150, -20, 0.25}, {700, 1, 0.25}, {60, -90, 0.25}};
}
Homogeneous hilly_model() {
  Homogeneous model;
  model.flow.gas_mass_flow = 3.0;
  model.flow.liquid_mass_flow = 40;
  model.flow.gas.reference_density = 1.2;
  model.flow.gas.reference_pressure = 101325;
  return model;
}

TEST(LineMarch, HalvingTheStepsChangesTheArrivalPressureByUnder1e4) {
  const Homogeneous model = hilly_model();
  const auto line = hilly_line();
  const double p1 = 12e5;
  // The steps the default control takes, and the same march with every step halved
  // (tolerance / 8 for a third-order local error) and with the tolerance tighter still.
  LineOptions halved, tight;
  halved.relative_tolerance = 1e-6 / 8;
  tight.relative_tolerance = 1e-11;
  const LineResult r = march_line(line, model.flow, p1, MarchFrom::Inlet, model);
  const LineResult r2 = march_line(line, model.flow, p1, MarchFrom::Inlet, model, halved);
  const LineResult ref = march_line(line, model.flow, p1, MarchFrom::Inlet, model, tight);
  ASSERT_EQ(r.end, LineEnd::Arrived);
  ASSERT_EQ(ref.end, LineEnd::Arrived);
  ASSERT_LT(r.outlet_pressure, 0.7 * p1);
  EXPECT_GT(r2.evaluations, r.evaluations);
  EXPECT_LT(relative(r.outlet_pressure, r2.outlet_pressure), 1e-4);
  EXPECT_LT(relative(r.outlet_pressure, ref.outlet_pressure), 1e-5);
  EXPECT_LT(relative(r.liquid_inventory, ref.liquid_inventory), 1e-4);
  // Steps of at most 20 m against at most 10 m, under a control that would take longer ones.
  LineOptions fixed20, fixed10;
  fixed20.relative_tolerance = fixed10.relative_tolerance = 1e-2;
  fixed20.max_step_m = 20;
  fixed10.max_step_m = 10;
  const LineResult a = march_line(line, model.flow, p1, MarchFrom::Inlet, model, fixed20);
  const LineResult b = march_line(line, model.flow, p1, MarchFrom::Inlet, model, fixed10);
  EXPECT_LT(relative(a.outlet_pressure, b.outlet_pressure), 1e-4);
  EXPECT_LT(relative(b.outlet_pressure, ref.outlet_pressure), 1e-4);
  for (std::size_t k = 1; k < b.steps.size(); ++k) {
    ASSERT_LE(b.steps[k].x - b.steps[k - 1].x, 10 + 1e-9);
  }
  expect_consistent(r, "hilly line");
}

TEST(LineMarch, ALineCutIntoMoreSegmentsOfTheSameSlopeArrivesAtTheSamePressure) {
  const Homogeneous model = hilly_model();
  const auto line = hilly_line();
  std::vector<Segment> cut;
  for (const Segment& s : line) {
    const int pieces = s.length_m > 300 ? 7 : 3;
    for (int k = 0; k < pieces; ++k) cut.push_back({s.length_m / pieces, s.inclination_deg, s.diameter_m});
  }
  const double p1 = 12e5;
  const LineResult whole = march_line(line, model.flow, p1, MarchFrom::Inlet, model);
  const LineResult pieces = march_line(cut, model.flow, p1, MarchFrom::Inlet, model);
  ASSERT_EQ(pieces.end, LineEnd::Arrived);
  EXPECT_LT(relative(pieces.outlet_pressure, whole.outlet_pressure), 1e-5);
  EXPECT_LT(relative(pieces.liquid_inventory, whole.liquid_inventory), 1e-5);
  EXPECT_NEAR(pieces.steps.back().elevation, whole.steps.back().elevation, 1e-9);
  for (std::size_t k = 0; k < kRegimeCount; ++k) {
    EXPECT_NEAR(pieces.regime_length[k], whole.regime_length[k], 0.1) << "regime " << k;
  }
}

TEST(LineMarch, TheMarchFromTheOutletInvertsTheMarchFromTheInlet) {
  const Homogeneous model = hilly_model();
  const auto line = hilly_line();
  const double p1 = 12e5;
  const LineResult forward = march_line(line, model.flow, p1, MarchFrom::Inlet, model);
  const LineResult back = march_line(line, model.flow, forward.outlet_pressure, MarchFrom::Outlet, model);
  ASSERT_EQ(back.end, LineEnd::Arrived) << back.reason;
  EXPECT_LT(relative(back.inlet_pressure, p1), 1e-6);
  EXPECT_DOUBLE_EQ(back.outlet_pressure, forward.outlet_pressure);
  EXPECT_LT(relative(back.liquid_inventory, forward.liquid_inventory), 1e-6);
  EXPECT_LT(relative(back.friction_drop, forward.friction_drop), 1e-5);
  EXPECT_EQ(back.steps.front().x, 0);
  EXPECT_EQ(back.steps.back().x, forward.steps.back().x);
  EXPECT_EQ(back.steps.back().pressure, forward.outlet_pressure);
  expect_consistent(back, "march back");
  // Gas alone from the outlet: p1^2 = p2^2 + K L.
  GasAlone gas;
  gas.flow = gas_flow();
  const double k = isothermal_k(gas.flow, gas.f, 0.2);
  const LineResult g = march_line(std::vector<Segment>{{6000, 0, 0.2}}, gas.flow, 30e5, MarchFrom::Outlet, gas);
  EXPECT_LT(relative(g.inlet_pressure, std::sqrt(30e5 * 30e5 + k * 6000)), 1e-6);
}

TEST(LineMarch, StopsWhereThePressureRunsOutAndKeepsWhatItComputed) {
  GasAlone model;
  model.flow = gas_flow();
  const double d = 0.2, p1 = 50e5;
  const double k = isothermal_k(model.flow, model.f, d);
  const double reach = (p1 * p1 - 1000.0 * 1000.0) / k;  // where p = minimum_pressure (1 kPa)
  const std::vector<Segment> line{{0.6 * reach, 0, d}, {reach, 0, d}};
  const LineResult r = march_line(line, model.flow, p1, MarchFrom::Inlet, model);
  ASSERT_EQ(r.end, LineEnd::PressureExhausted);
  ASSERT_NE(r.reason, nullptr);
  EXPECT_EQ(r.stop_segment, 1u);
  // Near p = 0 the position follows p^2 = p1^2 - K x: an error of the march in p^2 (1e-6
  // relative) moves it by 1e-6 p1^2 / K.
  EXPECT_NEAR(r.stop_x, reach, 1e-6 * reach);
  EXPECT_TRUE(std::isnan(r.outlet_pressure));
  EXPECT_EQ(r.steps.back().x, r.stop_x);
  EXPECT_GT(r.steps.back().pressure, 1000);
  EXPECT_LT(r.steps.back().pressure, 0.02 * p1);
  expect_consistent(r, "pressure run out");

  // From the outlet, a steep descent of liquid: upstream the pressure falls by the head.
  LiquidAlone liquid;
  liquid.flow.gas_mass_flow = 1e-9;
  liquid.flow.liquid_mass_flow = 5;
  const double p_out = 3e5;
  const double rise = -(gravity(1000, 60) + friction(liquid.f, 5, 1000, 0.1));  // dp/dx
  const std::vector<Segment> descent{{100, 0, 0.1}, {200, 60, 0.1}};
  const LineResult b = march_line(descent, liquid.flow, p_out, MarchFrom::Outlet, liquid);
  ASSERT_EQ(b.end, LineEnd::PressureExhausted);
  EXPECT_NEAR(b.stop_x, 300 - (p_out - 1000) / rise, 2 * kStopPositionTolerance);
  EXPECT_TRUE(std::isnan(b.inlet_pressure));
  EXPECT_EQ(b.steps.front().x, b.stop_x);
  EXPECT_EQ(b.steps.back().x, 300);
  expect_consistent(b, "descent from the outlet");
}

// Fails (regime None, with a reason) below a pressure, or in one segment, or gives NaN.
struct Failing : GasAlone {
  double p_fail = 0;
  std::size_t bad_segment = 1000;
  bool nan_gradient = false;
  PointGradient at(const LinePoint& pt) const noexcept override {
    if (pt.pressure < p_fail) {
      PointGradient h;
      h.failure = "no slug-unit solution";
      return h;
    }
    if (pt.segment == bad_segment) {
      PointGradient h;
      h.failure = nan_gradient ? nullptr : "no equilibrium level";
      if (nan_gradient) {
        h = GasAlone::at(pt);
        h.dpdx = std::nan("");
      }
      return h;
    }
    return GasAlone::at(pt);
  }
};

TEST(LineMarch, APointWithoutASolutionStopsTheMarchThere) {
  Failing model;
  model.flow = gas_flow();
  const double d = 0.2, p1 = 50e5;
  const double k = isothermal_k(model.flow, model.f, d);
  model.p_fail = 35e5;
  const std::vector<Segment> line{{5000, 0, d}, {5000, 0, d}, {5000, 0, d}};
  // A tight tolerance, so that the position is that of the closing in, not the march's
  // error in p (2 Pa at the default moves it by 5 mm here).
  LineOptions tight;
  tight.relative_tolerance = 1e-10;
  const LineResult r = march_line(line, model.flow, p1, MarchFrom::Inlet, model, tight);
  ASSERT_EQ(r.end, LineEnd::PointFailed);
  EXPECT_STREQ(r.reason, "no slug-unit solution");
  EXPECT_NEAR(r.stop_x, (p1 * p1 - 35e5 * 35e5) / k, 2 * kStopPositionTolerance);
  EXPECT_GE(r.steps.back().pressure, 35e5);
  EXPECT_NEAR(r.steps.back().pressure, 35e5, 400 * 2 * kStopPositionTolerance);  // dp/dx ~ -360 Pa/m
  expect_consistent(r, "failing below a pressure");

  // Whole segments: the march stops at the start of the failing one; the rows up to the end
  // of the segment before stand, and so do the totals over them.
  for (bool nan : {false, true}) {
    Failing seg;
    seg.flow = gas_flow();
    seg.bad_segment = 2;
    seg.nan_gradient = nan;
    const LineResult s = march_line(line, seg.flow, p1, MarchFrom::Inlet, seg);
    ASSERT_EQ(s.end, LineEnd::PointFailed);
    EXPECT_STREQ(s.reason, nan ? "the point model gave a value that is not a finite number"
                               : "no equilibrium level");
    EXPECT_EQ(s.stop_x, 10000);
    EXPECT_EQ(s.stop_segment, 2u);
    EXPECT_EQ(s.steps.back().segment, 1u);
    EXPECT_EQ(s.steps.back().x, 10000);
    EXPECT_LT(relative(s.steps.back().pressure, std::sqrt(p1 * p1 - k * 10000)), 1e-5);
    EXPECT_DOUBLE_EQ(s.regime_length[static_cast<int>(Regime::Annular)], 10000);
    expect_consistent(s, "failing segment");
  }
  // A failure at the inlet: nothing computed, nothing made up.
  Failing first;
  first.flow = gas_flow();
  first.bad_segment = 0;
  const LineResult f = march_line(line, first.flow, p1, MarchFrom::Inlet, first);
  EXPECT_EQ(f.end, LineEnd::PointFailed);
  EXPECT_TRUE(f.steps.empty());
  EXPECT_EQ(f.stop_x, 0);
  EXPECT_EQ(f.liquid_inventory, 0);
}

TEST(LineInput, RefusesEachBadValueNamingItsFieldAndSegment) {
  GasAlone model;
  model.flow = gas_flow();
  const std::vector<Segment> good{{100, 0, 0.1}, {200, 5, 0.1}, {300, -5, 0.2}};
  struct Case {
    std::string expected_field;
    void (*spoil)(std::vector<Segment>&, LineFlow&, double&, LineOptions&);
  };
  const double nan = std::nan("");
  (void)nan;
  const std::vector<Case> cases{
      {"segments[1].length_m", [](auto& s, auto&, auto&, auto&) { s[1].length_m = 0; }},
      {"segments[2].length_m", [](auto& s, auto&, auto&, auto&) { s[2].length_m = std::nan(""); }},
      {"segments[0].length_m", [](auto& s, auto&, auto&, auto&) { s[0].length_m = HUGE_VAL; }},
      {"segments[2].inclination_deg", [](auto& s, auto&, auto&, auto&) { s[2].inclination_deg = -90.5; }},
      {"segments[1].inclination_deg", [](auto& s, auto&, auto&, auto&) { s[1].inclination_deg = std::nan(""); }},
      {"segments[0].diameter_m", [](auto& s, auto&, auto&, auto&) { s[0].diameter_m = -0.1; }},
      {"segments", [](auto& s, auto&, auto&, auto&) { s.clear(); }},
      {"gas_mass_flow", [](auto&, auto& f, auto&, auto&) { f.gas_mass_flow = -1; }},
      {"liquid_mass_flow", [](auto&, auto& f, auto&, auto&) { f.liquid_mass_flow = HUGE_VAL; }},
      {"gas_mass_flow", [](auto&, auto& f, auto&, auto&) { f.gas_mass_flow = f.liquid_mass_flow = 0; }},
      {"gas_density", [](auto&, auto& f, auto&, auto&) { f.gas.reference_density = 0; }},
      {"reference_pressure", [](auto&, auto& f, auto&, auto&) { f.gas.reference_pressure = std::nan(""); }},
      {"liquid_density", [](auto&, auto& f, auto&, auto&) { f.liquid_density = -1000; }},
      {"gas_viscosity", [](auto&, auto& f, auto&, auto&) { f.gas_viscosity = 0; }},
      {"liquid_viscosity", [](auto&, auto& f, auto&, auto&) { f.liquid_viscosity = std::nan(""); }},
      {"surface_tension", [](auto&, auto& f, auto&, auto&) { f.surface_tension = -0.07; }},
      {"pressure", [](auto&, auto&, auto& p, auto&) { p = 0; }},
      {"pressure", [](auto&, auto&, auto& p, auto&) { p = 999; }},  // below minimum_pressure
      {"pressure", [](auto&, auto&, auto& p, auto&) { p = HUGE_VAL; }},
      {"relative_tolerance", [](auto&, auto&, auto&, auto& o) { o.relative_tolerance = 0; }},
      {"minimum_pressure", [](auto&, auto&, auto&, auto& o) { o.minimum_pressure = -5; }},
      {"max_step_m", [](auto&, auto&, auto&, auto& o) { o.max_step_m = std::nan(""); }},
  };
  for (const Case& c : cases) {
    std::vector<Segment> s = good;
    LineFlow f = model.flow;
    double p = 50e5;
    LineOptions o;
    c.spoil(s, f, p, o);
    try {
      march_line(s, f, p, MarchFrom::Inlet, model, o);
      ADD_FAILURE() << c.expected_field << " not refused";
    } catch (const InputError& e) {
      EXPECT_EQ(e.field(), c.expected_field);
      EXPECT_FALSE(e.reason().empty());
    }
  }
  // The segment's own check, as a command uses it per row.
  const char* field = nullptr;
  const char* reason = nullptr;
  EXPECT_FALSE(segment_refusal(good[1], field, reason));
  EXPECT_TRUE(segment_refusal(Segment{10, 91, 0.1}, field, reason));
  EXPECT_STREQ(field, "inclination_deg");
  EXPECT_TRUE(segment_refusal(Segment{10, 90, 0}, field, reason));
  EXPECT_STREQ(field, "diameter_m");
}

}  // namespace
}  // namespace regmap

// A line marched with the flow-pattern models and the hydraulics of their regimes
// (line_from_inlet, line_from_outlet): the single-phase limits against their closed forms
// (gas alone in a horizontal line against isothermal compressible flow; liquid alone against
// Darcy friction plus the hydrostatic head), every row the model's own point at its fluids,
// the gas expanding into another regime, the march back, step and segment independence, a
// flow that the line cannot carry, and refused input.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "library/hydraulics_point.h"
#include "library/line.h"
#include "regmap24/line.h"

namespace regmap {
namespace {

constexpr double kPi = 3.14159265358979323846;

double area(double d) { return kPi / 4 * d * d; }
double relative(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

// The smooth-pipe Fanning factor of the closures: 0.046 Re^-0.2 above Re = 1502, else 16/Re.
double fanning(double re) { return re > 1502 ? 0.046 * std::pow(re, -0.2) : 16 / re; }

LineFlow natural_gas(double gas, double liquid) {
  LineFlow flow;
  flow.gas_mass_flow = gas;
  flow.liquid_mass_flow = liquid;
  flow.gas.reference_density = 40;  // kg/m3 at 50 bar
  flow.gas.reference_pressure = 50e5;
  flow.liquid_density = 850;
  flow.liquid_viscosity = 3e-3;
  flow.gas_viscosity = 1.2e-5;
  flow.surface_tension = 0.025;
  return flow;
}

// Gas alone, horizontal: Re = G D / mu_G does not change along the line, so f is constant
// and p1^2 - p2^2 = 4 f G^2 (p_ref / rho_ref) L / D. The liquid's layer or film thins as
// the square root of its flow or so: a liquid mass flow ratio r moves the gradient by
// 4e-2 r^0.5 (stratified, the 1976 model, whose layer has no level below hl/D = 2.5e-5,
// here r of about 1e-9) or 1e-2 r^0.5 (the unified model's annular film at these r), hence
// the ratios and tolerances below.
TEST(LineModel, GasAloneFollowsIsothermalCompressibleFlow) {
  struct Case {
    Model model;
    double liquid_ratio, tolerance;
  };
  for (const Case& c : {Case{Model::Barnea1987, 1e-12, 3e-5}, Case{Model::TaitelDukler1976, 1e-6, 1e-4}}) {
    const Model model = c.model;
    const double d = 0.2, length = 20000, p1 = 50e5, m_g = 9;
    const LineFlow flow = natural_gas(m_g, c.liquid_ratio * m_g);
    const std::vector<Segment> line{{length / 2, 0, d}, {length / 2, 0, d}};
    const LineResult r = line_from_inlet(line, flow, model, p1);
    ASSERT_EQ(r.end, LineEnd::Arrived) << r.reason;
    const double g_flux = m_g / area(d);
    const double f = fanning(g_flux * d / flow.gas_viscosity);
    const double k = 4 * f * g_flux * g_flux * (50e5 / 40.0) / d;
    const double p2 = std::sqrt(p1 * p1 - k * length);
    ASSERT_LT(p2, 0.85 * p1);
    EXPECT_LT(relative(r.outlet_pressure, p2), c.tolerance) << regime_code(r.steps.back().regime);
    EXPECT_LT(r.liquid_inventory, 1e-3 * area(d) * length);
    EXPECT_LT(std::fabs(r.friction_drop - (p1 - p2)), c.tolerance * p1);
    EXPECT_LT(std::fabs(r.gravity_drop), 1e-9 * p1);
  }
}

// Liquid alone up and down hills and a riser: p2 = p1 - sum L (2 f rho U^2 / D + rho g sin
// theta), f of Re = rho U D / mu_L; inventory the line's volume.
TEST(LineModel, LiquidAloneIsDarcyFrictionPlusTheHydrostaticHead) {
  for (Model model : {Model::Barnea1987, Model::TaitelDukler1976}) {
    const double m_l = 90, p1 = 40e5;
    const LineFlow flow = natural_gas(2e-7, m_l);
    std::vector<Segment> line{{500, 0, 0.15}, {300, -4, 0.15}, {400, 6, 0.15}, {200, 0, 0.12}, {30, -89, 0.12}};
    if (model == Model::Barnea1987) line.push_back({20, -90, 0.12});
    const LineResult r = line_from_inlet(line, flow, model, p1);
    ASSERT_EQ(r.end, LineEnd::Arrived) << r.reason;
    double p = p1, volume = 0, head = 0;
    for (const Segment& s : line) {
      const double u = m_l / (850 * area(s.diameter_m));
      const double f = fanning(850 * u * s.diameter_m / 3e-3);
      const double g = 850 * 9.81 * std::sin(-s.inclination_deg * kPi / 180);
      p -= s.length_m * (2 * f * 850 * u * u / s.diameter_m + g);
      head += s.length_m * g;
      volume += s.length_m * area(s.diameter_m);
    }
    EXPECT_LT(std::fabs(r.outlet_pressure - p), 1e-5 * (p1 - p)) << static_cast<int>(model);
    EXPECT_LT(std::fabs(r.gravity_drop - head), 1e-5 * head);
    EXPECT_LT(relative(r.liquid_inventory, volume), 1e-5);
    EXPECT_DOUBLE_EQ(r.regime_length[static_cast<int>(Regime::DispersedBubble)], r.steps.back().x);
  }
}

// A long horizontal line whose gas expands from intermittent into another regime: every
// row is bit for bit the model's point at the row's fluids and velocities, and the regime
// lengths add up to the line.
TEST(LineModel, EveryRowIsTheModelsPointAtItsPressure) {
  const Model model = Model::Barnea1987;
  const LineFlow flow = natural_gas(1.2, 25);
  const double d = 0.3;
  const std::vector<Segment> line{{8000, 0, d}, {3000, 0.5, d}, {3000, -1, d}, {6000, 0, d}};
  LineOptions with_margins;
  with_margins.margins = true;
  const LineResult r = line_from_inlet(line, flow, model, 30e5, with_margins);
  ASSERT_EQ(r.end, LineEnd::Arrived) << r.reason;
  int changes = 0;
  for (std::size_t k = 0; k < r.steps.size(); ++k) {
    const LineStep& s = r.steps[k];
    Fluids f;
    f.gas_density = 40 * s.pressure / 50e5;
    f.liquid_density = 850;
    f.liquid_viscosity = 3e-3;
    f.gas_viscosity = 1.2e-5;
    f.surface_tension = 0.025;
    f.diameter_m = d;
    f.inclination_deg = line[s.segment].inclination_deg;
    ASSERT_EQ(s.gas_density, f.gas_density);
    ASSERT_EQ(s.jg, 1.2 / (f.gas_density * area(d)));
    ASSERT_EQ(s.jl, 25 / (850 * area(d)));
    const PointHydraulics p = classify_with_hydraulics(f, model, s.jg, s.jl);
    ASSERT_EQ(s.regime, p.classification.regime) << "x = " << s.x;
    ASSERT_EQ(s.holdup, p.hydraulics.holdup) << "x = " << s.x;
    ASSERT_EQ(s.dpdx, p.hydraulics.dpdx) << "x = " << s.x;
    ASSERT_EQ(s.dpdx_gravity, p.hydraulics.dpdx_gravity) << "x = " << s.x;
    ASSERT_EQ(s.dpdx_friction, p.hydraulics.dpdx_friction) << "x = " << s.x;
    if (k % 7 == 0) {  // the margins of a row are those of its point (every 7th: they cost)
      const Margins m = margins(Classifier(f, model), s.jg, s.jl);
      for (auto [got, want] : {std::pair{s.margins.jl_up, m.jl_up}, std::pair{s.margins.jl_down, m.jl_down},
                               std::pair{s.margins.jg_up, m.jg_up}, std::pair{s.margins.jg_down, m.jg_down}}) {
        if (std::isnan(want)) {
          EXPECT_TRUE(std::isnan(got)) << "x = " << s.x;
        } else {
          EXPECT_EQ(got, want) << "x = " << s.x;
        }
      }
    }
    if (k > 0 && s.regime != r.steps[k - 1].regime) ++changes;
  }
  EXPECT_GE(changes, 1);
  double total = 0;
  for (double l : r.regime_length) total += l;
  EXPECT_NEAR(total, 20000, 1e-6);
  EXPECT_LT(r.steps.back().pressure, 0.9 * 30e5);
}

// A hilly two-phase line (the profile of examples/pipeline_profile.py, made up): the march
// back from the arrival pressure needs the inlet pressure it started from; the arrival
// pressure moves by under 1e-4 when the steps are halved, and by under 1e-5 when the line is
// cut into three times as many segments.
std::vector<Segment> hilly() {
  return {{300, 0, 0.15}, {250, -6, 0.15}, {200, 4, 0.15}, {500, 0.5, 0.15}, {150, -10, 0.15},
          {300, 8, 0.15}, {350, 0, 0.15}, {60, -90, 0.1}};
}

TEST(LineModel, MarchBackStepHalvingAndCutSegmentsAgree) {
  const LineFlow flow = natural_gas(1.5, 12);
  const auto line = hilly();
  const double p1 = 25e5;
  const LineResult forward = line_from_inlet(line, flow, Model::Barnea1987, p1);
  ASSERT_EQ(forward.end, LineEnd::Arrived) << forward.reason;
  const LineResult back = line_from_outlet(line, flow, Model::Barnea1987, forward.outlet_pressure);
  ASSERT_EQ(back.end, LineEnd::Arrived) << back.reason;
  EXPECT_LT(relative(back.inlet_pressure, p1), 2e-5);

  LineOptions halved;
  halved.relative_tolerance = 1e-6 / 8;
  const LineResult finer = line_from_inlet(line, flow, Model::Barnea1987, p1, halved);
  EXPECT_LT(relative(finer.outlet_pressure, forward.outlet_pressure), 1e-4);
  EXPECT_GT(finer.evaluations, forward.evaluations);

  std::vector<Segment> cut;
  for (const Segment& s : line) {
    for (int k = 0; k < 3; ++k) cut.push_back({s.length_m / 3, s.inclination_deg, s.diameter_m});
  }
  const LineResult pieces = line_from_inlet(cut, flow, Model::Barnea1987, p1);
  EXPECT_LT(relative(pieces.outlet_pressure, forward.outlet_pressure), 1e-5);
  EXPECT_LT(relative(pieces.liquid_inventory, forward.liquid_inventory), 1e-4);
}

TEST(LineModel, AFlowTheLineCannotCarryStopsWhereThePressureRunsOut) {
  const LineFlow flow = natural_gas(15, 10);
  const std::vector<Segment> line{{20000, 0, 0.15}, {20000, 0, 0.15}};
  const LineResult r = line_from_inlet(line, flow, Model::Barnea1987, 20e5);
  ASSERT_NE(r.end, LineEnd::Arrived);
  ASSERT_NE(r.reason, nullptr);
  EXPECT_LT(r.stop_x, 40000);
  EXPECT_TRUE(std::isnan(r.outlet_pressure));
  ASSERT_FALSE(r.steps.empty());
  EXPECT_EQ(r.steps.back().x, r.stop_x);
  for (const LineStep& s : r.steps) {
    ASSERT_TRUE(std::isfinite(s.pressure) && std::isfinite(s.holdup) && std::isfinite(s.dpdx));
  }
}

// A fast gas over a trickle of liquid (8e-10 of the gas's mass flow): the 1976 model's
// stratified layer thins as the gas expands until it would be thinner than the thinnest
// level the model solves for (hl/D = 2.5e-5, a holdup of 2.12e-7), where the point has no
// equilibrium and no regime. The march stops there, within kStopPositionTolerance of the
// pressure where the model's point has no regime, and what it computed before stands.
TEST(LineModel, StopsWhereAPointHasNoRegime) {
  const double m_g = 9, d = 0.2;
  const LineFlow flow = natural_gas(m_g, 8e-10 * m_g);
  const std::vector<Segment> line{{10000, 0, d}, {10000, 0, d}};
  const LineResult r = line_from_inlet(line, flow, Model::TaitelDukler1976, 50e5);
  ASSERT_EQ(r.end, LineEnd::PointFailed);
  EXPECT_STREQ(r.reason, "the point has no flow regime: the stratified layers have no equilibrium level");
  ASSERT_GT(r.stop_x, 1000);  // mid-line, not at the inlet
  EXPECT_LT(r.stop_x, 10000);
  EXPECT_TRUE(std::isnan(r.outlet_pressure));
  const LineStep& last = r.steps.back();
  EXPECT_EQ(last.x, r.stop_x);
  Fluids f;
  f.liquid_density = 850;
  f.liquid_viscosity = 3e-3;
  f.gas_viscosity = 1.2e-5;
  f.surface_tension = 0.025;
  f.diameter_m = d;
  const auto regime_at = [&](double p) {
    f.gas_density = 40 * p / 50e5;
    return classify_with_hydraulics(f, Model::TaitelDukler1976, m_g / (f.gas_density * area(d)), last.jl)
        .classification.regime;
  };
  EXPECT_EQ(regime_at(last.pressure), Regime::StratifiedSmooth);
  EXPECT_EQ(last.regime, Regime::StratifiedSmooth);
  EXPECT_LT(last.holdup, 2.2e-7);
  EXPECT_EQ(regime_at(last.pressure - 1.1 * kStopPositionTolerance * last.dpdx), Regime::None);
  double total = 0;
  for (double l : r.regime_length) total += l;
  EXPECT_NEAR(total, r.stop_x, 1e-9);
}

TEST(LineModel, RefusesInputTheModelsRefuse) {
  const LineFlow flow = natural_gas(1, 10);
  struct Case {
    std::vector<Segment> line;
    double pressure;
    Model model;
    std::string field;
  };
  const std::vector<Case> cases{
      // The 1976 model takes no vertical pipe.
      {{{100, 0, 0.1}, {10, -90, 0.1}}, 20e5, Model::TaitelDukler1976, "segments[1].inclination_deg"},
      // At 2,200 bar the gas (1,760 kg/m3) is denser than the liquid.
      {{{100, 0, 0.1}}, 2200e5, Model::Barnea1987, "liquid_density"},
      {{{100, 0, 0.1}, {-5, 0, 0.1}}, 20e5, Model::Barnea1987, "segments[1].length_m"},
      {{{100, 0, 0.1}}, 20e5, static_cast<Model>(7), "model"},
  };
  for (const Case& c : cases) {
    try {
      line_from_inlet(c.line, flow, c.model, c.pressure);
      ADD_FAILURE() << c.field << " not refused";
    } catch (const InputError& e) {
      EXPECT_EQ(e.field(), c.field);
    }
  }
}

}  // namespace
}  // namespace regmap

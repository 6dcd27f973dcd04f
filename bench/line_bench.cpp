// The march along a line: a 100 km line of 1,000 segments (hills of +-3 degrees, two
// diameters, a riser at the end), gas and liquid from 60 bar, on one thread. First with
// the no-slip homogeneous mixture as the point model (a few operations per point), which
// measures the march itself: the steps and the evaluations it needs; then with the
// flow-pattern models and their hydraulics (the target: under 50 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "library/line.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Holdup lambda_L = jl / (jg + jl), density rho_m = lambda_L rho_L + (1 - lambda_L) rho_G,
// Fanning factor 0.005 on the mixture: -dp/dx = 2 f G_m^2 / (rho_m D) + rho_m g sin(theta), theta upward.
struct Homogeneous : regmap::PointEvaluator {
  regmap::LineFlow flow;
  regmap::PointGradient at(const regmap::LinePoint& pt) const noexcept override {
    const double d = pt.geometry->diameter_m;
    const double lambda = pt.jl / (pt.jg + pt.jl);
    const double rho_m = lambda * flow.liquid_density + (1 - lambda) * pt.gas_density;
    const double g_m = (flow.gas_mass_flow + flow.liquid_mass_flow) / (kPi / 4 * d * d);
    regmap::PointGradient h;
    h.regime = lambda > 0.05 ? regmap::Regime::Intermittent : regmap::Regime::Annular;
    h.holdup = lambda;
    h.dpdx_friction = 2 * 0.005 * g_m * g_m / (rho_m * d);
    h.dpdx_gravity = -rho_m * 9.81 * std::sin(pt.geometry->inclination_deg * kPi / 180);
    h.dpdx = h.dpdx_friction + h.dpdx_gravity;
    return h;
  }
};

std::vector<regmap::Segment> long_line() {
  std::vector<regmap::Segment> line;
  for (int k = 0; k < 999; ++k) {
    line.push_back({100.0, 3 * std::sin(k * 0.37), k < 500 ? 0.4 : 0.35});
  }
  line.push_back({100.0, -90, 0.35});
  return line;
}

// Runs the march of the 100 km line once per iteration and reports its work and where it
// arrived (or stopped).
template <class March>
void time_march(benchmark::State& state, March march) {
  long evaluations = 0;
  double arrival = 0, stop_x = 0;
  for (auto _ : state) {
    const regmap::LineResult r = march();
    evaluations = r.evaluations;
    arrival = r.outlet_pressure;
    stop_x = r.end == regmap::LineEnd::Arrived ? 100e3 : r.stop_x;
    benchmark::DoNotOptimize(arrival);
  }
  state.counters["evaluations"] = static_cast<double>(evaluations);
  state.counters["arrival_bar"] = arrival / 1e5;
  state.counters["stopped_at_km"] = stop_x / 1e3;
}

void BM_March100km(benchmark::State& state) {
  const auto line = long_line();
  Homogeneous model;
  model.flow.gas_mass_flow = 6;
  model.flow.liquid_mass_flow = 40;
  model.flow.gas.reference_density = 50;
  model.flow.gas.reference_pressure = 60e5;
  time_march(state, [&] { return regmap::march_line(line, model.flow, 60e5, regmap::MarchFrom::Inlet, model); });
}
BENCHMARK(BM_March100km)->Unit(benchmark::kMillisecond);

// The same line with a flow-pattern model (argument: 0 the 1976 model, 1 Barnea 1987): at
// every point its classification and the hydraulics of its regime.
void BM_March100kmModel(benchmark::State& state) {
  const auto line = long_line();
  regmap::LineFlow flow;  // arrives at about 20 bar
  flow.gas_mass_flow = 8;
  flow.liquid_mass_flow = 5;
  flow.gas.reference_density = 50;
  flow.gas.reference_pressure = 60e5;
  flow.liquid_density = 850;
  flow.liquid_viscosity = 3e-3;
  flow.gas_viscosity = 1.2e-5;
  flow.surface_tension = 0.025;
  const regmap::Model model =
      state.range(0) == 0 ? regmap::Model::TaitelDukler1976 : regmap::Model::Barnea1987;
  auto ok = line;
  if (model == regmap::Model::TaitelDukler1976) ok.back().inclination_deg = -80;  // no vertical pipe
  time_march(state, [&] { return regmap::line_from_inlet(ok, flow, model, 60e5); });
}
BENCHMARK(BM_March100kmModel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

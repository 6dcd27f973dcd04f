// A whole pipeline: the pressure, the regime, the holdup and the velocities along a line of
// straight segments, marched from the inlet pressure to the arrival pressure (or back from
// the outlet pressure to the inlet pressure the line needs), with the gas expanding as the
// pressure falls.
//
// Units are SI; pressures are absolute (Pa); positions are along the pipe axis from the
// inlet (m); the inclination is positive for downward flow, as everywhere in Regmap24.
// The pressure gradient is -dp/dx along the flow (from the inlet towards the outlet), as
// the hydraulics of a point give it: positive where the pressure falls. Its acceleration
// part is neglected, as the closures neglect it: -dp/dx = friction part + gravity part.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include "regmap24/regmap24.h"

#pragma GCC visibility push(default)  // the interface (see regmap24.h)
namespace regmap {

// One straight segment of the line.
struct Segment {
  double length_m = 0;         // along the axis, above 0
  double inclination_deg = 0;  // > 0 downward, from -90 to 90
  double diameter_m = 0.05;    // inner diameter, above 0
};

// The gas's equation of state along the line, in this one place: isothermal ideal gas,
// density proportional to the absolute pressure,
//   rho_G(p) = reference_density p / reference_pressure.
// A real-gas factor Z(p) would enter here alone (rho_G = rho_ref (p / p_ref) Z_ref / Z(p)).
struct GasLaw {
  double reference_density = 1.2;     // kg/m3 at reference_pressure, above 0
  double reference_pressure = 101325; // Pa absolute, above 0
  double density(double pressure) const noexcept {
    return reference_density * pressure / reference_pressure;
  }
};

// The flow through the line: mass flow rates (constant along it: no mass transfer between
// the phases) and the fluids. The liquid is incompressible. The point models need both
// phases: a phase flowing alone is the limit of a small flow of the other. The gradient
// tends to the single phase's slowly where the other phase forms a layer or a film, whose
// thickness goes as the square root of its flow or so: a liquid mass flow ratio r moves the
// gas's gradient by about 1e-2 r^0.5 (annular) to 4e-2 r^0.5 (stratified). The 1976
// model's layer has no level thinner than hl/D = 2.5e-5 (for natural gas at 50 bar in a
// 0.2 m pipe, r of about 1e-9): below it the point has no regime. Liquid with a little gas
// (dispersed bubble) moves by about the volume ratio.
struct LineFlow {
  double gas_mass_flow = 0;     // kg/s, above 0
  double liquid_mass_flow = 0;  // kg/s, above 0
  GasLaw gas;
  double liquid_density = 1000;     // kg/m3, above the gas density
  double gas_viscosity = 1.812e-5;  // Pa s, above 0
  double liquid_viscosity = 1e-3;   // Pa s, above 0
  double surface_tension = 0.072;   // N/m, above 0
};

// The control of the march.
struct LineOptions {
  // Local error allowed per step on the pressure, relative to the pressure at the step's
  // start. The default keeps the arrival pressure well within 1e-4 relative of the march
  // with every step halved.
  double relative_tolerance = 1e-6;
  // The march stops (the line cannot carry the flow) where the pressure would fall below
  // this, Pa absolute, above 0.
  double minimum_pressure = 1000;
  // The longest step, m (above 0; infinity: the step control alone decides). Also the
  // widest spacing of the rows of the result.
  double max_step_m = std::numeric_limits<double>::infinity();
  // The margins of every row (regmap::margins at the row's fluids and velocities), on the
  // library's thread pool after the march; NaN when off.
  bool margins = false;
};

// One row of the marched line: a point where a step ends (or a segment starts), evaluated
// in its segment. Where two segments meet there are two rows at the same position and
// pressure, one with the geometry of each segment.
struct LineStep {
  static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  double x = 0;               // m along the axis from the inlet
  double elevation = 0;       // m above the inlet
  double pressure = 0;        // Pa absolute
  double gas_density = 0;     // kg/m3, GasLaw::density(pressure)
  double jg = 0;              // superficial gas velocity, m/s
  double jl = 0;              // superficial liquid velocity, m/s
  Regime regime = Regime::None;
  double holdup = kNaN;         // liquid volume fraction H_L
  double dpdx = kNaN;           // -dp/dx, Pa/m, = dpdx_friction + dpdx_gravity
  double dpdx_friction = kNaN;  // Pa/m, >= 0
  double dpdx_gravity = kNaN;   // rho_s g sin(theta), Pa/m, > 0 upward
  std::size_t segment = 0;      // index of the segment, from 0
  Margins margins;              // NaN unless asked for
};

// How the march ended.
enum class LineEnd {
  Arrived,            // the whole line was marched
  PressureExhausted,  // the pressure would fall below LineOptions::minimum_pressure: the line
                      // cannot carry the flow
  PointFailed,        // a point of the line has no regime or no solution of its model
};

inline constexpr std::size_t kRegimeCount = static_cast<std::size_t>(Regime::None) + 1;

// The marched line. Where the march stopped, everything computed up to that point stands
// (rows, totals over the marched part) and stop_x, stop_segment and reason say where and
// why.
struct LineResult {
  static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  std::vector<LineStep> steps;  // in order of x, inlet first (also for a march from the outlet)
  LineEnd end = LineEnd::Arrived;
  const char* reason = nullptr;  // in English, a static string; null when arrived
  double stop_x = kNaN;          // where the march stopped: the last point computed, m
  std::size_t stop_segment = 0;  // its segment
  double inlet_pressure = kNaN;  // Pa; NaN where the march from the outlet stopped
  double outlet_pressure = kNaN; // Pa; NaN where the march from the inlet stopped
  // Over the marched part, the pressure lost to friction and to gravity (Pa, a gain
  // negative): the integrals of dpdx_friction and of dpdx_gravity; their sum is the
  // pressure drop of that part.
  double friction_drop = 0;
  double gravity_drop = 0;
  double liquid_inventory = 0;  // m3, integral of H_L A dx over the marched part
  std::array<double, kRegimeCount> regime_length{};  // m, indexed by Regime
  // The work done: point evaluations, and steps rejected by the error control.
  long evaluations = 0;
  long rejected_steps = 0;
};

// Marches the line with `model`, its arguments in the library's one order: the case (the
// segments and the flow), the model, the point (the given pressure), then the options. At
// every point: the classification of (jg, jl) at the gas density of the pressure there, and
// the holdup and -dp/dx of the regime found (the hydraulics of the point, with the
// library's default closures of each regime). line_from_inlet marches from the inlet
// pressure to the arrival pressure; line_from_outlet marches back from the outlet pressure
// (a separator's) to the inlet pressure that the line needs. Refused input throws
// InputError naming the field (a segment's as "segments[i].diameter_m", i from 0; the
// model as "model"). A point whose classification has no regime (status NoEquilibrium or
// Overflow), whose hydraulics have no solution, or a pressure that would fall below the
// minimum stops the march there (LineResult::end, reason, stop_x). Runs on the calling
// thread (the margins, when asked for, on the library's pool).
LineResult line_from_inlet(std::span<const Segment> segments, const LineFlow& flow, Model model,
                           double inlet_pressure, const LineOptions& options = {});
LineResult line_from_outlet(std::span<const Segment> segments, const LineFlow& flow, Model model,
                            double outlet_pressure, const LineOptions& options = {});

// "arrived", "pressure_exhausted", "point_failed".
const char* line_end_name(LineEnd end) noexcept;

// The first refused field of a segment ("length_m", "inclination_deg", "diameter_m") and
// its reason (static strings), without throwing; false when the segment is usable.
bool segment_refusal(const Segment& segment, const char*& field, const char*& reason) noexcept;

}  // namespace regmap
#pragma GCC visibility pop

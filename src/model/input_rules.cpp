#include "model/input_rules.h"

#include <cmath>

namespace regmap {

namespace {

// Values that pass the checks of their own can still combine into constants of the run
// that double precision cannot hold: a kinematic viscosity MU/RHO that overflows (1e300
// Pa s over 1e-300 kg/m3) or underflows to zero, a diameter in m that underflows to zero,
// gravity terms (RHOL - RHOG) g sin(BETA) and (RHOL - RHOG) g cos(BETA) D that overflow,
// or a normal term that underflows to zero. Every later formula divides by or multiplies
// with these, so such values are refused: the set-up of the run is applied to a scratch
// record and its constants are checked. What a usable set of constants can still overflow
// inside the model (a point or a whole curve) is skipped by the map tracing.
void check_derived_constants(const double v[6], DiameterUnit unit, Refusals& r) {
  FlowModelState s;
  s.PI = 4 * std::atan(1.0);
  set_up_fluid(v, unit, s);
  set_up_gravity_and_laws(s);
  if (!(s.NUG > 0 && std::isfinite(s.NUG))) r.add(3, InputRule::GasKinematicViscosityUsable);
  if (!(s.NUL > 0 && std::isfinite(s.NUL))) r.add(4, InputRule::LiquidKinematicViscosityUsable);
  if (!(s.DIAM > 0)) {
    r.add(5, InputRule::DiameterAboveZeroInMetres);
  } else if (!(s.GCOSBD > 0 && std::isfinite(s.GCOSBD) && std::isfinite(s.GSINB))) {
    r.add(2, InputRule::GravityTermUsable);
  }
}

// Points per decade n of item `item` for a window [lo, hi] already known to be usable (or
// not).
void check_points(int item, double n, bool window_ok, double lo, double hi, Refusals& r) {
  if (!(n > 0)) {
    r.add(item, InputRule::PointsPositive);
    return;
  }
  if (n > kMaxPointsPerDecade || !(std::pow(10.0, 1 / n) > 1)) {
    r.add(item, InputRule::PointsAtMost);
    return;
  }
  // Below about 0.00324 points per decade the ratio 10^(1/N) overflows: a grid whose
  // neighbours of 1 m/s are 0 and infinity has no usable point.
  if (!std::isfinite(std::pow(10.0, 1 / n))) {
    r.add(item, InputRule::PointsRatioFinite);
    return;
  }
  // The decades of the window as a difference of logarithms: the quotient hi/lo of a wide
  // window (1e-300 to 1e300) overflows although the window is usable.
  if (window_ok && n * (std::log10(hi) - std::log10(lo)) > kMaxGridStepsAcrossWindow) {
    r.add(item, InputRule::GridStepsAtMost);
  }
}

constexpr const char* kFluidFields[6] = {"gas_density",      "liquid_density", "gas_viscosity",
                                         "liquid_viscosity", "diameter_m",     "inclination_deg"};
constexpr const char* kWindowFields[6] = {"jg_min", "jg_max",
                                          "jl_min", "jl_max",
                                          "points_per_decade_gas", "points_per_decade_liquid"};

const char* rule_reason(const Refusal& r, InclinationRange inclinations) {
  switch (r.rule) {
    case InputRule::GasDensityPositive:
    case InputRule::GasViscosityPositive:
    case InputRule::LiquidViscosityPositive:
    case InputRule::DiameterPositive:
    case InputRule::MinimumPositive:
    case InputRule::PointsPositive:
      return kReasonAboveZero;
    case InputRule::LiquidDensityAboveGas:
      return "must be above the gas density";
    case InputRule::InclinationBetweenLimits:
      return inclinations == InclinationRange::ClosedUnified
                 ? "must lie from -90 to 90 degrees"
                 : "must lie strictly between -90 and 90 for the 1976 model; the unified model "
                   "(Barnea 1987) takes any slope from -90 to 90";
    case InputRule::GasKinematicViscosityUsable:
      return "the gas kinematic viscosity (viscosity / density) is zero or infinite";
    case InputRule::LiquidKinematicViscosityUsable:
      return "the liquid kinematic viscosity (viscosity / density) is zero or infinite";
    case InputRule::DiameterAboveZeroInMetres:
      return "too small: zero once converted to m";
    case InputRule::GravityTermUsable:
      return "the gravity term (liquid density - gas density) x g x diameter is zero or "
             "infinite";
    case InputRule::MaximumAboveMinimum:
      return r.item == 2 ? "must be above jg_min" : "must be above jl_min";
    case InputRule::PointsAtMost:
      return "must be at most 1000000";
    case InputRule::PointsRatioFinite:
      return "too small: 10^(1/points per decade) overflows";
    case InputRule::GridStepsAtMost:
      return "too many points: points per decade x decades of the window must be at most "
             "100000";
  }
  return "";
}

}  // namespace

const char* fluid_field(int item) noexcept {
  return item >= 1 && item <= 6 ? kFluidFields[item - 1] : "";
}

const char* window_field(int item) noexcept {
  return item >= 1 && item <= 6 ? kWindowFields[item - 1] : "";
}

const char* refusal_reason(const Refusal& r, double value, InclinationRange inclinations) noexcept {
  if (!std::isfinite(value)) return kReasonNotFinite;
  return rule_reason(r, inclinations);
}

const char* positive_refusal(double value) noexcept {
  if (!std::isfinite(value)) return kReasonNotFinite;
  if (!(value > 0)) return kReasonAboveZero;
  return nullptr;
}

Refusals fluid_refusals(const double v[6], DiameterUnit unit) {
  Refusals r;
  if (!(v[0] > 0)) r.add(1, InputRule::GasDensityPositive);
  if (!(v[1] > v[0])) r.add(2, InputRule::LiquidDensityAboveGas);
  if (!(v[2] > 0)) r.add(3, InputRule::GasViscosityPositive);
  if (!(v[3] > 0)) r.add(4, InputRule::LiquidViscosityPositive);
  if (!(v[4] > 0)) r.add(5, InputRule::DiameterPositive);
  if (!(v[5] > -90 && v[5] < 90)) r.add(6, InputRule::InclinationBetweenLimits);
  if (r.empty()) check_derived_constants(v, unit, r);
  return r;
}

Refusals map_refusals(const double v[6]) {
  Refusals r;
  bool gas_window = true;
  bool liquid_window = true;
  if (!(v[0] > 0)) {
    r.add(1, InputRule::MinimumPositive);
    gas_window = false;
  }
  if (!(v[1] > v[0])) {
    r.add(2, InputRule::MaximumAboveMinimum);
    gas_window = false;
  }
  if (!(v[2] > 0)) {
    r.add(3, InputRule::MinimumPositive);
    liquid_window = false;
  }
  if (!(v[3] > v[2])) {
    r.add(4, InputRule::MaximumAboveMinimum);
    liquid_window = false;
  }
  check_points(5, v[4], gas_window, v[0], v[1], r);
  check_points(6, v[5], liquid_window, v[2], v[3], r);
  return r;
}

}  // namespace regmap

#include "hydraulics/stratified.h"

#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <cstdint>

#include "hydraulics/shear.h"
#include "model/flow_state.h"

namespace regmap::hydraulics {

namespace {

// The Fanning factor of the 1976 model's law at Re: C Re^-n.
double law_factor(FrictionLaw law, double reynolds) {
  return law == FrictionLaw::Turbulent ? kTurbulentC * std::pow(reynolds, -kTurbulentN)
                                       : kLaminarC * std::pow(reynolds, -kLaminarN);
}

}  // namespace

Layer stratified_layer(const Case& c, double jg, double jl, double DELTA, FrictionLaw gas_law,
                       FrictionLaw liquid_law, double interface_ratio) {
  const auto& k = c.k;
  const double pi = kPi;
  Layer s;
  const double D2 = k.D * k.D;
  s.A = pi / 4 * D2;
  s.A_G = 0.25 * (DELTA - std::cos(DELTA) * std::sin(DELTA)) * D2;
  s.A_L = s.A - s.A_G;
  s.S_L = (pi - DELTA) * k.D;
  s.S_G = DELTA * k.D;
  s.S_i = std::sin(DELTA) * k.D;
  s.H_L = s.A_L / s.A;
  const double u_L = jl / s.H_L;
  const double u_G = jg / (1 - s.H_L);
  const double D_L = 4 * s.A_L / s.S_L;
  const double D_G = 4 * s.A_G / (s.S_G + s.S_i);
  const double f_L = law_factor(liquid_law, k.rho_l * u_L * D_L / k.mu_l);
  const double f_G = law_factor(gas_law, k.rho_g * u_G * D_G / k.mu_g);
  s.tau_WL = f_L * k.rho_l * u_L * u_L / 2;
  s.tau_WG = f_G * k.rho_g * u_G * u_G / 2;
  s.tau_i = interface_ratio * s.tau_WG;
  return s;
}

namespace {

Hydraulics layer_at(const Case& c, const PointInput& p, double DELTA, double interface_ratio) {
  const Layer s = stratified_layer(c, p.jg, p.jl, DELTA, p.gas_law, p.liquid_law,
                                   interface_ratio);
  const double friction = (s.tau_WL * s.S_L + s.tau_WG * s.S_G) / s.A;
  Hydraulics h = result(c, Closure::Stratified, s.H_L, friction);
  if (h.status == Status::Ok) h.hl_over_d = (1 + std::cos(DELTA)) / 2;
  return h;
}

// The liquid balance minus the gas balance of the layer at DELTA with the wavy interface.
double wavy_residual(const Case& c, const PointInput& p, double DELTA) {
  const double ratio = wavy_interface_ratio(c, p.jg, (1 + std::cos(DELTA)) / 2);
  const Layer s = stratified_layer(c, p.jg, p.jl, DELTA, p.gas_law, p.liquid_law, ratio);
  const double liquid = (s.tau_WL * s.S_L - s.tau_i * s.S_i) / s.A_L;
  const double gas = (s.tau_WG * s.S_G + s.tau_i * s.S_i) / s.A_G;
  return liquid - gas + c.k.delta_rho * c.k.g * c.k.sin_theta;
}

constexpr int kLevelRootBits = 40;
constexpr std::uintmax_t kMaxLevelEvaluations = 60;

}  // namespace

Hydraulics stratified(const Case& c, const PointInput& p) {
  const double pi = kPi;
  if (!(p.DELTA > 0 && p.DELTA < pi)) {
    Hydraulics h;
    h.status = Status::NoLevel;
    return h;
  }
  return layer_at(c, p, p.DELTA, 1);
}

double wave_transition_velocity(const Case& c) {
  return kWaveTransitionVelocity * std::sqrt(kAtmosphericAirDensity / c.k.rho_g);
}

double wavy_interface_ratio(const Case& c, double jg, double hl_over_d) {
  const double transition = wave_transition_velocity(c);
  if (!(jg > transition)) return 1;
  return 1 + kWaveFrictionFactor * std::sqrt(hl_over_d) * (jg / transition - 1);
}

Hydraulics wavy_stratified(const Case& c, const PointInput& p) {
  const double pi = kPi;
  if (!(p.DELTA > 0 && p.DELTA < pi) || !(p.jg > wave_transition_velocity(c))) {
    return stratified(c, p);
  }
  Hydraulics none;
  none.status = Status::NoLevel;
  const double hi = pi - kAngleMargin, lo = kAngleMargin;
  double prev_angle = hi;
  double prev = wavy_residual(c, p, hi);
  if (prev != prev) return none;
  if (prev == 0) return layer_at(c, p, hi, wavy_interface_ratio(c, p.jg, (1 + std::cos(hi)) / 2));
  for (int i = 1; i <= kLevelScanIntervals; ++i) {
    const double angle = i == kLevelScanIntervals ? lo : hi - (hi - lo) * i / kLevelScanIntervals;
    const double next = wavy_residual(c, p, angle);
    if (next != next) return none;
    if ((next > 0) != (prev > 0) || next == 0) {
      std::uintmax_t evaluations = kMaxLevelEvaluations;
      const auto f = [&](double DELTA) { return wavy_residual(c, p, DELTA); };
      const auto bracket = boost::math::tools::toms748_solve(
          f, angle, prev_angle, next, prev,
          boost::math::tools::eps_tolerance<double>(kLevelRootBits), evaluations);
      const double DELTA = bracket.first + (bracket.second - bracket.first) / 2;
      return layer_at(c, p, DELTA, wavy_interface_ratio(c, p.jg, (1 + std::cos(DELTA)) / 2));
    }
    prev = next;
    prev_angle = angle;
  }
  return none;
}

}  // namespace regmap::hydraulics

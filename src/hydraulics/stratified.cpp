#include "hydraulics/stratified.h"

#include <cmath>

#include "hydraulics/shear.h"
#include "model/flow_state.h"

namespace regmap::hydraulics {

namespace {

constexpr double kPi = 3.141592653589793;

// The Fanning factor of the 1976 model's law at Re: C Re^-n.
double law_factor(FrictionLaw law, double reynolds) {
  return law == FrictionLaw::Turbulent ? kTurbulentC * std::pow(reynolds, -kTurbulentN)
                                       : kLaminarC * std::pow(reynolds, -kLaminarN);
}

}  // namespace

Layer stratified_layer(const Case& c, double jg, double jl, double DELTA, FrictionLaw gas_law,
                       FrictionLaw liquid_law) {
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
  s.tau_i = s.tau_WG;
  return s;
}

Hydraulics stratified(const Case& c, const PointInput& p) {
  const double pi = kPi;
  if (!(p.DELTA > 0 && p.DELTA < pi)) {
    Hydraulics h;
    h.status = Status::NoLevel;
    return h;
  }
  const Layer s = stratified_layer(c, p.jg, p.jl, p.DELTA, p.gas_law, p.liquid_law);
  const double friction = (s.tau_WL * s.S_L + s.tau_WG * s.S_G) / s.A;
  Hydraulics h = result(c, Closure::Stratified, s.H_L, friction);
  if (h.status == Status::Ok) h.hl_over_d = (1 + std::cos(p.DELTA)) / 2;
  return h;
}

}  // namespace regmap::hydraulics
